#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SkillAIFixture.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/BattleMap.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;
using battle::BuildBelong;

// The real battle scene of a shipped level whose computer side has an area
// hero (101, skill 1001) and a tap hero (301, skill 3001), with the computer
// side's real executors and detectors: both heroes cast and strike once the
// battle runs, the area skill aimed at something of the player's.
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

    // The computer side's executors and the detectors, as the skill bar makes them.
    auto* holder = world.CreateObject("EnemySkillExecute", scene->GetGameObject());
    AddSkillExecutors(*holder, BuildBelong::Enemy);
    SkillDetectorMgr::Create(*holder);
    RangeSkillDetector* detector = SkillDetectorMgr::Instance->GetDetector(BuildBelong::Enemy, 1001);
    ASSERT_NE(detector, nullptr);

    // Each confirmed cast of the computer side, with where its area detector stood.
    struct Struck {
      int skill;
      engine::Vec3 at;
    };
    std::vector<Struck> struck;
    const auto sub = world.Events().AddListener<int, BuildBelong>(
        core::EventName::OnConfirmExecuteSkill, [&](int skill, BuildBelong side) {
          if (side == BuildBelong::Enemy) struck.push_back({skill, detector->GetDetrctorPos()});
        });

    world.RunFrames(60 * 80, 1.0 / 60.0);  // banner, then over a minute of battle
    EXPECT_TRUE(scene->started);
    std::set<int> skills;
    for (const auto& s : struck) skills.insert(s.skill);
    EXPECT_EQ(skills, (std::set<int>{1001, 3001}));
    // A lightning that went to a building went to one of the player's (the
    // others aimed at the player's marching units).
    std::map<std::string, battle::BuildBaseMgr*> byPlace;
    auto place = [](engine::Vec3 p) { return std::to_string(p.x) + "," + std::to_string(p.z); };
    for (battle::BuildBaseMgr* b : scene->map->Builds()) byPlace[place(b->Position())] = b;
    for (const auto& s : struck) {
      if (s.skill != 1001) continue;
      auto it = byPlace.find(place(s.at));
      if (it != byPlace.end()) {
        EXPECT_EQ(it->second->m_Type, BuildBelong::Player) << it->second->No();
      }
    }
    // Between casts the detector waits off the battlefield.
    EXPECT_EQ(detector->GetDetrctorPos(), SkillAIManager::kParkedDetector);
  }
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  battle::BattleEntry::ResetForTests();
  core::ValueControl::ResetForTests();
  testing::SkillAIFixture::ResetTables();
}

}  // namespace
}  // namespace siege::battle_heroes
