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
#include "battle_heroes/heroes/ExpeditionHeroPanel.h"
#include "battle_heroes/skills/ExpeditionHeroSkillPanel.h"
#include "battle_heroes/skills/HeroSkillCastItem.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"
#include "engine/Services.h"

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;
using battle::BuildBelong;

// The real battle scene of a shipped level, with this folder's parts installed.
class ShippedBattle : public ::testing::Test {
 protected:
  ShippedBattle() {
    battle::BattleEntry::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
    battle::ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    InstallIntoBattleScene();
  }
  ~ShippedBattle() override {
    battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
    battle::ExpeditionSceneMgr::onBattleBuilt = nullptr;
    battle::BattleEntry::ResetForTests();
    core::ValueControl::ResetForTests();
  }
  // Enters main level `level` in a fresh world (kept by the caller).
  static bool Enter(engine::Engine& world, int level) {
    battle::BattleScenes::Register(world);
    world.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    battle::BattleEntry::SetLevelID(level, battle::SectionType::Main);
    return world.Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName);
  }

  engine::InMemoryServices services{7, fs::path(SIEGE_SOURCE_DIR) / "assets"};
};

// The real battle scene of a shipped level with the building AI plugged in:
// the computer's buildings carry the AI and run its cycles once the battle starts.
TEST_F(ShippedBattle, ComputerBuildingsOfAShippedLevelRunTheirAI) {
  {
    engine::Engine world;
    ASSERT_TRUE(Enter(world, 12));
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
}

// A new player's battle past the first two tutorial fights brings the
// tutorial's hero: its card and skill button are on the bar and it stands in
// one of the player's buildings half a second in.
TEST_F(ShippedBattle, NewPlayerBringsTheTutorialHero) {
  {
    engine::Engine world;
    ASSERT_TRUE(Enter(world, 5));
    world.RunFrames(60, 1.0 / 60.0);
    ASSERT_NE(ExpeditionHeroPanel::instance, nullptr);
    ASSERT_NE(ExpeditionHeroSkillPanel::Instance, nullptr);
    EXPECT_EQ(ExpeditionHeroPanel::instance->dic_HeroCard.count(101), 1u);
    ASSERT_EQ(ExpeditionHeroSkillPanel::Instance->Buttons().size(), 1u);
    EXPECT_EQ(ExpeditionHeroSkillPanel::Instance->Buttons()[0]->ID, 1001);
    int stationed = 0;
    for (battle::BuildBaseMgr* b : battle::ExpeditionSceneMgr::Instance->map->Builds())
      if (b->OnGetType() == BuildBelong::Player && b->m_BuildHero)
        for (const auto& h : b->m_BuildHero->heros) stationed += h.HeroId == 101;
    EXPECT_EQ(stationed, 1);
  }
}

}  // namespace
}  // namespace siege::battle_heroes
