/*
 * Scrolls a content rect by writing its anchoredPosition, which is the only scroll state:
 * normalised positions are worked out from it and ScrollRange on each read. Setters and drags both
 * clamp to that range and raise onValueChanged only when something moved.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace siege::engine {

void ScrollView::Awake() {
  if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

RectTransform* ScrollView::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

Vec2 ScrollView::ScrollRange() const {
  RectTransform *c = content.Get(), *v = View();
  if (!c || !v) return {};
  return {std::max(0.0f, c->Width() - v->Width()), std::max(0.0f, c->Height() - v->Height())};
}

// The content is anchored at the viewport's top-left: x 0 shows its left
// edge, moving left is negative x; y 0 shows its top, scrolling down is +y.
float ScrollView::HorizontalNormalizedPosition() const {
  Vec2 r = ScrollRange();
  RectTransform* c = content.Get();
  // With content 500 wide in a view of 300 the range is 200, so x = -50 reads as 0.25. With no
  // range the answer is 0, which also avoids a division by zero.
  return r.x > 0 && c ? std::clamp(-c->anchoredPosition.x / r.x, 0.0f, 1.0f) : 0.0f;
}

float ScrollView::VerticalNormalizedPosition() const {
  Vec2 r = ScrollRange();
  RectTransform* c = content.Get();
  return r.y > 0 && c ? std::clamp(1 - c->anchoredPosition.y / r.y, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::SetHorizontalNormalizedPosition(float v) {
  RectTransform* c = content.Get();
  if (!c) return;
  float before = HorizontalNormalizedPosition();
  c->anchoredPosition.x = -std::clamp(v, 0.0f, 1.0f) * ScrollRange().x;
  // The comparison uses clamped values, so with nothing to scroll both sides are 0 and no event is
  // raised.
  if (HorizontalNormalizedPosition() != before)
    onValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  RectTransform* c = content.Get();
  if (!c) return;
  float before = VerticalNormalizedPosition();
  // The axis is flipped: with a range of 200, v = 0.25 gives y = 150, and v = 1 gives y = 0, the
  // top.
  c->anchoredPosition.y = (1 - std::clamp(v, 0.0f, 1.0f)) * ScrollRange().y;
  if (VerticalNormalizedPosition() != before)
    onValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

void ScrollView::Move(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 r = ScrollRange();
  Vec2 before = c->anchoredPosition;
  // An axis that is switched off keeps its position, even one out of range.
  if (horizontal) c->anchoredPosition.x = std::clamp(c->anchoredPosition.x + delta.x, -r.x, 0.0f);
  // Dragging up (negative screen y) scrolls the content up: anchored y grows.
  if (vertical) c->anchoredPosition.y = std::clamp(c->anchoredPosition.y - delta.y, 0.0f, r.y);
  if (!(c->anchoredPosition == before))
    onValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

}  // namespace siege::engine
