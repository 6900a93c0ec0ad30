/*
 * Scrolls content by drag, wheel and inertia. The pointer handlers feed DragTo, which turns each
 * pair of neighbouring positions into a step, records it and applies it through OffsetContent.
 * Release averages the recorded steps into a velocity, which LateUpdate shrinks and applies frame
 * by frame. The content's anchored y is the scroll state, from 0 at the top to CaculateDeltaSize
 * at the bottom.
 */
#include "shell/Scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/ReferenceCanvas.h"

namespace siege::shell {

engine::Vec2 Scroll::ToCanvasUp(engine::Vec2 position) {
  return {position.x, engine::ReferenceCanvas::kHeight - position.y};
}

float Scroll::CaculateDeltaSize() const {
  if (!viewport || !content) return 0;
  return std::max(0.0f, content->Height() - viewport->Height());
}

float Scroll::verticalNormalizedPosition() const {
  float range = CaculateDeltaSize();
  if (range == 0) return 0;
  // Content 3000 high in a viewport of 1000 has a range of 2000, so y 500 gives 0.75.
  return 1 - content->anchoredPosition.y / range;
}

void Scroll::SetVerticalNormalizedPosition(float value) {
  if (!content) return;
  float before = verticalNormalizedPosition();
  value = std::clamp(value, 0.0f, 1.0f);
  content->anchoredPosition.y = std::max(0.0f, (1 - value) * CaculateDeltaSize());
  // Listeners hear of a real change only, whereas OffsetContent notifies them even when the
  // content did not move.
  if (verticalNormalizedPosition() != before) onValueChanged.Invoke();
}

void Scroll::OffsetContent(float givenOffset) {
  if (content) {
    float y = std::clamp(content->anchoredPosition.y + givenOffset, 0.0f, CaculateDeltaSize());
    if (y != content->anchoredPosition.y) content->anchoredPosition.y = y;
  }
  onValueChanged.Invoke();
}

void Scroll::AddStep(float step) {
  offsets.push_back(step);
  while (static_cast<int>(offsets.size()) > offsetsAveraged) offsets.erase(offsets.begin());
}

void Scroll::DragTo(engine::Vec2 position) {
  dragCoordinates.push_back(ToCanvasUp(position));
  // The first point is just the base from which the next step is measured.
  if (dragCoordinates.size() < 2) return;
  float step = dragCoordinates.back().y - dragCoordinates[dragCoordinates.size() - 2].y;
  AddStep(step);
  OffsetContent(step);
}

// The release point adds a last step of its own. With a window of 4, steps 10, 10 and 20 and a
// release on the spot (0) give a velocity of 40 / 4 = 10.
void Scroll::Release(engine::Vec2 position) {
  DragTo(position);
  float sum = 0;
  for (float s : offsets) sum += s;
  // Always over the full window, even when fewer steps were seen.
  velocity = sum / static_cast<float>(offsetsAveraged);
  dragCoordinates.clear();
  offsets.clear();
}

void Scroll::OnPointerDown(engine::PointerEventData& e) {
  velocity = 0;
  dragCoordinates.clear();
  offsets.clear();
  dragCoordinates.push_back(ToCanvasUp(e.position));
}

void Scroll::OnPointerUp(engine::PointerEventData& e) {
  // A press turning into a drag is not a release; the drag's end is.
  if (e.dragging) return;
  Release(e.position);
}

void Scroll::OnBeginDrag(engine::PointerEventData& e) {
  // The press may have gone to a button in the content.
  if (dragCoordinates.empty()) {
    velocity = 0;
    offsets.clear();
    dragCoordinates.push_back(ToCanvasUp(e.pressPosition));
  }
}

void Scroll::OnDrag(engine::PointerEventData& e) { DragTo(e.position); }

void Scroll::OnEndDrag(engine::PointerEventData& e) { Release(e.position); }

void Scroll::OnScroll(engine::PointerEventData& e) {
  float step = e.scrollDelta.y * scrollSensitivity;
  AddStep(step);
  OffsetContent(step);
}

void Scroll::LateUpdate() {
  if (viewport && content) {
    engine::RectF v = viewport->LocalRect(), c = content->LocalRect();
    // A size change runs OffsetContent with nothing to add, which pulls content that shrank back
    // into the range.
    if (v.w != viewportOld.w || v.h != viewportOld.h || c.w != contentOld.w || c.h != contentOld.h) {
      viewportOld = v;
      contentOld = c;
      changesMade = true;
    }
  }
  if (velocity != 0) {
    // Whole units: the decay reaches 0 in a few frames instead of creeping.
    velocity = std::copysign(std::floor(std::abs(velocity) * (1 - decelration)), velocity);
    if (velocity == 0) velocity = 0;  // no negative zero
    // At the default rate a velocity of 10 becomes 8, 6, 5, 4, 3, 2, 1 and then 0.
    offset = velocity;
    changesMade = true;
  }
  if (changesMade) {
    OffsetContent(offset);
    offset = 0;
    changesMade = false;
  }
}

}  // namespace siege::shell
