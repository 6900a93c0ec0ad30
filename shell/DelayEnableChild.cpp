/*
 * Hides the children, then lets a routine show them again by index. Awake also gives each child
 * its pop-in component when Scale is chosen, without doubling an existing one.
 */
#include "shell/DelayEnableChild.h"

#include "engine/GameObject.h"
#include "shell/AnimateOnEnable.h"

namespace siege::shell {

void DelayEnableChild::HideChildren() {
  engine::GameObject* self = GetGameObject();
  for (int i = 0; i < self->ChildCount(); ++i) self->GetChild(i)->SetActive(false);
}

void DelayEnableChild::Awake() {
  HideChildren();
  if (showAnimation != ShowAnimation::Scale) return;
  engine::GameObject* self = GetGameObject();
  for (int i = 0; i < self->ChildCount(); ++i)
    if (engine::GameObject* child = self->GetChild(i); !child->GetComponent<AnimateOnEnable>())
      child->AddComponent<AnimateOnEnable>();
}

void DelayEnableChild::Start() {
  // Children added since Awake are hidden too.
  HideChildren();
  StartRoutine(Reveal());
}

engine::Routine DelayEnableChild::Reveal() {
  for (int i = 0; i < GetGameObject()->ChildCount(); ++i) {
    // With the default interval the third child shows after about 0.3 seconds.
    co_await engine::WaitGameSeconds(interval);
    if (engine::GameObject* child = GetGameObject()->GetChild(i)) child->SetActive(true);
  }
}

}  // namespace siege::shell
