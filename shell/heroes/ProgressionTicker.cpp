/*
 * Keeps one component across scene loads whose Update drives HeroSlotManager; Ensure returns early
 * when a ticker exists, so repeated calls do not add a second one.
 */
#include "shell/heroes/ProgressionTicker.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "progression/HeroSlotManager.h"

namespace siege::shell {

void ProgressionTicker::Ensure(engine::Engine& engine) {
  if (engine.FindObjectOfType<ProgressionTicker>(true)) return;
  engine::GameObject* o = engine.CreateObject("HeroSlotManager");
  o->AddComponent<ProgressionTicker>();
  engine.DontDestroyOnLoad(o);
}

void ProgressionTicker::Update() { progression::HeroSlotManager::Instance().Update(); }

}  // namespace siege::shell
