/*
 * Runs the battle clock inside a test engine and checks the time scale it writes, its countdown,
 * its texts and the result it hands to the scene. A test sets the level and section data first,
 * then creates the clock, whose Start runs in the next frame, and in most cases raises OnGameStart
 * to begin the count. Engine frames do the rest, and the outcome is read back from the clock, the
 * engine's time scale and the records kept by the fakes. That time scale is shared state: a pause
 * or another writer may set it too, and several tests settle whose value stands.
 */
#include <gtest/gtest.h>

#include "battle/rules/GameTimeScaleMgr.h"
#include "engine/Log.h"
#include "tests/battle/BattleClockFixture.h"

namespace siege::battle {
namespace {

using testing::BattleClockTest;
using testing::FakeReferee;
using testing::FakeScene;
using testing::LevelCells;
using testing::MakeSection;

class ClockTest : public BattleClockTest {
 protected:
  // Set the level, section type and scene data before calling this, because the frame it runs is
  // the one in which Start executes. testScale is assigned between AddComponent and that frame, so
  // it is in place by then.
  GameTimeScaleMgr* MakeClock(FakeScene& scene, FakeReferee* referee = nullptr, float testScale = 1) {
    auto* clock =
        engine::GameObject::Create("GameTimeScaleMgr")->AddComponent<GameTimeScaleMgr>(&scene, referee);
    clock->testScale = testScale;
    engine.RunFrames(1);  // Start
    return clock;
  }
  // Runs until the countdown has counted seconds, then one frame more so the
  // clock writes the scale that follows.
  void CountTo(GameTimeScaleMgr* clock, int seconds) {
    // The 20000 bounds the wait, so a clock that has stopped counting fails the test instead of
    // hanging it. A failed ASSERT returns only from this helper; the calling test carries on.
    ASSERT_TRUE(engine.RunUntil([&] { return clock->UsedTime() >= seconds; }, 20000));
    engine.RunFrames(1);
  }
};

struct ScaleCase {
  const char* name;
  SectionType type;
  int level;
  bool showGuide;
  int gameLevel;
  const char* fightTime;
  float testScale;
  bool aim;
  int count;     // seconds of countdown before the check
  float preset;  // scale set by someone else just before the checked frame (< 0: none)
  float expected;
};

class TimeScaleProducts : public ClockTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleProducts, ScaleWrittenEveryFrame) {
  const ScaleCase& c = GetParam();
  SetGameLevel(c.gameLevel);
  BattleEntry::SetLevelID(c.level, c.type);
  core::RowMap cells = LevelCells();
  cells["fight_time"] = c.fightTime;
  FakeScene scene(MakeSection(cells, c.type));
  scene.showGuide = c.showGuide;
  GameTimeScaleMgr* clock = MakeClock(scene, nullptr, c.testScale);
  Raise(core::EventName::OnGameStart);
  if (c.aim) Raise(core::EventName::OnSkillTimeEnable, true);
  CountTo(clock, c.count);
  // Zero is a real preset, a pause, so a negative value has to mean none. The single frame
  // afterwards gives the clock one chance to overwrite the preset; getting the same value back
  // shows that it held off.
  if (c.preset >= 0) {
    engine.Time().SetTimeScale(c.preset);
    engine.RunFrames(1);
  }
  EXPECT_FLOAT_EQ(Scale(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, TimeScaleProducts,
    ::testing::Values(
        ScaleCase{"BeforeDecisiveMoment", SectionType::Main, 12, false, 12, "90", 1, false, 89, -1, 1.0f},
        ScaleCase{"AfterDecisiveMoment", SectionType::Main, 12, false, 12, "90", 1, false, 90, -1, 1.5f},
        ScaleCase{"SkillAimedBefore", SectionType::Main, 12, false, 12, "90", 1, true, 5, -1, 0.3f},
        ScaleCase{"SkillAimedAfter", SectionType::Main, 12, false, 12, "90", 1, true, 91, -1, 0.45f},
        ScaleCase{"TestFactor", SectionType::Branch, 12, false, 12, "90", 2, false, 91, -1, 3.0f},
        ScaleCase{"DecisiveAtFirstTick", SectionType::Main, 12, false, 12, "0", 1, false, 1, -1, 1.5f},
        ScaleCase{"PausedLeftAlone", SectionType::Main, 12, false, 12, "90", 1, false, 91, 0, 0.0f},
        ScaleCase{"ArenaNeverScaled", SectionType::PVP, 1, false, 30, "0", 1, true, 5, 0.7f, 0.7f},
        ScaleCase{"FirstTutorialFight", SectionType::Main, 1, true, 1, "0", 1, true, 95, -1, 1.5f},
        ScaleCase{"SecondTutorialFightTestFactor", SectionType::Main, 2, true, 2, "0", 2, false, 5, -1, 3.0f},
        ScaleCase{"TutorialFightPausedLeftAlone", SectionType::Main, 1, true, 1, "0", 1, false, 5, 0, 0.0f},
        ScaleCase{"TutorialFightAfterLevelAdvanced", SectionType::Main, 2, true, 3, "0", 1, false, 5, 0.8f,
                  0.8f},
        ScaleCase{"ThirdTutorialFightIsNormal", SectionType::Main, 3, true, 3, "0", 1, true, 2, -1, 0.45f}),
    [](const auto& info) { return std::string(info.param.name); });

// The countdown runs on scaled time, so 600 frames at scale 0 add nothing to the 10 seconds. The
// clock must also leave the 0 in place, or it would end the pause by itself.
TEST_F(ClockTest, PauseFreezesTheCountdown) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene(MakeSection(LevelCells()));
  GameTimeScaleMgr* clock = MakeClock(scene);
  Raise(core::EventName::OnGameStart);
  CountTo(clock, 10);
  engine.Time().SetTimeScale(0);
  engine.RunFrames(600);
  EXPECT_EQ(clock->UsedTime(), 10);
  EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(ClockTest, DecisiveBannerAndSoundOnceInTheFrameAfterTheChange) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene(MakeSection(LevelCells()));
  GameTimeScaleMgr* clock = MakeClock(scene);
  Raise(core::EventName::OnGameStart);
  // CountTo would run one frame too many here. The test needs the moment when the rate is already
  // 1.5 but the banner and the written scale have not followed yet.
  ASSERT_TRUE(engine.RunUntil([&] { return clock->UsedTime() >= 90; }, 20000));
  // The tick that reached 90 s ran after this frame's update.
  EXPECT_FLOAT_EQ(clock->BattleRate(), 1.5f);
  EXPECT_FALSE(clock->决战时刻Active);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  const int64_t changeFrame = engine.Time().FrameCount();
  engine.RunFrames(1);
  EXPECT_TRUE(clock->决战时刻Active);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);
  // Counting on to 110 gives the sound 20 more seconds in which to repeat, so the exact list below
  // also proves that it played once.
  CountTo(clock, 110);
  EXPECT_EQ(sounds,
            (std::vector<std::string>{"expedition_start@1", "决战时刻@" + std::to_string(changeFrame + 1)}));
  EXPECT_EQ(clock->游戏速度, "X1");  // the label keeps 1 for the whole battle
}

TEST_F(ClockTest, CountdownTextsAndTheSpeedLabel) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene(MakeSection(LevelCells()));
  GameTimeScaleMgr* clock = MakeClock(scene);
  EXPECT_EQ(clock->m_ResidueTime, "2:00");
  EXPECT_TRUE(clock->游戏速度Active);
  EXPECT_EQ(clock->游戏速度, "X1");
  clock->决战时刻速率(true);
  EXPECT_EQ(clock->游戏速度, "X1.5");
  // From a minute up the minutes are not padded, while below a minute they show as 00: 125 is 2 *
  // 60 + 5, hence 2:05, and 45 becomes 00:45. The level lasts 120 seconds, so after 75 the text
  // reads 00:45 as well.
  EXPECT_EQ(GameTimeScaleMgr::BackTimeMSString(125), "2:05");
  EXPECT_EQ(GameTimeScaleMgr::BackTimeMSString(45), "00:45");
  Raise(core::EventName::OnGameStart);
  CountTo(clock, 75);
  EXPECT_EQ(clock->m_ResidueTime, "00:45");
}

TEST_F(ClockTest, ArenaHidesTheSpeedLabel) {
  BattleEntry::SetLevelID(1, SectionType::PVP);
  FakeScene scene(MakeSection(LevelCells(), SectionType::PVP));
  GameTimeScaleMgr* clock = MakeClock(scene);
  EXPECT_FALSE(clock->游戏速度Active);
}

TEST_F(ClockTest, TutorialFightsCountFromAThousandWithoutDecisiveMoment) {
  SetGameLevel(1);
  BattleEntry::SetLevelID(1, SectionType::Main);
  core::RowMap cells = LevelCells();
  cells["fight_time"] = "0";
  FakeScene scene(MakeSection(cells));
  scene.showGuide = true;
  GameTimeScaleMgr* clock = MakeClock(scene);
  EXPECT_TRUE(clock->IsGuide());
  Raise(core::EventName::OnGameStart);
  engine.RunFrames(1);
  // 1000 seconds are 16 * 60 + 40, shown as 16:40.
  EXPECT_EQ(clock->m_ResidueTime, "16:40");
  CountTo(clock, 130);
  // The rate stays 1 although fight_time is 0, so the 1.5 scale expected of tutorial fights in the
  // table above does not come from the decisive moment.
  EXPECT_FLOAT_EQ(clock->BattleRate(), 1.0f);
  EXPECT_FALSE(clock->决战时刻Active);
  EXPECT_TRUE(scene.results.empty());  // the level's 120 s do not apply
}

struct EndCase {
  const char* name;
  SectionType type;
  const char* mission;
  int player, enemy, yellow;
  bool win;
  ArenaRanking ranking;  // arena only
};

class CountdownEnd : public ClockTest, public ::testing::WithParamInterface<EndCase> {};

// The level lasts 3 seconds, and the checks at 2.9 and 3.1 bracket its end. Comparing the whole
// result list also proves that the verdict is given exactly once.
TEST_P(CountdownEnd, DecidesTheBattleWhenTimeRunsOut) {
  const EndCase& c = GetParam();
  BattleEntry::SetLevelID(c.type == SectionType::Main || c.type == SectionType::Branch ? 12 : 1, c.type);
  core::RowMap cells = LevelCells();
  cells["time"] = "3";
  cells["mission_type"] = c.mission;
  FakeScene scene(MakeSection(cells, c.type));
  FakeReferee referee(scene);
  referee.player = c.player;
  referee.enemy = c.enemy;
  referee.yellow = c.yellow;
  GameTimeScaleMgr* clock = MakeClock(scene, &referee);
  Raise(core::EventName::OnGameStart);
  engine.RunSeconds(2.9);
  EXPECT_TRUE(scene.results.empty());
  engine.RunSeconds(0.2);
  ASSERT_EQ(scene.results, std::vector<bool>{c.win});
  EXPECT_EQ(clock->UsedTime(), 3);
  EXPECT_EQ(clock->m_ResidueTime, "00:01");  // the last value shown
  EXPECT_FALSE(clock->IsCounting());
  if (c.type == SectionType::PVP || c.type == SectionType::PVPVP)
    EXPECT_EQ(referee.rankings, std::vector<ArenaRanking>{c.ranking});
  else
    EXPECT_TRUE(referee.rankings.empty());
}

// Strength does not count in the Main and Branch rows: 900 against 10 still loses, and mission
// type 3 wins with 10 against 900. In the arena it decides. Two sides need a strictly greater
// value, so 50 to 50 loses. With three sides second place still wins: 50 against 80 and 50 has one
// stronger rival, and the tie goes to the player.
INSTANTIATE_TEST_SUITE_P(
    Clock, CountdownEnd,
    ::testing::Values(
        EndCase{"MainLost", SectionType::Main, "1", 900, 10, 0, false, {}},
        EndCase{"OccupySpecificLost", SectionType::Branch, "2", 900, 10, 0, false, {}},
        EndCase{"HoldMissionWon", SectionType::Branch, "3", 10, 900, 0, true, {}},
        EndCase{"ArenaStronger", SectionType::PVP, "1", 51, 50, 0, true, ArenaRanking::第一},
        EndCase{"ArenaTieLoses", SectionType::PVP, "1", 50, 50, 0, false, ArenaRanking::第二},
        EndCase{"ArenaWeaker", SectionType::PVP, "1", 49, 50, 0, false, ArenaRanking::第二},
        EndCase{"ThreeSidedSecond", SectionType::PVPVP, "1", 50, 80, 50, true, ArenaRanking::第二},
        EndCase{"ThreeSidedThird", SectionType::PVPVP, "1", 10, 80, 50, false, ArenaRanking::第三}),
    [](const auto& info) { return std::string(info.param.name); });

// Only strictly stronger rivals push the player down among three sides, so 50, 50, 50 is first
// place and even all zeros win. The two-sided rule is the opposite: a tie at zero loses.
TEST(TimeOverRulesTest, EqualStrengthsPlaceThePlayerHigher) {
  EXPECT_EQ(TimeOverRules::PVPVP(50, 50, 50).ranking, ArenaRanking::第一);
  EXPECT_EQ(TimeOverRules::PVPVP(50, 60, 50).ranking, ArenaRanking::第二);
  EXPECT_TRUE(TimeOverRules::PVPVP(0, 0, 0).win);
  EXPECT_FALSE(TimeOverRules::PVP(0, 0).win);
}

// The clock is ended at 95 seconds, when the 1.5 rate is in force, so the return to 1 is visible.
// Another 40 seconds would pass the level's 120 and add a second result if the late start had
// revived the countdown.
TEST_F(ClockTest, EndOfBattleStopsTheClockForGood) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene(MakeSection(LevelCells()));
  GameTimeScaleMgr* clock = MakeClock(scene);
  Raise(core::EventName::OnGameStart);
  CountTo(clock, 95);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);
  scene.OnCompleteGame(true);  // raises "OnCompletedGame"
  clock->GameOver();           // the scene root calls it too; twice is harmless
  engine.RunFrames(2);
  EXPECT_FLOAT_EQ(clock->BattleRate(), 1.0f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  // A late start (a tutorial step, a unit arriving) restarts nothing.
  Raise(core::EventName::OnGameStart);
  engine.RunSeconds(40);
  EXPECT_EQ(clock->UsedTime(), 95);
  EXPECT_EQ(scene.results, std::vector<bool>{true});
}

// The count must reach 12 after 2.5 + 10 seconds. A restart from zero would give 10, and two
// countdowns running together would give more than 12.
TEST_F(ClockTest, SecondStartDoesNotRunASecondCountdown) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene(MakeSection(LevelCells()));
  GameTimeScaleMgr* clock = MakeClock(scene);
  Raise(core::EventName::OnGameStart);
  engine.RunSeconds(2.5);
  Raise(core::EventName::OnGameStart);
  engine.RunSeconds(10);
  EXPECT_EQ(clock->UsedTime(), 12);
}

TEST_F(ClockTest, NonPositiveSpeedFactorIsRefused) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  core::RowMap cells = LevelCells();
  cells["fight_mul"] = "0";
  cells["fight_time"] = "0";
  FakeScene scene(MakeSection(cells));
  // The capture has to exist before MakeClock, because the error is logged during the frame run
  // there.
  engine::LogCapture log;
  GameTimeScaleMgr* clock = MakeClock(scene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "fight_mul 0 of level 12"));
  Raise(core::EventName::OnGameStart);
  // With fight_time 0 the decisive moment comes at the first tick, so the refused factor would be
  // in use by now. A scale of 0 would freeze the countdown before it reached 3.
  CountTo(clock, 3);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(clock->UsedTime(), 3);
}

// No OnGameStart is raised: aiming slows time even before the countdown begins. The clock must
// undo its 0.3 when destroyed, since the engine's scale outlives it.
TEST_F(ClockTest, DestroyPutsTheScaleBackAndStopsListening) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene(MakeSection(LevelCells()));
  GameTimeScaleMgr* clock = MakeClock(scene);
  Raise(core::EventName::OnSkillTimeEnable, true);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(Scale(), 0.3f);
  engine::Destroy(clock->GetGameObject());
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(engine.Events().ListenerCount(core::EventName::OnSkillTimeEnable), 0);
}

}  // namespace
}  // namespace siege::battle
