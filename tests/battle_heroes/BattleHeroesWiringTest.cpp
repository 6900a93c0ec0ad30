#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/scene/BattleMap.h"
#include "battle/view/BattleScenes.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "battle_heroes/EnemyAIMgr.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"
#include "engine/Services.h"

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;
using battle::BuildBelong;

// The real battle scene of a shipped level with the building AI plugged in:
// the computer's buildings carry the AI and run its cycles once the battle starts.
TEST(BattleHeroesWiring, ComputerBuildingsOfAShippedLevelRunTheirAI) {
  engine::InMemoryServices services(7, fs::path(SIEGE_SOURCE_DIR) / "assets");
  battle::BattleEntry::ResetForTests();
  battle::ExpeditionManager::ResetForTests();
  core::ValueControl::ResetForTests();
  battle::ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");

  InstallIntoBattleScene();
  {
    engine::Engine world;
    battle::BattleScenes::Register(world);
    world.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    battle::BattleEntry::SetLevelID(12, battle::SectionType::Main);
    ASSERT_TRUE(world.Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
    world.RunFrames(60 * 15, 1.0 / 60.0);  // banner, then some seconds of battle

    battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance;
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->map, nullptr);
    int computerBuildings = 0, cycles = 0;
    for (battle::BuildBaseMgr* b : scene->map->Builds()) {
      EnemyAIMgr* ai = b->GetComponent<EnemyAIMgr>();
      if (b->OnGetType() == BuildBelong::Enemy) {
        ++computerBuildings;
        ASSERT_NE(ai, nullptr) << "enemy building " << b->No() << " has no AI";
        cycles += ai->cycleCount;
      }
      if (b->OnGetType() == BuildBelong::Player && ai != nullptr) {
        EXPECT_EQ(ai->cycleCount, 0) << "the player's building " << b->No() << " acted by itself";
      }
    }
    EXPECT_GT(computerBuildings, 0);
    EXPECT_GT(cycles, 0) << "the AI never ran a cycle";
  }
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  battle::BattleEntry::ResetForTests();
  core::ValueControl::ResetForTests();
}

}  // namespace
}  // namespace siege::battle_heroes
