/*
 * Registers one builder for both battle scene names, giving either scene a root object with its
 * manager and view.
 */
#include "battle/view/BattleScenes.h"

#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleView.h"
#include "engine/Engine.h"

namespace siege::battle {

namespace {

void BuildBattle(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject("ExpeditionSceneMgr");
  auto* scene = root->AddComponent<ExpeditionSceneMgr>();
  // Added second, because the view's constructor takes the scene manager made just above.
  root->AddComponent<BattleView>(scene);
}

}  // namespace

void BattleScenes::Register(engine::Engine& engine) {
  engine.Scenes().Register(ExpeditionManager::SectionSceneName, BuildBattle);
  engine.Scenes().Register(ExpeditionManager::ArenaSceneName, BuildBattle);
}

}  // namespace siege::battle
