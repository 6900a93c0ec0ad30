/*
 * Switches its own object and the optional toHide object to opposite active states, at start and
 * on each actual change.
 */
#include "shell/Blockable.h"

#include "engine/GameObject.h"

namespace siege::shell {

void Blockable::SetIsBlocked(bool blocked) {
  if (blocked == _isBlocked) return;
  _isBlocked = blocked;
  Apply();
}

void Blockable::Apply() {
  GetGameObject()->SetActive(_isBlocked);
  if (engine::GameObject* o = toHide.Get()) o->SetActive(!_isBlocked);
}

}  // namespace siege::shell
