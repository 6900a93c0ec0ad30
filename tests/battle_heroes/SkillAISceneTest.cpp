#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "SkillAIFixture.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/BattleMap.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;
using battle::BuildBelong;
using testing::FakeDetector;
using testing::FakeTapExecutor;

// The real battle scene of a shipped level whose computer side has an area
// hero (101, skill 1001) and a tap hero (301, skill 3001): both cast through
// their side's executors once the battle runs, the area skill aimed at a
// building or unit of the player.
TEST(SkillAIScene, ComputerHeroesOfAShippedLevelCastTheirSkills) {
  engine::InMemoryServices services(7, fs::path(SIEGE_SOURCE_DIR) / "assets");
  battle::BattleEntry::ResetForTests();
  battle::ExpeditionManager::ResetForTests();
  core::ValueControl::ResetForTests();
  testing::SkillAIFixture::ResetTables();
  battle::ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");

  InstallIntoBattleScene();
  {
    engine::Engine world;
    // The seam below points at this world's detector: emptied before the world goes.
    struct EmptySeam {
      ~EmptySeam() { SkillAIManager::detectorSource = nullptr; }
    } emptySeam;
    battle::BattleScenes::Register(world);
    world.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    battle::BattleEntry::SetLevelID(8, battle::SectionType::Main);
    ASSERT_TRUE(world.Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
    world.RunFrames(1, 1.0 / 60.0);

    battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance;
    ASSERT_NE(scene, nullptr);
    auto* managerObject = scene->GetGameObject()->Find(SkillAIManager::kObjectName);
    ASSERT_NE(managerObject, nullptr);
    auto* manager = managerObject->GetComponent<SkillAIManager>();
    ASSERT_EQ(manager->skillAIs.size(), 2u);

    // Executors and a detector of the test's own for the computer side.
    auto* holder = world.CreateObject("EnemySkillExecute", scene->GetGameObject());
    auto* area = holder->AddComponent<FakeTapExecutor>();
    area->buildBelong = BuildBelong::Enemy;
    area->SkillIds = {1001};
    auto* tap = holder->AddComponent<FakeTapExecutor>();
    tap->buildBelong = BuildBelong::Enemy;
    tap->SkillIds = {3001};
    auto* detector = world.CreateObject("Detector", holder)->AddComponent<FakeDetector>();
    area->detector = detector;
    SkillAIManager::detectorSource = [detector](BuildBelong side, int skill) -> RangeSkillDetector* {
      return side == BuildBelong::Enemy && skill == 1001 ? detector : nullptr;
    };

    world.RunFrames(60 * 80, 1.0 / 60.0);  // banner, then over a minute of battle
    EXPECT_TRUE(scene->started);
    EXPECT_FALSE(tap->casts.empty()) << "the tap hero never cast";
    ASSERT_FALSE(area->casts.empty()) << "the area hero never cast";
    // An area cast that went to a building went to one of the player's (the
    // other casts aimed at the player's marching units).
    std::map<std::string, battle::BuildBaseMgr*> byPlace;
    auto place = [](engine::Vec3 p) { return std::to_string(p.x) + "," + std::to_string(p.z); };
    for (battle::BuildBaseMgr* b : scene->map->Builds()) byPlace[place(b->Position())] = b;
    for (const auto& cast : area->casts) {
      ASSERT_TRUE(cast.detectorAt);
      auto it = byPlace.find(place(*cast.detectorAt));
      if (it != byPlace.end()) {
        EXPECT_EQ(it->second->m_Type, BuildBelong::Player) << it->second->No();
      }
    }
    EXPECT_EQ(detector->at, SkillAIManager::kParkedDetector);
  }
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  battle::BattleEntry::ResetForTests();
  core::ValueControl::ResetForTests();
  testing::SkillAIFixture::ResetTables();
}

}  // namespace
}  // namespace siege::battle_heroes
