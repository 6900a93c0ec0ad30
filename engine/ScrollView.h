#pragma once

#include "engine/Button.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"

namespace siege::engine {

class RectTransform;

// Drags a content rect inside a viewport rect (which clips it). Normalised
// positions: horizontal 0 = left edge shown, vertical 1 = top shown.
class ScrollView : public Component, public IPointerHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // own rect when empty
  bool horizontal = false, vertical = true;
  float scrollSensitivity = 40;
  WidgetEvent<Vec2> onValueChanged;

  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  // Content size minus viewport size (never negative).
  Vec2 ScrollRange() const;

  bool WantsDrag() const override { return IsActiveAndEnabled(); }
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& e) override { Move(e.delta); }
  bool WantsScroll() const override { return IsActiveAndEnabled(); }
  void OnScroll(PointerEventData& e) override {
    Move({-e.scrollDelta.x * scrollSensitivity, e.scrollDelta.y * -scrollSensitivity});
  }
  void Awake() override;

 private:
  RectTransform* View() const;
  // Moves the content by a pointer movement (y down), clamped.
  void Move(Vec2 delta);
};

}  // namespace siege::engine
