#pragma once

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/PointerEventData.h"

namespace siege::shell {

// Lets taps through: pointer down, up and click on it are passed on, as the
// same kind of event, to everything under the pointer (front to back) besides
// the object the event is over; a click also raises onClick. The older
// tutorial overlay uses it so the highlighted button below still works.
class UIChuanTou : public engine::Component, public engine::IPointerHandler {
 public:
  engine::WidgetEvent<> onClick;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

 private:
  void PassOn(engine::PointerEventData& e, int kind);
  bool passing_ = false;
};

}  // namespace siege::shell
