#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEventData.h"
#include "engine/RectF.h"
#include "engine/Vec2.h"

namespace siege::engine {
class RectTransform;
}

namespace siege::shell {

// A vertical drag scroller with inertia: moves `content` (pivot and anchors
// at the top of `viewport`, local y 0 = top shown) within the range
// content height − viewport height. Pointer positions arrive in reference-
// canvas units, so no camera conversion is needed; y is taken upwards.
class Scroll : public engine::Component, public engine::IPointerHandler {
 public:
  engine::Handle<engine::RectTransform> viewport, content;
  engine::RectF viewportOld{}, contentOld{};
  std::vector<engine::Vec2> dragCoordinates;
  std::vector<float> offsets;
  int offsetsAveraged = 4;
  float offset = 0;
  float velocity = 0;
  bool changesMade = false;
  float decelration = 0.135f;
  float scrollSensitivity = 1;
  engine::WidgetEvent<> onValueChanged;

  // The scroll range, never negative.
  float CaculateDeltaSize() const;
  // 1 at the top, 0 at the bottom (and 0 when nothing can scroll).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // Moves the content by givenOffset (up is positive), clamped; raises onValueChanged.
  void OffsetContent(float givenOffset);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  bool WantsDrag() const override { return IsActiveAndEnabled(); }
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  bool WantsScroll() const override { return IsActiveAndEnabled(); }
  void OnScroll(engine::PointerEventData& e) override;
  void LateUpdate() override;

 private:
  static engine::Vec2 ToCanvasUp(engine::Vec2 position);
  void AddStep(float step);
  void DragTo(engine::Vec2 position);
  void Release(engine::Vec2 position);
};

}  // namespace siege::shell
