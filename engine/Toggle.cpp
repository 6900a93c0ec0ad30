/*
 * Stores the switch state and mirrors it onto the graphic before listeners hear of a change.
 */
#include "engine/Toggle.h"

#include "engine/GameObject.h"

namespace siege::engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (GameObject* g = graphic.Get()) g->SetActive(on);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

}  // namespace siege::engine
