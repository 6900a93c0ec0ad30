#pragma once

#include "engine/Button.h"
#include "engine/Handle.h"

namespace siege::engine {

class GameObject;

// On/off switch; a tap flips it. `graphic` (e.g. the check mark) is shown
// only while on.
class Toggle : public Component, public IPointerHandler {
 public:
  WidgetEvent<bool> onValueChanged;
  bool interactable = true;
  ObjectRef graphic;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies when it changes
  void SetIsOnWithoutNotify(bool on);

  bool HandlesPointer() const override { return interactable && IsActiveAndEnabled(); }
  void OnPointerClick(PointerEventData&) override { SetIsOn(!isOn_); }
  void Start() override { SetIsOnWithoutNotify(isOn_); }

 private:
  bool isOn_ = false;
};

}  // namespace siege::engine
