#include "shell/ShakeUtils.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shell/UIWiggle.h"

namespace siege::shell {

void ShakeUtils::Shake(engine::GameObject* gameObject) {
  if (gameObject) gameObject->AddComponent<UIWiggle>();
}

void ShakeUtils::StopShake(engine::GameObject* gameObject) {
  if (!gameObject) return;
  // One already on its way out does not count: two stops in a frame take two wiggles.
  for (UIWiggle* w : gameObject->GetComponents<UIWiggle>()) {
    if (w->IsDestroying()) continue;
    gameObject->GetEngine().Destroy(w);
    return;
  }
}

}  // namespace siege::shell
