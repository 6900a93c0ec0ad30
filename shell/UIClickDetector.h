#pragma once

#include "engine/Component.h"
#include "engine/PointerEventData.h"

namespace siege::shell {

// Whether the press began with this object as the rearmost thing under the pointer.
class UIClickDetector : public engine::Component, public engine::IPointerHandler {
 public:
  bool isMouseDown = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData&) override { isMouseDown = false; }
};

}  // namespace siege::shell
