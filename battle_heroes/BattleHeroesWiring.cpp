#include "battle_heroes/BattleHeroesWiring.h"

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/EnemyAIMgr.h"

namespace siege::battle_heroes {

void InstallIntoBattleScene() {
  battle::ExpeditionSceneMgr::onRegistryBuilt = [](battle::ExpeditionSceneMgr& scene) {
    if (scene.buildMgr) EnemyAIMgr::Install(*scene.buildMgr);
  };
}

}  // namespace siege::battle_heroes
