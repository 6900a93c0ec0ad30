/*
 * Starts the wait on another host before hiding its own object; the handle lets the routine skip
 * an object that was destroyed meanwhile.
 */
#include "shell/DelayEnableSelf.h"

#include "engine/GameObject.h"
#include "engine/ui/ViewManager.h"

namespace siege::shell {

void DelayEnableSelf::Awake() {
  engine::ViewManager::Instance().Host().StartRoutine(ShowLater(GetGameObject(), delay));
  GetGameObject()->SetActive(false);
}

engine::Routine DelayEnableSelf::ShowLater(engine::Handle<engine::GameObject> target, double seconds) {
  co_await engine::WaitGameSeconds(seconds);
  if (engine::GameObject* o = target.Get()) o->SetActive(true);
}

}  // namespace siege::shell
