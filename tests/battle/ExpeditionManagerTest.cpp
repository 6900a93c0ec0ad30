/*
 * Checks the stored battle flags, the guide steps and the way a chosen level reaches the battle
 * scene. A table of flag accessors drives one shared round trip through the settings store, while
 * the guide tests map a step and its place to a list index and follow it to the analytics sink.
 * The scene tests record the level and then load scenes whose builders read it back. A load takes
 * effect in the next frame, so each one is followed by RunFrames.
 */
#include <gtest/gtest.h>

#include "battle/data/ExpeditionConfig.h"
#include "engine/Log.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"
#include "tests/battle/BattleClockFixture.h"

namespace siege::battle {
namespace {

using testing::BattleClockTest;

// One stored flag: its key in the store and the static accessors that read and write it. They are
// plain function pointers, so no manager object is needed.
struct Flag {
  const char* key;
  bool (*get)();
  void (*set)(bool);
};

const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags{
      {"PlayerFirstExpeditionFight", &ExpeditionManager::PlayerFirstExpeditionFight,
       &ExpeditionManager::SetPlayerFirstExpeditionFight},
      {"PlayerSecondExpeditionFight", &ExpeditionManager::PlayerSecondExpeditionFight,
       &ExpeditionManager::SetPlayerSecondExpeditionFight},
      {"PlayerThreeExpeditionFight", &ExpeditionManager::PlayerThreeExpeditionFight,
       &ExpeditionManager::SetPlayerThreeExpeditionFight},
      {"PlayerFourExpeditionFight", &ExpeditionManager::PlayerFourExpeditionFight,
       &ExpeditionManager::SetPlayerFourExpeditionFight},
      {"StartFight", &ExpeditionManager::StartFight, &ExpeditionManager::SetStartFight},
      {"BranchGuide", &ExpeditionManager::BranchGuide, &ExpeditionManager::SetBranchGuide}};
  return flags;
}

class EntryTest : public BattleClockTest {
 protected:
  // The hub is reached through static calls, so a sink installed by one test would otherwise still
  // receive the next test's events.
  ~EntryTest() override { hub::QXHub::ResetForTests(); }
};

TEST_F(EntryTest, FirstFightFlagsAreInverted) {
  for (const Flag& f : Flags()) {
    SCOPED_TRACE(f.key);
    EXPECT_TRUE(f.get());  // fresh install
    // Reading the default must not write the key.
    EXPECT_FALSE(store.HasKey(f.key));
    // Storage is inverted: false is written as 1 and true as 0. The -1 fallback tells a missing
    // key from a stored 0.
    f.set(false);
    EXPECT_EQ(store.GetInt(f.key, -1), 1);
    EXPECT_FALSE(f.get());
    f.set(true);
    EXPECT_EQ(store.GetInt(f.key, -1), 0);
    EXPECT_TRUE(f.get());
    store.SetInt(f.key, 2);  // anything but 0 reads false
    EXPECT_FALSE(f.get());
  }
}

TEST_F(EntryTest, PerStepDoneKeys) {
  EXPECT_FALSE(ExpeditionManager::IsCompleteGuideById(13));
  ExpeditionManager::OnSetGuideRecord(13);
  EXPECT_EQ(store.GetInt("ExpeditionGuide_13", 0), 1);
  EXPECT_TRUE(ExpeditionManager::IsCompleteGuideById(13));
  EXPECT_FALSE(ExpeditionManager::IsCompleteGuideById(1));
}

TEST_F(EntryTest, GuideNamesByStep) {
  ASSERT_EQ(ExpeditionManager::guidename_List().size(), 58u);
  EXPECT_EQ(ExpeditionManager::guidename_List()[57], "进入匹配");
  struct Step {
    int id;
    bool isFight;
    int index;
  };
  // Each row is step id, in battle or not, and the expected list index, with -1 for nothing to
  // report. The same id can differ by place: 18 gives 36 outside and 35 in battle. Index 57 is the
  // last of the 58 names.
  for (Step s :
       std::vector<Step>{{10, false, 22}, {10, false, -1}, {0, false, 12},  {9, false, 21},  {11, false, 25},
                         {17, false, 31}, {18, false, 36}, {32, false, 50}, {33, false, 53}, {37, false, 57},
                         {38, false, -1}, {0, true, 0},    {12, true, 12},  {13, true, 23},  {14, true, 24},
                         {15, true, 32},  {18, true, 35},  {19, true, 51},  {20, true, 52},  {26, true, -1},
                         {-1, true, -1}}) {
    SCOPED_TRACE(std::to_string(s.id) + (s.isFight ? " in battle" : " outside"));
    EXPECT_EQ(ExpeditionManager::GuideReportIndex(s.id, s.isFight), s.index);
  }
}

TEST_F(EntryTest, GuideReportsGoToAnalytics) {
  auto sink = std::make_shared<hub::RecordingAnalytics>();
  hub::QXHub::Init({sink});
  ExpeditionManager::OnGuideReportEvent(20, true);
  ExpeditionManager::OnGuideReportEvent(10, false);
  ExpeditionManager::OnGuideReportEvent(10, false);  // once per install
  ExpeditionManager::OnGuideReportEvent(38, false);  // past the list
  ASSERT_EQ(sink->events.size(), 2u);
  EXPECT_EQ(sink->events[0].eventId, "guide");
  // The reported id is the list index plus one: step 20 in battle has index 52 and is sent as 53.
  EXPECT_EQ(*sink->events[0].info, (std::vector<std::string>{"guide_id:53", "guide_name:支线任务目标"}));
  EXPECT_EQ(*sink->events[1].info, (std::vector<std::string>{"guide_id:23", "guide_name:开始挑战"}));
  // This flag reads true on a fresh store, so false shows that the reports above have marked it.
  EXPECT_FALSE(ExpeditionManager::StartFight());
}

TEST_F(EntryTest, RecordedLevelOutlivesTheSceneLoad) {
  std::vector<std::string> built;
  // Makes a scene builder that notes the level and section type seen while the scene is built.
  auto record = [&built](const char* scene) {
    return [&built, scene](engine::Engine&) {
      built.push_back(std::string(scene) + ":" + std::to_string(BattleEntry::GetLevelID()) + ":" +
                      ToString(BattleEntry::GetSectionType()));
    };
  };
  engine.Scenes().Register("merge", record("merge"));
  engine.Scenes().Register(ExpeditionManager::SectionSceneName, record("Expedition"));
  engine.Scenes().Register(ExpeditionManager::ArenaSceneName, record("ExpeditionArena"));
  EXPECT_EQ(BattleEntry::GetLevelID(), -1);

  BattleEntry::SetLevelID(7, SectionType::Branch);
  ExpeditionManager::OnEneterSectionScene();
  engine.RunFrames(1);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Expedition");
  // Restart from the pause popup: same level, same scene again.
  ExpeditionManager::OnEneterSectionScene();
  engine.RunFrames(1);
  engine.Scenes().LoadScene("merge");
  engine.RunFrames(1);
  BattleEntry::SetLevelID(1, SectionType::PVP);
  EXPECT_TRUE(BattleEntry::IsPVP());
  ExpeditionManager::OnEnterArenaScene();
  engine.RunFrames(1);
  // The restart builds the scene a second time, and going home keeps level 7 until SetLevelID
  // replaces it.
  EXPECT_EQ(built, (std::vector<std::string>{"Expedition:7:Branch", "Expedition:7:Branch", "merge:7:Branch",
                                             "ExpeditionArena:1:PVP"}));
  EXPECT_EQ(BattleEntry::GetLevelID(), 1);
}

TEST_F(EntryTest, UnknownBattleSceneIsReported) {
  engine::LogCapture log;
  // No builder is registered for the arena in this test, so the load has to fail and be logged.
  ExpeditionManager::OnEnterArenaScene();
  engine.RunFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot load the battle scene ExpeditionArena"));
}

}  // namespace
}  // namespace siege::battle
