/*
 * Runs the older tutorial guide in a headless engine and checks which step object shows, which
 * step flags are stored and which event names are sent. Build sets up a hidden panel holding the
 * Guide and a root holding the GuideManger; a test then stores flags, asks for a step with
 * isCheckGuide, runs a few frames and reads the outcome. Flags live in the fixture's in-memory
 * store, while events and the two-UI flag reach the fixture through static hooks. These hooks
 * outlast a single test, so the fixture both installs and clears them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "campaign/guide/Guide.h"
#include "campaign/guide/GuideManger.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "engine/RectTransform.h"

namespace siege::campaign {
namespace {

constexpr double kStep = 1.0 / 60;

// The older guide's controller and overlay with a button for steps 1 to 9,
// its test events recorded.
class OlderGuideTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  OlderGuideTest() : InMemoryServices(5) {
    // The lambdas capture this and write to members, which is sound because the constructor body
    // runs after those members exist.
    GuideManger::EventSink() = [this](const std::string& e) { events.push_back(e); };
    Guide::OpenTwoUiHook() = [this](bool open) { openTwoUi = open; };
  }
  // Clears both hooks while events and openTwoUi are still alive; a hook left behind would point
  // into a destroyed fixture when the next test runs.
  ~OlderGuideTest() override {
    GuideManger::EventSink() = nullptr;
    Guide::OpenTwoUiHook() = nullptr;
  }
  void Build() {
    engine::GameObject* root = engine.CreateObject("GuideManger");
    engine::GameObject* panel = engine.CreateObject("pannel_guide");
    guide = panel->AddComponent<Guide>();
    guide->btn_shengtou = engine.CreateObject("btn_shengtou");
    guide->btn_shengtou->AddComponent<engine::RectTransform>();
    // Steps -1 and 0 get a step object too, but no entry in GuideData_List, so a test that asks
    // for one of them has to add the entry itself.
    for (int step = -1; step <= 9; ++step) {
      engine::GameObject* o = engine.CreateObject("guide_" + std::to_string(step));
      o->SetActive(false);
      guide->steps[step] = o;
    }
    panel->SetActive(false);
    controller = root->AddComponent<GuideManger>();
    controller->pannel_guide = panel;
    // Entries go in by step number from 1, so step n sits at index n - 1. Each starts with isClick
    // false; a true value seen after Build was therefore put there by the controller from a stored
    // flag.
    for (int step = 1; step <= 9; ++step) {
      engine::GameObject* button = engine.CreateObject("Button" + std::to_string(step));
      // Every button gets its own x, for example 200 for step 2 and 300 for step 3, so a check on
      // the hole's centre can tell which button was targeted.
      button->AddComponent<engine::RectTransform>()->Place({0, 1}, {100.0f * step, -300}, {200, 100});
      controller->GuideData_List.push_back({step, "", button, false});
    }
    Frames(1);
  }
  void Frames(int n) { engine.RunFrames(n, kStep); }
  bool PanelShown() { return controller->PanelShown(); }
  // The step whose object shows, or nullopt.
  std::optional<int> StepShown() {
    // Reads each object's own active flag, so the result says nothing about the panel; tests check
    // PanelShown separately.
    for (auto& [step, object] : guide->steps)
      if (object->ActiveSelf()) return step;
    return std::nullopt;
  }
  // Returns a built scene to its start between table cases without building a new one. Flags are
  // set to 0 rather than removed, and openTwoUi keeps its last value, so a test that reads it
  // can't rely on this method.
  void Reset() {
    for (int n = GuideManger::kFirstKey; n <= GuideManger::kLastKey; ++n) GuideManger::SetStepFlag(n, 0);
    controller->pannel_guide->SetActive(false);
    for (auto& [step, object] : guide->steps) object->SetActive(false);
    events.clear();
  }

  // The services are a base class, so they are constructed before this engine and destroyed after
  // it.
  engine::Engine engine;
  GuideManger* controller = nullptr;
  Guide* guide = nullptr;
  std::vector<std::string> events;
  // Stays nullopt until the hook is first called, which keeps "never called" apart from "called
  // with false".
  std::optional<bool> openTwoUi;
};

TEST_F(OlderGuideTest, TheControllerMakesEveryMissingStepFlagAndKeepsTheOthers) {
  // Stored before Build, so that the controller finds one flag present among the missing ones and
  // has something it must not overwrite.
  store.SetInt(GuideManger::KeyOf(4), 1);
  Build();
  for (int n = GuideManger::kFirstKey; n <= GuideManger::kLastKey; ++n)
    ASSERT_TRUE(store.HasKey(GuideManger::KeyOf(n))) << n;
  EXPECT_FALSE(store.HasKey(GuideManger::KeyOf(100)));
  // The fallback of -1 differs from the expected 0, so a missing key can't pass for a stored zero.
  EXPECT_EQ(store.GetInt(GuideManger::KeyOf(-10), -1), 0);
  EXPECT_EQ(store.GetInt(GuideManger::KeyOf(4), 0), 1);
  EXPECT_TRUE(controller->GuideData_List[3].isClick) << "the fourth entry reads step 4's flag";
  EXPECT_FALSE(controller->GuideData_List[0].isClick);
}

TEST_F(OlderGuideTest, AStepShowsOnlyWhenItIsNotDoneThePanelIsHiddenAndTheOneBeforeIsDone) {
  Build();
  // One request: the step asked for, the flags set beforehand, whether the panel is already open,
  // then the step object and events expected.
  struct Case {
    const char* name;
    int ask;
    std::vector<int> done;
    bool panelOpen;
    std::optional<int> shown;
    std::vector<std::string> events;
  };
  // The events show how far a request got. Asking for step 3 after step 2 sends guide5_enter
  // although nothing shows, while a request refused earlier, such as step 4 without step 3, sends
  // nothing. Step 9 shows without an event because the event table has no name for it.
  const std::vector<Case> cases = {
      {"the shop's step 7 never shows", 7, {6}, false, std::nullopt, {}},
      {"steps 5 and 6 neither", 5, {4}, false, std::nullopt, {}},
      {"the debug step 9 shows whatever step 8 holds", 9, {}, false, 9, {}},
      {"step 4 waits for step 3", 4, {}, false, std::nullopt, {}},
      {"step 2 follows step 1", 2, {1}, false, 2, {"guide3_enter"}},
      {"a step done does not show again", 2, {1, 2}, false, std::nullopt, {}},
      {"nor while the panel is open", 2, {1}, true, std::nullopt, {}},
      {"step 3 finds no two positions on this screen", 3, {2}, false, std::nullopt, {"guide5_enter"}},
      {"step 8 comes without step 7", 8, {}, false, 8, {"guide_jinjie_enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (int d : c.done) GuideManger::SetStepFlag(d, 1);
    // Has to follow Reset, which hides the panel.
    controller->pannel_guide->SetActive(c.panelOpen);
    controller->isCheckGuide(c.ask);
    Frames(2);
    EXPECT_EQ(StepShown(), c.shown);
    // A panel opened by the case stays open even when the request is refused, hence the two ways
    // to expect true.
    EXPECT_EQ(PanelShown(), c.panelOpen || c.shown.has_value());
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(OlderGuideTest, ContinueAndSkipStoreTheStepHideThePanelAndSayWhichWasPressed) {
  Build();
  // Step 2 is refused unless step 1 is done, so that flag is set by hand.
  GuideManger::SetStepFlag(1, 1);
  controller->isCheckGuide(2);
  Frames(2);
  ASSERT_EQ(StepShown(), 2);
  EXPECT_EQ(openTwoUi, true);
  EXPECT_EQ(store.GetInt(Guide::DataGuideIndexKey, -1), -1) << "only steps 0 and 1 store it";
  // The continue button sits over the step's button.
  const engine::RectF hole = guide->btn_shengtou->GetComponent<engine::RectTransform>()->CanvasBounds();
  // Compares centres only, since the hole and the button may differ in size.
  EXPECT_EQ(hole.Center(), controller->GetBtnTarget(2)->CanvasBounds().Center());
  EXPECT_GT(guide->current, guide->diameter) << "the hole opens from the whole screen";
  // 120 frames of 1/60 s give the hole two seconds to shrink to within half a unit of its final
  // diameter.
  Frames(120);
  EXPECT_NEAR(guide->current, guide->diameter, 0.5f) << "and closes onto the button";
  guide->OnContinue();
  EXPECT_EQ(GuideManger::StepFlag(2), 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(StepShown(), std::nullopt);
  EXPECT_EQ(openTwoUi, true) << "continue leaves the frame's flag set";

  controller->isCheckGuide(3);  // never shows: step 4 is asked for next
  // Step 3 never shows here, so it can't be finished through Guide; its flag must be set by hand
  // or step 4 would be refused.
  GuideManger::SetStepFlag(3, 1);
  controller->isCheckGuide(4);
  Frames(2);
  ASSERT_EQ(StepShown(), 4);
  guide->OnSkip();
  EXPECT_EQ(GuideManger::StepFlag(4), 1);
  EXPECT_FALSE(PanelShown());
  // Skip clears the two-UI flag, unlike continue, which left it true above.
  EXPECT_EQ(openTwoUi, false);
  // Event numbers are not step numbers: step 2 sends guide3 names, step 3 sends guide5 and step 4
  // sends guide4. The refused step 3 still leaves its enter event in the list.
  EXPECT_EQ(events, (std::vector<std::string>{"guide3_enter", "guide3_continue", "guide5_enter",
                                              "guide4_enter", "guide4_skip"}));
}

TEST_F(OlderGuideTest, TheEventTableNamesStepsOneToEightAndThreePlainOnes) {
  struct Case {
    int step;
    const char* action;
    std::optional<std::string> event;
  };
  // Steps 1 to 8 join a fixed name and the action, so step 5 with "continue" gives
  // guide11_continue. Steps 102, 104 and 108 ignore the action, and other steps such as 9, 0 and
  // -1 give nullopt, so no event is sent for them.
  for (const Case& c : std::vector<Case>{{1, "enter", "guide1_enter"},
                                         {2, "skip", "guide3_skip"},
                                         {5, "continue", "guide11_continue"},
                                         {6, "enter", "guide14_enter"},
                                         {7, "enter", "guide15_enter"},
                                         {8, "skip", "guide_jinjie_skip"},
                                         {102, "enter", "guide2"},
                                         {104, "enter", "guide4"},
                                         {108, "continue", "guide8"},
                                         {9, "enter", std::nullopt},
                                         {0, "enter", std::nullopt},
                                         {-1, "enter", std::nullopt}})
    EXPECT_EQ(GuideManger::EventName(c.step, c.action), c.event) << c.step << " " << c.action;
}

TEST_F(OlderGuideTest, WithoutAControllerABareOneShowsNothingAndMakesNoFlags) {
  // Build is not called, so there is no controller in the scene and GetInstance has to supply one
  // itself.
  GuideManger* bare = GuideManger::GetInstance();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(GuideManger::GetInstance(), bare) << "kept";
  // Step 9 is the request that needs no earlier step done, so a missing flag can't be what stops
  // it here.
  bare->isCheckGuide(9);
  Frames(2);
  EXPECT_FALSE(store.HasKey(GuideManger::KeyOf(0)));
  EXPECT_EQ(bare->at_guide_index, 0);
}

TEST_F(OlderGuideTest, TheOpeningStepFadesItsPictureOnTheRealClockThenShowsItsPanel) {
  Build();
  engine::GameObject* button = engine.CreateObject("Start");
  button->AddComponent<engine::RectTransform>();
  // Build adds entries for steps 1 to 9 only, so the opening step needs its own entry and button.
  controller->GuideData_List.push_back({-1, "", button, false});
  controller->action_Game = engine.CreateObject("action_Game");
  controller->action_Game->SetActive(false);
  engine.Time().SetTimeScale(0);  // paused game time does not hold it
  controller->isCheckGuide(-1);
  // 60 frames are one second, when the picture must still be up. The next 200 bring the total to
  // about 4.3 s, by which time the picture must be gone and the panel shown.
  Frames(60);
  EXPECT_TRUE(controller->action_Game->ActiveSelf());
  EXPECT_FALSE(PanelShown());
  Frames(200);
  EXPECT_FALSE(controller->action_Game->ActiveSelf());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(StepShown(), -1);
  EXPECT_TRUE(events.empty()) << "step -1 has no event";
}

}  // namespace
}  // namespace siege::campaign
