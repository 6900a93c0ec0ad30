/*
 * Drives the tutorial panel through its steps with no battle around it, then checks its two hint
 * animations. The fixture builds the panel from its template and records, in order, the step
 * events and two cue events it puts on the engine's bus. Tests move the panel with OnShowCurrent
 * and OnNextGuide, or by raising building events, and compare the index, the visible hints and the
 * records. Those that go back to an earlier step write -1 into index first, because the panel
 * refuses a step below its current one. The hand and double-tap tests need no panel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/data/ExpeditionManager.h"
#include "battle_heroes/guide/DoubleClickTween.h"
#include "battle_heroes/guide/ExpeditionSceneGuide.h"
#include "battle_heroes/guide/GuideContent.h"
#include "battle_heroes/guide/GuideHint.h"
#include "battle_heroes/guide/HandMove.h"
#include "core/EventName.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "engine/Log.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"

namespace siege::battle_heroes {
namespace {

using battle::ExpeditionManager;
using core::EventName;
using Step = std::pair<int, bool>;

// The tutorial panel built from its template, alone (no battle around it),
// with the events it raises recorded.
class GuideSteps : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  GuideSteps() : InMemoryServices(3) {
    ExpeditionManager::ResetForTests();
    subs.push_back(engine.Events().AddListener<int, bool>(EventName::OnGuideStep, [this](int s, bool done) {
      steps.push_back({s, done});
    }));
    // The lambda captures name by value, since it stays registered after the loop variable has
    // moved on.
    for (const char* name : {EventName::OnGameStart, EventName::士兵主动出击事件})
      subs.push_back(engine.Events().AddListener(name, [this, name] { raised.push_back(name); }));
    guide = GuideContent::Build(nullptr)->GetComponent<ExpeditionSceneGuide>();
  }

  bool Shown(int step) const { return guide->GetGuideActive(step); }
  // Null for a step without a button. The lookup must also find the button of a hidden hint, as
  // the first test asks for it before any step is shown.
  engine::Button* ButtonOf(int step) const {
    return guide->Hint(step)->GetGameObject()->GetComponentInChildren<engine::Button>(true);
  }

  engine::Engine engine;
  ExpeditionSceneGuide* guide = nullptr;
  std::vector<Step> steps;
  std::vector<std::string> raised;
  std::vector<engine::Subscription> subs;
};

TEST_F(GuideSteps, TheTemplateHoldsOneHintPerStep) {
  ASSERT_EQ(guide->Hints().size(), static_cast<size_t>(ExpeditionSceneGuide::kStepCount));
  for (int step = 0; step < ExpeditionSceneGuide::kStepCount; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(guide->Hint(step)->Step(), step);
    EXPECT_FALSE(Shown(step));
    // A hint has a button exactly when its content row names one.
    EXPECT_EQ(ButtonOf(step) != nullptr, GuideContent::Hints()[static_cast<size_t>(step)].button != nullptr);
  }
  EXPECT_EQ(battle::IExpeditionGuide::Instance, guide);
  EXPECT_EQ(guide->Index(), -1);
}

TEST_F(GuideSteps, StepsMoveForwardOnly) {
  guide->OnShowCurrent(3);
  EXPECT_TRUE(Shown(3));
  guide->OnShowCurrent(1);  // below the current step
  guide->OnNextGuide(2);
  guide->OnNextGuide(21);  // not a step
  guide->OnShowCurrent(25);
  EXPECT_EQ(guide->Index(), 3);
  EXPECT_FALSE(Shown(1));
  guide->OnNextGuide(3);
  EXPECT_FALSE(Shown(3));
  EXPECT_TRUE(Shown(4));
  // The refused calls leave no event. Showing 3 gives {3, false}, completing it gives {3, true},
  // and the step that follows gives {4, false}.
  EXPECT_EQ(steps, (std::vector<Step>{{3, false}, {3, true}, {4, false}}));
}

TEST_F(GuideSteps, CompletingFiveShowsSixAndElevenShowsNothing) {
  guide->OnShowCurrent(5);
  guide->OnNextGuide(5);
  EXPECT_TRUE(Shown(6));
  guide->OnShowCurrent(11);
  guide->OnNextGuide(11);
  // The index stays at 11 rather than going to -1: the hint is gone but the tutorial has not
  // ended.
  EXPECT_EQ(guide->Index(), 11);
  for (int step = 0; step < ExpeditionSceneGuide::kStepCount; ++step) EXPECT_FALSE(Shown(step)) << step;
}

// One step to show and complete. flagCleared is a function because the flag must be read after the
// step is done, not when the table is built; steps that clear none return true. An indexAfter of
// -1 means the tutorial is over.
struct EndingCase {
  int step;
  std::function<bool()> flagCleared;
  const char* outsideKey;  // "" when none
  std::vector<std::string> raised;
  int indexAfter;
};

// The steps that end a fight clear its flag (and mark the matching step of
// the tutorial outside battle); some start the clock or cue the attack.
TEST_F(GuideSteps, EndingStepsTable) {
  // The number in outsideKey is not the battle step: 14 marks GuideStep_10 and 18 marks
  // GuideStep_17. Completing 16 leaves the index at 16, because step 17 comes with a building's
  // death and not with the completion.
  const EndingCase cases[] = {
      {6, [] { return !ExpeditionManager::PlayerFirstExpeditionFight(); }, "", {}, -1},
      {12, [] { return !ExpeditionManager::PlayerSecondExpeditionFight(); }, "", {}, -1},
      {14,
       [] { return !ExpeditionManager::PlayerThreeExpeditionFight(); },
       "GuideStep_10",
       {EventName::OnGameStart},
       -1},
      {16, [] { return true; }, "", {EventName::士兵主动出击事件}, 16},
      {17, [] { return true; }, "", {EventName::OnGameStart}, 17},
      {18, [] { return !ExpeditionManager::PlayerFourExpeditionFight(); }, "GuideStep_17", {}, -1},
      {20, [] { return !ExpeditionManager::BranchGuide(); }, "", {EventName::OnGameStart}, -1},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.step);
    // The rows share one panel and one record, so both start over here.
    raised.clear();
    guide->index = -1;
    guide->OnShowCurrent(c.step);
    guide->OnNextGuide(c.step);
    EXPECT_TRUE(c.flagCleared());
    if (*c.outsideKey) {
      EXPECT_EQ(store.GetInt(c.outsideKey, 0), 1);
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(guide->Index(), c.indexAfter);
    EXPECT_FALSE(Shown(c.step));
    EXPECT_TRUE(ExpeditionManager::IsCompleteGuideById(c.step));
  }
}

// Each step is reported once per install, however often it is done.
TEST_F(GuideSteps, StepsAreReportedOncePerInstall) {
  auto sink = std::make_shared<hub::RecordingAnalytics>();
  hub::QXHub::Init({sink});
  for (int run = 0; run < 2; ++run) {
    guide->index = -1;
    guide->OnShowCurrent(13);
    guide->OnNextGuide(13);
  }
  ASSERT_EQ(sink->events.size(), 1u);
  // The reported id is 24 although the step is 13, so it must not be taken for the panel's step
  // number.
  EXPECT_EQ(*sink->events[0].info, (std::vector<std::string>{"guide_id:24", "guide_name:武将出征"}));
  EXPECT_TRUE(ExpeditionManager::IsCompleteGuideById(13));
  hub::QXHub::ResetForTests();
}

// What the player may do at a step, with its hint up or already hidden. Hiding can change the
// answer either way: at 11 it allows operating, at 13 it forbids it. Step -1 stands for no
// tutorial step.
struct InputCase {
  int step;
  bool hintShown;
  bool canOperate, canUpGrade;
};

TEST_F(GuideSteps, WhatThePlayerMayDoAtEachStep) {
  const InputCase cases[] = {
      {-1, false, true, true},   {0, true, false, false}, {1, true, false, false}, {2, true, false, false},
      {3, true, true, false},    {3, false, true, false}, {4, true, false, false}, {5, false, true, false},
      {6, true, false, false},   {7, true, false, false}, {9, true, false, false}, {10, true, true, true},
      {11, true, false, true},   {11, false, true, true}, {12, true, false, true}, {13, true, true, false},
      {13, false, false, false}, {14, true, false, true}, {15, true, false, true}, {16, false, false, true},
      {17, true, false, true},   {17, false, true, true}, {18, true, false, true}, {19, true, true, true},
      {20, true, true, true},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + (c.hintShown ? " shown" : " hidden"));
    guide->index = -1;
    // Writing index does not hide the hint an earlier row left up, so all are hidden by hand.
    for (int s = 0; s < ExpeditionSceneGuide::kStepCount; ++s)
      guide->Hint(s)->GetGameObject()->SetActive(false);
    if (c.step >= 0) guide->OnShowCurrent(c.step);
    // The hint goes but the step stays in force: 16 with its hint hidden still blocks operating,
    // while -1 does not.
    if (!c.hintShown) guide->OnHideNow();
    EXPECT_EQ(guide->CanOperate(), c.canOperate);
    EXPECT_EQ(guide->CanUpGrade(), c.canUpGrade);
  }
}

// A dispatch hides the hint of the steps that asked for one.
TEST_F(GuideSteps, DispatchHidesOnlyTheHintsThatAskedForIt) {
  for (int step : {3, 4, 5, 13, 14}) {
    SCOPED_TRACE(step);
    guide->index = -1;
    guide->OnShowCurrent(step);
    guide->CheckNeedHide();
    // Hints 3, 5 and 13 go with the dispatch; 4 and 14 stay up until OnHideNow below.
    EXPECT_EQ(Shown(step), step == 4 || step == 14);
    guide->OnHideNow();
  }
}

// What a tutorial building's events do at each step.
TEST_F(GuideSteps, BuildingEventsAtTheirSteps) {
  guide->OnShowCurrent(16);
  engine.Events().Raise(EventName::建筑死亡);
  EXPECT_TRUE(Shown(17));
  EXPECT_EQ(guide->Index(), 17);

  guide->index = -1;
  guide->OnShowCurrent(13);
  engine.Events().Raise(EventName::建筑死亡);
  EXPECT_EQ(guide->Index(), 13);
  EXPECT_TRUE(guide->heroguideOver);
  // The record was not cleared since the test began, so one cue is the total for both deaths.
  EXPECT_EQ(raised, std::vector<std::string>{EventName::士兵主动出击事件});
  // The soldier path counts as over only when heroguideOver is set and the hint is hidden too.
  EXPECT_FALSE(guide->IsSoldierPathOver()) << "its hint still shows";
  guide->OnHideNow();
  EXPECT_TRUE(guide->IsSoldierPathOver());

  guide->index = -1;
  guide->OnShowCurrent(10);
  engine.Events().Raise(EventName::建筑升级);
  EXPECT_TRUE(Shown(11));

  // After the tutorial ended a building event changes nothing.
  guide->OnNextGuide(12);
  // Step 12 was completed from index 11, which ended the tutorial. The steps recorded so far are
  // dropped so that only new ones could show up below.
  steps.clear();
  for (const char* e : {EventName::建筑死亡, EventName::建筑升级, EventName::建筑血量})
    engine.Events().Raise(e);
  EXPECT_EQ(guide->Index(), -1);
  EXPECT_TRUE(steps.empty());
}

// A hint's button takes clicks half a second of game time after it shows, each time.
TEST_F(GuideSteps, ButtonTakesClicksHalfASecondAfterItsHintShows) {
  guide->OnShowCurrent(0);
  engine::Button* button = ButtonOf(0);
  ASSERT_NE(button, nullptr);
  engine::PointerEventData click;
  button->OnPointerClick(click);
  EXPECT_EQ(guide->Index(), 0) << "too early";
  engine.RunSeconds(0.45);
  button->OnPointerClick(click);
  EXPECT_EQ(guide->Index(), 0);
  // 0.45 + 0.1 = 0.55 s since the hint came up, past the half second. The two early clicks were
  // ignored and did not restart the wait.
  engine.RunSeconds(0.1);
  button->OnPointerClick(click);
  EXPECT_EQ(guide->Index(), 1);
  EXPECT_TRUE(Shown(1));
}

// Each path entry is a duration and an end point: 1 s to (100, 0), then 2 s to (100, 200). At t =
// 2 the hand is halfway through the second leg, at y = 100. At t = 3 it is back at the start at
// once, with no leg leading back.
TEST(GuideHand, MovesLegByLegAndStartsAgain) {
  HandMove hand;
  hand.startPos = GuidePoint::Screen(0, 0);
  hand.pointPath = {{1, GuidePoint::Screen(100, 0)}, {2, GuidePoint::Screen(100, 200)}};
  // Returns the stored coordinates unchanged, so the expected positions follow from the path
  // alone.
  const GuidePointResolver plain = [](const GuidePoint& p) { return p.screen; };
  struct Case {
    double t;
    float x, y;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0.5, 50, 0}, Case{1, 100, 0}, Case{2, 100, 100},
                        Case{2.999, 100, 199.9f}, Case{3, 0, 0}, Case{3.5, 50, 0}}) {
    SCOPED_TRACE(c.t);
    const engine::Vec2 p = hand.PositionAt(c.t, plain);
    EXPECT_NEAR(p.x, c.x, 0.2f);
    EXPECT_NEAR(p.y, c.y, 0.2f);
  }
}

// The scale falls from 1 to 0.8 in 0.2 s, then swings to 1.2, 0.8 and 1.2 in steps of 0.2 s. It
// still rests at 1.2 at 1.2 s. The cycle is 1.5 s long, so 1.6 gives the same 0.9 as 0.1.
TEST(GuideDoubleTap, PulsesTwiceThenRests) {
  struct Case {
    double t;
    float scale;
  };
  for (const Case& c : {Case{0, 1}, Case{0.1, 0.9f}, Case{0.2, 0.8f}, Case{0.3, 1.0f}, Case{0.4, 1.2f},
                        Case{0.6, 0.8f}, Case{0.8, 1.2f}, Case{1.2, 1.2f}, Case{1.5, 1}, Case{1.6, 0.9f}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(DoubleClickTween::ScaleAt(c.t), c.scale, 1e-4);
  }
}

// The double-tap hint runs on real time: it keeps pulsing while the battle is paused.
TEST(GuideDoubleTap, KeepsPulsingWhileThePlayIsPaused) {
  engine::Engine engine;
  auto* tap = engine.CreateObject("DoubleTap")->AddComponent<DoubleClickTween>();
  // This frame starts the component before the pause, and its 0.05 s does not count: with it the
  // scale below would be 0.85.
  engine.RunFrames(1, 0.05);
  engine.Time().SetTimeScale(0);
  engine.RunFrames(2, 0.05);  // 0.1 s real since the start
  // On scaled time the tween would stand still at 1.
  EXPECT_NEAR(tap->Scale(), 0.9f, 1e-4);
}

}  // namespace
}  // namespace siege::battle_heroes
