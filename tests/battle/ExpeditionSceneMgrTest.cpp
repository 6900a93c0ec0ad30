#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <unistd.h>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/data/SectionData.h"
#include "battle/input/DispatchCommand.h"
#include "battle/rules/GameTimeScaleMgr.h"
#include "battle/scene/BattleMap.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattlePick.h"
#include "battle/view/BattleScenes.h"
#include "campaign/story/BranchDialoguePlotManager.h"
#include "core/EventName.h"
#include "core/ValueControl.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Text.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
using core::EventName;
using core::ValueControl;

// One frame at 60 per second, so 30 frames are half a second of game time.
constexpr double kStep = 1.0 / 60.0;

// The real battle scene over the shipped tables and maps, with a settings
// store in memory, a seeded random and a fixed wall clock.
class SceneMgrTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  SceneMgrTest() : InMemoryServices(99ULL, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    // Level, feedback, flags and progress live in static state, so they are cleared before the
    // setup below as well as after the test. Resetting later would drop the sound player installed
    // here.
    Reset();
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    BattleFeedback::SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
    BattleScenes::Register(engine);
    // A stub home scene is enough, since the tests look just at the active scene's name.
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    onStart_ = engine.Events().AddListener(EventName::OnGameStart, [this] { ++gameStarts; });
    onCompleted_ = engine.Events().AddListener<bool>(EventName::OnCompletedGame,
                                                     [this](bool win) { completed.push_back(win); });
  }
  // The body runs while the engine and the listeners still exist; the members are destroyed after
  // it.
  ~SceneMgrTest() override { Reset(); }

  static void Reset() {
    BattleEntry::ResetForTests();
    BattleFeedback::ResetForTests();
    ExpeditionManager::ResetForTests();
    ValueControl::ResetForTests();
  }

  // Loads the battle of the level and runs until "OnGameStart".
  ExpeditionSceneMgr* Enter(int level, SectionType type) {
    // The level must be recorded before the load, because the scene reads it while it is being
    // built.
    BattleEntry::SetLevelID(level, type);
    EXPECT_TRUE(engine.Scenes().LoadScene(type == SectionType::PVP ? ExpeditionManager::ArenaSceneName
                                                                   : ExpeditionManager::SectionSceneName));
    // The load takes effect in this frame; before it, Instance would not yet be the new scene's
    // manager.
    engine.RunFrames(1, kStep);
    return ExpeditionSceneMgr::Instance;
  }
  bool RunUntilStarted() {
    // Gives up after 600 frames, which is 10 s of game time, and returns false.
    return engine.RunUntil([this] { return gameStarts > 0; }, 600, kStep);
  }

  std::vector<std::string> sounds;
  std::vector<bool> completed;
  int gameStarts = 0;
  engine::Subscription onStart_, onCompleted_;

 protected:
  // Declared last and so destroyed first, while the lists and the counter that its listeners write
  // to are still alive.
  engine::Engine engine;
};

TEST_F(SceneMgrTest, LevelsBuildTheirMapAndReachTheStart) {
  struct Case {
    int level;
    SectionType type;
  };
  for (const Case& c : {Case{1, SectionType::Main}, Case{37, SectionType::Main}, Case{5, SectionType::Branch},
                        Case{1, SectionType::PVP}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(static_cast<int>(c.type)));
    // RunUntilStarted looks for a count above zero, so the previous case's start must not be left
    // over.
    gameStarts = 0;
    ExpeditionSceneMgr* scene = Enter(c.level, c.type);
    // Taken after the one frame that Enter runs, so the limits below measure the wait from a built
    // scene to the start.
    const double entered = engine.Time().Time();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->OnGetCurrentSectionData(), nullptr);
    EXPECT_EQ(scene->OnGetCurrentSectionData()->levelid, c.level);
    EXPECT_TRUE(scene->errorText.empty()) << scene->errorText;
    ASSERT_NE(scene->map, nullptr);
    EXPECT_EQ(scene->map->prefab, scene->OnGetCurrentSectionData()->prefab);
    engine.RunFrames(1, kStep);  // the buildings register as they start
    const auto builds = scene->map->Builds();
    ASSERT_FALSE(builds.empty());
    EXPECT_EQ(ExpeditionBuildMgr::Instance, scene->buildMgr);
    // Every building on the map has to be registered with the manager, none missing and none
    // twice.
    EXPECT_EQ(scene->buildMgr->OnGetAll().size(), builds.size());
    EXPECT_GT(scene->playernum, 0);
    EXPECT_GT(scene->enemynum, 0);

    ASSERT_TRUE(RunUntilStarted());
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(scene->started);
    EXPECT_TRUE(scene->timeScaleMgr->IsCounting());
    // The arena starts without the banner; the others run it first (about 2 s).
    if (c.type == SectionType::PVP)
      EXPECT_LT(engine.Time().Time() - entered, 0.5);
    else
      EXPECT_GT(engine.Time().Time() - entered, 1.5);
  }
}

// The strength bars show their numbers short: whole up to 9999, then K.
TEST_F(SceneMgrTest, StrengthBarsShowShortNumbers) {
  ExpeditionSceneMgr* scene = Enter(12, SectionType::Main);
  engine.RunFrames(1, kStep);
  // This one building will carry the player's whole strength, so the expected text follows from a
  // single number.
  BuildBaseMgr* own = scene->buildMgr->OnGetBuildsByType(BuildBelong::Player, false).at(0);
  struct Case {
    float hp;
    const char* shown;
  };
  // 12345 is shown as 12.3K and 2500000 as 2.5M. The last case returns to 9999 to show that the
  // text also goes back from the short form to the whole number.
  for (const Case& c : {Case{9999, "9999"}, Case{12345, "12.3K"}, Case{2500000, "2.5M"}, Case{9999, "9999"}}) {
    SCOPED_TRACE(c.shown);
    // The bar shows the sum over the player's buildings, so the others are emptied first. This
    // also clears own, which is why its value is set afterwards.
    for (BuildBaseMgr* b : scene->buildMgr->OnGetBuildsByType(BuildBelong::Player, false)) b->buildHp = 0;
    own->buildHp = c.hp;
    // The text is refreshed by the scene's own update, hence one frame before reading it.
    engine.RunFrames(1, kStep);
    EXPECT_EQ(scene->playerNumText, c.shown);
  }
}

TEST_F(SceneMgrTest, PlayerDispatchFromTheScenesBuildingsMarches) {
  ExpeditionSceneMgr* scene = Enter(1, SectionType::Main);
  ASSERT_TRUE(RunUntilStarted());
  BuildBaseMgr* from = scene->buildMgr->OnGetBuildsByType(BuildBelong::Player, false).at(0);
  ASSERT_FALSE(from->m_NearbyBuild.empty());
  // A neighbour is taken as the target so that a road to it is certain to exist.
  BuildBaseMgr* target = from->m_NearbyBuild.front().m_Pos;
  const int before = from->SoldierNum;
  ASSERT_TRUE(DispatchCommand::Send(*from, *target, BuildBelong::Player));
  engine.RunFrames(30, kStep);
  auto marching = scene->buildMgr->GetSoldiersByBelong(BuildBelong::Player);
  ASSERT_FALSE(marching.empty());
  // Half the garrison leaves, rounded down: of 11 soldiers 5 march and 6 stay.
  EXPECT_EQ(from->SoldierNum, before - before / 2);
  // They walk towards the target.
  const engine::Vec3 start = marching.front()->GetPosition();
  engine.RunFrames(30, kStep);
  auto again = scene->buildMgr->GetSoldiersByBelong(BuildBelong::Player);
  ASSERT_FALSE(again.empty());
  const engine::Vec3 later = again.front()->GetPosition();
  const engine::Vec3 goal = target->Position();
  // Distance on the ground plane; height is left out.
  auto dist = [&](engine::Vec3 p) { return std::hypot(p.x - goal.x, p.z - goal.z); };
  EXPECT_LT(dist(later), dist(start));
}

TEST_F(SceneMgrTest, EndOfBattleHappensOnceAndGoesHome) {
  struct Case {
    const char* name;
    SectionType type;
    bool win;
    int streakAfter;
    int gameLevelAfter;
  };
  // Each case starts with a streak of 2 and game level 1. A main win makes them 3 and 2, a main
  // loss clears the streak and keeps the level, and a branch win touches neither.
  for (const Case& c :
       {Case{"main win", SectionType::Main, true, 3, 2}, Case{"main loss", SectionType::Main, false, 0, 1},
        Case{"branch win", SectionType::Branch, true, 2, 1}}) {
    SCOPED_TRACE(c.name);
    ValueControl::GMGameLevel(1);
    // Clearing and adding twice gives a streak of 2 whatever the previous case left behind.
    ValueControl::ClearContinuousVictoryNum();
    ValueControl::AddContinuousVictoryNum();
    ValueControl::AddContinuousVictoryNum();
    completed.clear();
    sounds.clear();
    ExpeditionSceneMgr* scene = Enter(1, c.type);
    ASSERT_TRUE(RunUntilStarted());

    // Ends the battle directly, without fighting it out; the clock stops and the streak and the
    // sound follow at once.
    scene->OnCompleteGame(c.win);
    scene->OnCompleteGame(!c.win);  // a second end in the same frame changes nothing
    EXPECT_EQ(completed, std::vector<bool>{c.win});
    EXPECT_FALSE(scene->timeScaleMgr->IsCounting());
    EXPECT_EQ(ValueControl::ContinuousVictory(), c.streakAfter);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), c.win ? "胜利" : "失败");

    // 1 s later the stand-in result shows; the level advances only then.
    engine.RunFrames(30, kStep);
    EXPECT_FALSE(scene->shownResult.has_value());
    EXPECT_EQ(ValueControl::GameLevel(), 1);
    // The first 30 frames end at 0.5 s, before the 1 s delay is over; these 40 bring the total to
    // about 1.17 s, just past it.
    engine.RunFrames(40, kStep);
    ASSERT_TRUE(scene->shownResult.has_value());
    EXPECT_EQ(*scene->shownResult, c.win);
    EXPECT_EQ(ValueControl::GameLevel(), c.gameLevelAfter);
    ASSERT_TRUE(engine.RunUntil([&] { return engine.Scenes().ActiveSceneName() == "merge"; }, 300, kStep));
  }
}

TEST_F(SceneMgrTest, ResultScreenSeamReplacesTheStandIn) {
  std::vector<bool> opened;
  ExpeditionSceneMgr::openResult = [&](ExpeditionSceneMgr&, bool win) { opened.push_back(win); };
  ExpeditionSceneMgr* scene = Enter(2, SectionType::Main);
  ASSERT_TRUE(RunUntilStarted());
  scene->OnCompleteGame(false);
  // 90 frames are 1.5 s, well past the 1 s delay before the result.
  engine.RunFrames(90, kStep);
  // The hook is static and captures a local of this test, so it must be cleared before the test
  // returns.
  ExpeditionSceneMgr::openResult = nullptr;
  EXPECT_EQ(opened, std::vector<bool>{false});
  EXPECT_FALSE(scene->shownResult.has_value());
  // With the hook in place the scene does not go home by itself here; leaving is up to the opened
  // screen.
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), ExpeditionManager::SectionSceneName);
}

TEST_F(SceneMgrTest, LevelWithoutRecordShowsAnErrorAndReturnsHome) {
  // The scene manager still exists for a level that has no record, but it has no section data and
  // no map, just an error text.
  ExpeditionSceneMgr* scene = Enter(99999, SectionType::Main);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->OnGetCurrentSectionData(), nullptr);
  EXPECT_EQ(scene->map, nullptr);
  EXPECT_FALSE(scene->errorText.empty());
  ASSERT_TRUE(engine.RunUntil([&] { return engine.Scenes().ActiveSceneName() == "merge"; }, 300, kStep));
  // The way home must not pass through a battle start.
  EXPECT_EQ(gameStarts, 0);
}

TEST_F(SceneMgrTest, PointerPicksTheBuildingUnderItElseTheGround) {
  ExpeditionSceneMgr* scene = Enter(37, SectionType::Main);
  ASSERT_NE(scene->map, nullptr);
  engine.RunFrames(1, kStep);
  engine::Camera camera;
  // Frames the map as its own data asks, so that the screen points below come from a realistic
  // view.
  camera.focus = {scene->map->cameraCenterX, 0, scene->map->cameraCenterZ};
  camera.orthoSize = scene->map->cameraHalfHeight;
  const auto builds = scene->map->Builds();
  for (BuildBaseMgr* b : builds) {
    engine::Vec3 p = b->Position();
    // A little off its centre still hits it; empty waypoints let the pointer through.
    PointerHit hit = BattlePick::Pick(camera, camera.WorldToScreen({p.x + 2, 0, p.z - 2}), builds);
    EXPECT_EQ(hit.build, b->colliderEnabled ? b : nullptr) << b->No();
  }
  // A point far outside the map hits no building and is reported as ground.
  PointerHit far = BattlePick::Pick(camera, camera.WorldToScreen({10000, 0, 10000}), builds);
  EXPECT_EQ(far.build, nullptr);
  EXPECT_TRUE(far.ground);
}

}  // namespace
}  // namespace siege::battle

namespace siege::battle {
namespace {

// The dialogue before a branch fight: a plain box stands for the screen's.
class BranchDialogueTest : public SceneMgrTest {
 protected:
  BranchDialogueTest() {
    // Stands for the buff choice screen: it counts the call and at once raises the event that lets
    // the battle go on.
    ExpeditionSceneMgr::openBuffChoice = [this](ExpeditionSceneMgr& scene) {
      ++buffChoices;
      scene.GetEngine().Events().Raise(EventName::OnShowMission);
    };
    // Builds the smallest dialogue that works, with one text and one button, and keeps a handle so
    // that the tests can read and tap it.
    ExpeditionSceneMgr::createBranchDialogue = [this](ExpeditionSceneMgr& scene) {
      engine::GameObject* o = scene.GetEngine().CreateObject("BranchDialogue");
      box = o->AddComponent<campaign::BranchDialoguePlotManager>();
      box->text_Dialogue = scene.GetEngine().CreateObject("Text", o)->AddComponent<engine::Text>();
      box->button_Continue = scene.GetEngine().CreateObject("Continue", o)->AddComponent<engine::Button>();
      return box.Get();
    };
  }
  ~BranchDialogueTest() override {
    // Both hooks capture this fixture, so they are cleared before its members and the engine go
    // away.
    ExpeditionSceneMgr::openBuffChoice = nullptr;
    ExpeditionSceneMgr::createBranchDialogue = nullptr;
  }
  void Tap() { box.Get()->button_Continue.Get()->onClick.Invoke(); }

  // Tests false until the scene has asked for a dialogue, which the tests use both to wait for one
  // and to prove that none was made.
  engine::Handle<campaign::BranchDialoguePlotManager> box;
  int buffChoices = 0;
};

TEST_F(BranchDialogueTest, TheBuffChoiceWaitsForTheLastLine) {
  Enter(3, SectionType::Branch);
  ASSERT_TRUE(engine.RunUntil([this] { return static_cast<bool>(box); }, 10, kStep));
  const campaign::BranchPlotData& plot = ExpeditionConfig::GetBranchPlotData(3);
  EXPECT_EQ(box.Get()->text_Dialogue.Get()->text, plot.plots[0]);
  EXPECT_EQ(box.Get()->heroTypes, plot.heroTypes);
  // Two seconds are longer than a battle without a dialogue needs to get past its opening, so the
  // zero below means that it is really held.
  engine.RunFrames(120, kStep);
  EXPECT_EQ(buffChoices, 0) << "the fight waits for the story";
  // One tap is not enough for this story; the choice opens after the second, and then exactly
  // once.
  Tap();
  engine.RunFrames(30, kStep);
  EXPECT_EQ(buffChoices, 0);
  Tap();
  EXPECT_TRUE(RunUntilStarted());
  EXPECT_EQ(buffChoices, 1);
}

TEST_F(BranchDialogueTest, ALevelWithoutItsStoryRowStartsItsFightAndSaysSo) {
  // The shipped tables with branch level 3's story row taken out.
  const fs::path tables = fs::temp_directory_path() / ("siege_branch_plot_" + std::to_string(::getpid()));
  fs::remove_all(tables);
  fs::copy(fs::path(SIEGE_SOURCE_DIR) / "assets" / "tables", tables);
  {
    std::ifstream in(tables / "支线剧情.csv");
    std::string text, line;
    // Drops the lines that begin with "3,". The match is tied to the start of the line, so rows
    // such as "13," or "30," stay.
    while (std::getline(in, line))
      if (line.rfind("3,", 0) != 0) text += line + "\n";
    // The same file is written next, so the reader is closed first. The temporary writer closes at
    // the end of its statement, before the tables are loaded.
    in.close();
    std::ofstream(tables / "支线剧情.csv") << text;
  }
  ExpeditionConfig::LoadFrom(tables);
  ASSERT_EQ(ExpeditionConfig::FindBranchPlotData(3), nullptr);
  // Capturing starts after the tables are loaded, so the error has to come from entering the
  // battle.
  engine::LogCapture log;
  Enter(3, SectionType::Branch);
  EXPECT_TRUE(RunUntilStarted()) << "no story row must not hold the battle";
  EXPECT_FALSE(box);
  EXPECT_EQ(buffChoices, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "支线剧情缺失：3"));
  // The configuration is static, so the shipped tables are put back before the copy is deleted.
  ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
  fs::remove_all(tables);
}

}  // namespace
}  // namespace siege::battle
