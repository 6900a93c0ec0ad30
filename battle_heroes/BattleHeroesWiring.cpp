#include "battle_heroes/BattleHeroesWiring.h"

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/EnemyAIMgr.h"
#include "battle_heroes/heroes/HeroBarInstall.h"

namespace siege::battle_heroes {

void InstallIntoBattleScene() {
  battle::ExpeditionSceneMgr::onRegistryBuilt = [](battle::ExpeditionSceneMgr& scene) {
    if (scene.buildMgr) EnemyAIMgr::Install(*scene.buildMgr);
  };
  battle::ExpeditionSceneMgr::onBattleBuilt = [](battle::ExpeditionSceneMgr& scene) { InstallHeroBar(scene); };
}

}  // namespace siege::battle_heroes
