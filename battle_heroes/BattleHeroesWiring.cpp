#include "battle_heroes/BattleHeroesWiring.h"

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/EnemyAIMgr.h"
#include "battle_heroes/guide/BattleGuideWiring.h"

namespace siege::battle_heroes {

void InstallIntoBattleScene() {
  battle::ExpeditionSceneMgr::onRegistryBuilt = [](battle::ExpeditionSceneMgr& scene) {
    if (scene.buildMgr) EnemyAIMgr::Install(*scene.buildMgr);
    BattleGuideWiring::RegisterTemplate(scene);
  };
  BattleGuideWiring::Install();
}

}  // namespace siege::battle_heroes
