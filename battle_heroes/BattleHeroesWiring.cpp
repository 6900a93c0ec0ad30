#include "battle_heroes/BattleHeroesWiring.h"

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/EnemyAIMgr.h"
#include "battle_heroes/ai/SkillAIManager.h"

namespace siege::battle_heroes {

void InstallIntoBattleScene() {
  battle::ExpeditionSceneMgr::onRegistryBuilt = [](battle::ExpeditionSceneMgr& scene) {
    if (scene.buildMgr) EnemyAIMgr::Install(*scene.buildMgr);
    // The computer heroes' casters, one per enemy hero of the level.
    SkillAIManager::Install(scene);
  };
}

}  // namespace siege::battle_heroes
