/*
 * Drives the mission banner through a simulated battle start and checks which texts it shows, when
 * it raises the battle's start and what result a mission event leads to. The battle tests share
 * one path: set the level, build a scene from table cells, create the banner, raise OnShowMission
 * and let simulated time run. Outcomes are read from the manager's fields, the scene's results,
 * and the gameStarts and alerts inherited from the fixture base. The banner has run its course
 * within about 2.06 seconds, so tests that need a running battle wait 2.2. The last test checks
 * placeholder filling without an engine.
 */
#include <gtest/gtest.h>

#include "battle/data/IExpeditionGuide.h"
#include "battle/rules/MissionTipsMgr.h"
#include "engine/Log.h"
#include "tests/battle/BattleClockFixture.h"

namespace siege::battle {
namespace {

using testing::BattleClockTest;
using testing::FakeScene;
using testing::LevelCells;
using testing::MakeSection;

// Stands in for the battle tutorial panel of the guide template.
class GuideStub : public engine::Component, public IExpeditionGuide {
 public:
  void OnShowCurrent(int step) override { steps.push_back(step); }
  // Static because the stub is created inside a template factory, where the test gets no pointer
  // to it; calls on different stub instances land in this one list.
  static inline std::vector<int> steps;
};

class BannerTest : public BattleClockTest {
 protected:
  // Static data outlives a single test, so the list is emptied whenever a fixture is built;
  // leftover steps would break the exact comparisons.
  BannerTest() { GuideStub::steps.clear(); }

  // Passes the address of the caller's scene to the component; the non-const reference keeps a
  // temporary from being handed in. One frame runs before the return, so a test raises its events
  // at a component that has already lived through a frame.
  MissionTipsMgr* MakeBanner(FakeScene& scene) {
    auto* tips = engine::GameObject::Create("MissionTips")->AddComponent<MissionTipsMgr>(&scene);
    engine.RunFrames(1);
    return tips;
  }
  FakeScene Scene(SectionType type, core::RowMap cells = LevelCells()) {
    return FakeScene(MakeSection(cells, type));
  }
};

// The samples fall at about 0.31, 0.71, 1.66, 1.86 and 2.06 seconds after the event. In that time
// the banner fades in, slides from -1000 to 0, rests, then leaves towards 2000, and the start may
// be raised only by the last sample.
TEST_F(BannerTest, SlidesInAndOutThenStartsTheBattle) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene = Scene(SectionType::Main);
  MissionTipsMgr* tips = MakeBanner(scene);
  EXPECT_FALSE(tips->m_TipsObjActive);
  Raise(core::EventName::OnShowMission);
  EXPECT_TRUE(tips->m_TipsObjActive);
  EXPECT_EQ(tips->m_SectionName, "黄巾之乱:关卡12");
  EXPECT_EQ(tips->m_Des, "消灭所有敌人");
  EXPECT_FLOAT_EQ(tips->m_TipsTweenTranX, -1000);
  EXPECT_FLOAT_EQ(tips->m_TipsBgAlpha, 0);

  // The extra 1/120 second puts the sample just past the 0.3 second fade instead of on its edge.
  engine.RunSeconds(0.3 + 1.0 / 120);
  EXPECT_NEAR(tips->m_TipsBgAlpha, 1, 1e-3);  // faded in first
  EXPECT_LT(tips->m_TipsTweenTranX, -800);    // the move has only begun
  engine.RunSeconds(0.4);
  EXPECT_NEAR(tips->m_TipsTweenTranX, 0, 1);  // centred, held for a second
  // At about 1.66 seconds the banner must still be centred: the slide ended near 0.7 and the hold
  // lasts a second.
  engine.RunSeconds(0.95);
  EXPECT_NEAR(tips->m_TipsTweenTranX, 0, 1e-3);
  EXPECT_EQ(gameStarts, 0);
  engine.RunSeconds(0.2);
  EXPECT_GT(tips->m_TipsTweenTranX, 0);  // leaving, fading out
  EXPECT_LT(tips->m_TipsBgAlpha, 1);
  EXPECT_EQ(gameStarts, 0);
  engine.RunSeconds(0.2);
  EXPECT_EQ(gameStarts, 1);
  EXPECT_FLOAT_EQ(tips->m_TipsTweenTranX, 2000);
  EXPECT_FLOAT_EQ(tips->m_TipsBgAlpha, 0);
  EXPECT_FALSE(tips->m_TipsObjActive);
  EXPECT_TRUE(tips->m_CompleteObjActive);
  EXPECT_EQ(tips->m_Des_Complete, "消灭所有敌人");
  // A second "OnShowMission" (the buff choice closing late) shows nothing more.
  Raise(core::EventName::OnShowMission);
  // Longer than a full banner run, so a second run would have raised another start by the time the
  // count is checked.
  engine.RunSeconds(3);
  EXPECT_EQ(gameStarts, 1);
  EXPECT_FALSE(tips->m_TipsObjActive);
}

struct StartCase {
  const char* name;
  SectionType type;
  int level;
  bool showGuide;
  // Counted before any further frame runs, so a 1 means the start was raised inside the event call
  // itself.
  int startsAtOnce;  // "OnGameStart" raised within the frame of "OnShowMission"
  bool banner;
};

class BannerStart : public BannerTest, public ::testing::WithParamInterface<StartCase> {};

// With a banner the count goes from 0 to 1 over the 3 seconds. Without one it must stay what it
// was right after the event: 1 for the arena, 0 for the third tutorial fight, where the manager
// raises no start at all.
TEST_P(BannerStart, WhoStartsTheBattle) {
  const StartCase& c = GetParam();
  BattleEntry::SetLevelID(c.level, c.type);
  FakeScene scene = Scene(c.type);
  scene.showGuide = c.showGuide;
  MissionTipsMgr* tips = MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  EXPECT_EQ(gameStarts, c.startsAtOnce);
  EXPECT_EQ(tips->m_TipsObjActive, c.banner);
  engine.RunSeconds(3);
  EXPECT_EQ(gameStarts, c.banner ? 1 : c.startsAtOnce);
}

// With showGuide set, levels 1 and 2 start at once, while 3 and 4 get neither a start nor a
// banner. Level 3 appears again with showGuide off and then behaves like a campaign level. The
// lambda turns the case name into the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Banner, BannerStart,
    ::testing::Values(StartCase{"Campaign", SectionType::Main, 12, false, 0, true},
                      StartCase{"Arena", SectionType::PVP, 1, false, 1, false},
                      StartCase{"FirstTutorialFight", SectionType::Main, 1, true, 1, false},
                      StartCase{"SecondTutorialFight", SectionType::Main, 2, true, 1, false},
                      StartCase{"ThirdTutorialFight", SectionType::Main, 3, true, 0, false},
                      StartCase{"FourthTutorialFight", SectionType::Main, 4, true, 0, false},
                      StartCase{"MainLevel3AfterTutorial", SectionType::Main, 3, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Relies on the branch tutorial still being on when the first event is raised; the second half
// switches it off and expects the banner to start the battle instead.
TEST_F(BannerTest, BranchTutorialTakesOverTheStart) {
  engine.RegisterTemplate(MissionTipsMgr::GuideTemplate, [](engine::GameObject* parent) {
    auto* panel = engine::GameObject::Create("ExpeditionFightGuide", parent);
    // The stub sits on a child of the panel, so it receives its step only if the manager looks
    // below the panel's root.
    engine::GameObject::Create("Steps", panel)->AddComponent<GuideStub>();
    return panel;
  });
  BattleEntry::SetLevelID(2, SectionType::Branch);
  FakeScene scene = Scene(SectionType::Branch);
  MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  // A banner would have raised the start by now, so the 0 below shows that the start was left to
  // the tutorial.
  engine.RunSeconds(2.2);
  EXPECT_EQ(GuideStub::steps, std::vector<int>{19});
  EXPECT_EQ(gameStarts, 0);
  // A root of its own, drawn over the battle's bars.
  ASSERT_NE(engine.FindObject("ExpeditionFightGuide"), nullptr);

  // Once its tutorial is done, a branch battle starts from the banner.
  ExpeditionManager::SetBranchGuide(false);
  FakeScene again = Scene(SectionType::Branch);
  MakeBanner(again);
  Raise(core::EventName::OnShowMission);  // reaches both banners; the first has shown already
  engine.RunSeconds(2.2);
  EXPECT_EQ(gameStarts, 1);
  EXPECT_EQ(GuideStub::steps.size(), 1u);
}

// No template is registered here, unlike in the test before. The manager must report that and
// still start the battle, or the player would be stuck in front of a battle that does not begin.
TEST_F(BannerTest, BranchWithoutItsTutorialTemplateStillStarts) {
  BattleEntry::SetLevelID(2, SectionType::Branch);
  FakeScene scene = Scene(SectionType::Branch);
  MakeBanner(scene);
  engine::LogCapture log;
  Raise(core::EventName::OnShowMission);
  engine.RunSeconds(2.2);
  EXPECT_EQ(gameStarts, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no battle tutorial"));
}

struct MissionCase {
  const char* name;
  const char* missionType;
  const char* des;
  const char* para;
  // Raised in this order with no frame between them, so the first one has to close the mission
  // within its own call for the later ones to be ignored.
  std::vector<int>
      events;  // 0: OccupyAll, 1: OccupyClock Player, 2: OccupyClock Enemy, 3: OnCompletedGame(false)
  // Results the scene received, in order; an empty list means the manager reported none.
  std::vector<bool> results;
  std::string panel;
  std::vector<std::string> alerts;
};

class MissionEvents : public BannerTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(MissionEvents, FirstMissionEventDecides) {
  const MissionCase& c = GetParam();
  BattleEntry::SetLevelID(12, SectionType::Main);
  core::RowMap cells = LevelCells();
  cells["mission_type"] = c.missionType;
  cells["mission_des"] = c.des;
  cells["para"] = c.para;
  FakeScene scene = Scene(SectionType::Main, cells);
  MissionTipsMgr* tips = MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  engine.RunSeconds(2.2);
  // Stops the test here if the battle has not started, since the mission events below are meant
  // for a running battle.
  ASSERT_EQ(gameStarts, 1);
  for (int e : c.events) {
    if (e == 0) Raise(core::EventName::OnMissionOccupyAll);
    if (e == 1) Raise(core::EventName::OnMissionOccupyClock, BuildBelong::Player);
    if (e == 2) Raise(core::EventName::OnMissionOccupyClock, BuildBelong::Enemy);
    if (e == 3) Raise(core::EventName::OnCompletedGame, false);
  }
  EXPECT_EQ(scene.results, c.results);
  EXPECT_EQ(tips->m_Des_Complete, c.panel);
  EXPECT_EQ(alerts, c.alerts);
  EXPECT_TRUE(tips->IsEnd());
}

// Taken from the manager, so the expected texts follow if the mark changes.
const std::string kDone = MissionTipsMgr::CompleteMark;

// "坚守{0}秒" with para "30|1" becomes "坚守30秒", as the number ends at the bar. A win puts the mode's
// name in front and the mark behind, and an occupied building also raises an alert. A loss keeps
// the plain text and raises none. In the last case the battle is already over, so the winning
// events after it add no result.
INSTANTIATE_TEST_SUITE_P(
    Banner, MissionEvents,
    ::testing::Values(
        MissionCase{
            "OccupyAllWins", "1", "消灭所有敌人", "0", {0, 1}, {true}, "全歼模式：消灭所有敌人" + kDone, {}},
        MissionCase{"OccupyClockPlayerWins",
                    "2",
                    "坚守{0}秒",
                    "30",
                    {1},
                    {true},
                    "占领模式：坚守30秒" + kDone,
                    {"成功占领建筑30秒/0.5"}},
        MissionCase{"OccupyClockEnemyLoses", "2", "坚守{0}秒", "30", {2, 1, 0}, {false}, "坚守30秒", {}},
        MissionCase{"FractionalHold",
                    "2",
                    "坚守{0}秒",
                    "7.5",
                    {1},
                    {true},
                    "占领模式：坚守7.5秒" + kDone,
                    {"成功占领建筑7.5秒/0.5"}},
        MissionCase{"NumberBeforeBar",
                    "2",
                    "坚守{0}秒",
                    "30|1",
                    {1},
                    {true},
                    "占领模式：坚守30秒" + kDone,
                    {"成功占领建筑30秒/0.5"}},
        MissionCase{"IgnoredAfterTheEnd", "1", "消灭所有敌人", "0", {3, 0, 1}, {}, "消灭所有敌人", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerTest, ParameterWithBarStillShowsTheBannerAndStarts) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  core::RowMap cells = LevelCells();
  cells["mission_type"] = "2";
  cells["mission_des"] = "成功占领建筑{0}秒";
  cells["para"] = "25|3";
  FakeScene scene = Scene(SectionType::Main, cells);
  MissionTipsMgr* tips = MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  EXPECT_EQ(tips->m_Des, "成功占领建筑25秒");
  engine.RunSeconds(2.2);
  EXPECT_EQ(gameStarts, 1);
  // The panel repeats the banner's text once the battle runs; the prefix and the mark come with a
  // win, which has not happened here.
  EXPECT_EQ(tips->m_Des_Complete, "成功占领建筑25秒");
}

// A bad number costs only an error message: the part before the bar, "abc", still fills the text,
// and the battle starts as usual. The log quotes the whole cell with its level, so the faulty row
// can be found.
TEST_F(BannerTest, ParameterThatIsNoNumberIsReportedAndShownAsItStands) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  core::RowMap cells = LevelCells();
  cells["mission_type"] = "2";
  cells["mission_des"] = "坚守{0}秒";
  cells["para"] = "abc|3";
  FakeScene scene = Scene(SectionType::Main, cells);
  engine::LogCapture log;
  MissionTipsMgr* tips = MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  EXPECT_EQ(tips->m_Des, "坚守abc秒");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"abc|3\" of level 12 is not a number"));
  engine.RunSeconds(2.2);
  EXPECT_EQ(gameStarts, 1);
}

struct TextCase {
  const char* name;
  const char* mission;
  const char* des;
  const char* para;
  std::string banner;    // on the banner and the panel during the battle
  std::string afterWin;  // on the panel once the battle is won
};

// The hold and the level-goal missions show their table text too, and mark
// it done when won; a level without a mission keeps the scene's texts.
TEST_F(BannerTest, MissionTextsOfTheOtherMissions) {
  const std::string kDone = MissionTipsMgr::CompleteMark;
  // For mission 4 both halves of para count: "3|2" puts 3 into {0} and 2 into {1}. A text without
  // placeholders passes through unchanged.
  const TextCase cases[] = {
      {"Clock", "3", "坚守模式：坚守到倒计时结束", "0", "坚守模式：坚守到倒计时结束",
       "坚守模式：坚守到倒计时结束" + kDone},
      {"OwnLevelBuild", "4", "发展模式：拥有{0}座{1}级以上的建筑", "3|2", "发展模式：拥有3座2级以上的建筑",
       "发展模式：拥有3座2级以上的建筑" + kDone},
      {"OwnLevelBuildWithoutPlaceholders", "4", "发展模式：拥有指定数量的高级建筑", "3|2",
       "发展模式：拥有指定数量的高级建筑", "发展模式：拥有指定数量的高级建筑" + kDone},
      {"NoMission", "0", "无", "0", "editor", "editor"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rounds share one fixture, so the count must go back to 0 or the check for a single start
    // would fail from the second round on.
    gameStarts = 0;
    BattleEntry::SetLevelID(12, SectionType::Branch);
    core::RowMap cells = LevelCells();
    cells["mission_type"] = c.mission;
    cells["mission_des"] = c.des;
    cells["para"] = c.para;
    ExpeditionManager::SetBranchGuide(false);
    FakeScene scene = Scene(SectionType::Branch, cells);
    MissionTipsMgr* tips = MakeBanner(scene);
    // Seeds both texts before the event. The case without a mission expects "editor" to survive,
    // which shows that the manager wrote nothing.
    tips->m_Des = tips->m_Des_Complete = "editor";
    Raise(core::EventName::OnShowMission);
    EXPECT_EQ(tips->m_Des, c.banner);
    engine.RunSeconds(2.2);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(tips->m_Des_Complete, c.banner);
    scene.OnCompleteGame(true);
    EXPECT_EQ(tips->m_Des_Complete, c.afterWin);
    // The banner has to go before this round's scene leaves scope, because it was given that
    // scene's address, and it must not hear the events of the next round.
    engine.Destroy(tips->GetGameObject());
    engine.RunFrames(1);
  }
}

// A lost hold or level-goal battle leaves its text unmarked.
TEST_F(BannerTest, LostGoalMissionIsNotMarkedDone) {
  BattleEntry::SetLevelID(12, SectionType::Branch);
  core::RowMap cells = LevelCells();
  cells["mission_type"] = "4";
  cells["mission_des"] = "发展模式：拥有{0}座{1}级以上的建筑";
  cells["para"] = "3|2";
  ExpeditionManager::SetBranchGuide(false);
  FakeScene scene = Scene(SectionType::Branch, cells);
  MissionTipsMgr* tips = MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  engine.RunSeconds(2.2);
  scene.OnCompleteGame(false);
  EXPECT_EQ(tips->m_Des_Complete, "发展模式：拥有3座2级以上的建筑");
}

// The end comes at 1 second, while the banner rests at the centre. Two more seconds take the time
// past the point where the start would have been raised.
TEST_F(BannerTest, BattleEndedDuringTheBannerIsNotStarted) {
  BattleEntry::SetLevelID(12, SectionType::Main);
  FakeScene scene = Scene(SectionType::Main);
  MakeBanner(scene);
  Raise(core::EventName::OnShowMission);
  engine.RunSeconds(1);
  Raise(core::EventName::OnCompletedGame, false);
  engine.RunSeconds(2);
  EXPECT_EQ(gameStarts, 0);
}

// The third argument names the placeholder to fill, and without it {0} is filled. That is why the
// last call turns {1} into 1 and leaves {0} standing; a text with both needs one call for each.
TEST(MissionFormat, FillsEveryPlaceholder) {
  EXPECT_EQ(MissionTipsMgr::FormatMission("{0}秒", "30"), "30秒");
  EXPECT_EQ(MissionTipsMgr::FormatMission("a{0}b{0}", "1"), "a1b1");
  EXPECT_EQ(MissionTipsMgr::FormatMission("no placeholder {1}", "1"), "no placeholder {1}");
  EXPECT_EQ(MissionTipsMgr::FormatMission("{0} and {1}", "1", "{1}"), "{0} and 1");
}

}  // namespace
}  // namespace siege::battle
