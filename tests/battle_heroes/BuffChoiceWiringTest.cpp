/*
 * Runs a main level's battle scene without a screen and checks how the opening buff choice holds
 * back the start of the battle. Play builds a fresh engine, counts OnGameStart events and runs two
 * frames; a test then reads IBuffChoice::Current() and steps time on. The tests set
 * openWithoutScreen before Play, because by the time it returns the choice is already open or
 * absent. That flag and the scene hooks are static and outlive a test, so the fixture clears them
 * at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/IBuffChoice.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;
using battle::IBuffChoice;

// A shipped level's battle scene with this folder installed, as the
// simulator runs it: no screen, a script answering the choice or not.
class BuffChoiceWiring : public ::testing::Test {
 protected:
  // Makes 60 frames one second, so Frames(60 * 6) plays six seconds of battle.
  static constexpr double kStep = 1.0 / 60;

  BuffChoiceWiring() {
    battle::BattleEntry::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
    battle::ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    InstallIntoBattleScene();
  }
  ~BuffChoiceWiring() override {
    // The scene goes first, while the hooks and static battle data it runs on are still in place;
    // left to member destruction it would outlive this whole body.
    world.reset();
    IBuffChoice::openWithoutScreen = false;
    battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
    battle::ExpeditionSceneMgr::openBuffChoice = nullptr;
    battle::BattleEntry::ResetForTests();
    core::ValueControl::ResetForTests();
  }

  void Play(int level) {
    world = std::make_unique<engine::Engine>();
    battle::BattleScenes::Register(*world);
    world->Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    // Subscribed before the scene loads, so that a start raised during loading is counted too.
    started = world->Events().AddListener(core::EventName::OnGameStart, [this] { ++starts; });
    battle::BattleEntry::SetLevelID(level, battle::SectionType::Main);
    ASSERT_TRUE(world->Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
    Frames(2);
  }
  void Frames(int n) { world->RunFrames(n, kStep); }

  engine::InMemoryServices services{7, fs::path(SIEGE_SOURCE_DIR) / "assets"};
  std::unique_ptr<engine::Engine> world;
  engine::Subscription started;
  int starts = 0;
};

TEST_F(BuffChoiceWiring, WithoutAScreenOrAScriptTheBattleStartsWithoutBuffs) {
  Play(6);
  EXPECT_EQ(IBuffChoice::Current(), nullptr);
  Frames(60 * 6);
  EXPECT_EQ(starts, 1) << "the banner came and started the battle";
}

TEST_F(BuffChoiceWiring, AScriptTakesBothPicksAndTheBattleStartsWithTheirBuffs) {
  IBuffChoice::openWithoutScreen = true;
  Play(6);
  IBuffChoice* choice = IBuffChoice::Current();
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->PickNumber(), 1);
  std::string error;
  ASSERT_TRUE(choice->Take(1, error)) << error;
  // Four seconds pass with the second pick still open, so a start here would mean that one pick
  // was enough.
  Frames(60 * 4);
  EXPECT_EQ(starts, 0) << "the first pick does not start the battle";
  ASSERT_EQ(choice->PickNumber(), 2);
  ASSERT_TRUE(choice->ReRoll(error)) << error;
  ASSERT_TRUE(choice->Take(3, error)) << error;
  // Both picks are used up, so a third is refused and the count below stays at two.
  EXPECT_FALSE(choice->Take(1, error));
  Frames(60 * 6);
  EXPECT_EQ(starts, 1);
  ASSERT_NE(battle::ExpeditionBuildMgr::Instance, nullptr);
  EXPECT_EQ(battle::ExpeditionBuildMgr::Instance->TakenBuffs().size(), 2u);
}

TEST_F(BuffChoiceWiring, TutorialFightsHaveNoChoice) {
  IBuffChoice::openWithoutScreen = true;
  Play(1);  // a new player's first fight
  EXPECT_EQ(IBuffChoice::Current(), nullptr);
}

}  // namespace
}  // namespace siege::battle_heroes
