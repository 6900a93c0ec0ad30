/*
 * Drives the guide step machine frame by frame, with a presenter whose focus calls are recorded
 * instead of drawn. A GuideTrigger placed on an object joins the manager's list, the step with its
 * id is asked through a flag in wants whether it may show, and a tap handed to the presenter lets
 * it end. The end of a show is normally stored under the step's key and the trigger leaves the
 * list. Tests run a few frames after a change so that the machine can take it up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuidePresenter.h"
#include "campaign/guide/GuideTrigger.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "engine/Log.h"
#include "engine/Messenger.h"

namespace siege::campaign {
namespace {

constexpr double kStep = 1.0 / 60;

// A step machine over a presenter without drawing; steps want to show while
// their flag in `wants` is set, and note when their show began.
class GuideManagerTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  GuideManagerTest() : InMemoryServices(3) {
    engine::GameObject* root = engine.CreateObject("Home");
    manager = root->AddComponent<GuideManager>();
    engine::GameObject* overlay = engine.CreateObject("Overlay");
    presenter = overlay->AddComponent<GuidePresenter>();
    // Each call adds one entry, so the size of focused tells how many shows were started; a call
    // without a target adds an empty name.
    presenter->onFocus = [this](engine::GameObject* target) {
      focused.push_back(target ? target->Name() : "");
    };
    // The overlay starts switched off, so OverlayShown is true only after a step has switched it
    // on.
    overlay->SetActive(false);
    manager->presenter = presenter;
    manager->Running = true;
  }

  void Add(int id, const char* text = "提示") {
    wants[id] = false;
    // The predicate looks up wants each time it is called, so a test can change the flag long
    // after the step was added.
    manager->AddGuide(std::make_unique<FocusAndTextStep>(
        id, text, [this, id](GuideTrigger&) { return wants[id]; }, nullptr, nullptr, nullptr, 0, true));
  }
  GuideTrigger* Trigger(const std::string& name, int id) {
    GuideTrigger* t = engine.CreateObject(name)->AddComponent<GuideTrigger>();
    t->SetValue(id);
    return t;
  }
  void Frames(int n) { engine.RunFrames(n, kStep); }
  // Reads the store and not the manager, so it proves that the mark was written.
  bool Done(int id) { return store.GetInt(GuideStep::KeyOf(id)) == 1; }
  bool OverlayShown() { return presenter->GetGameObject()->ActiveSelf(); }

  engine::Engine engine;
  GuideManager* manager = nullptr;
  GuidePresenter* presenter = nullptr;
  std::map<int, bool> wants;
  std::vector<std::string> focused;
};

TEST_F(GuideManagerTest, EachFrameTheFirstTriggerWhoseStepWantsToShowIsTheOnlyCandidate) {
  Add(11);
  Add(12);
  Add(13);
  GuideTrigger* shop = Trigger("ShopTab", 11);
  Trigger("DrawBtn", 12);
  Trigger("CloseBtn", 13);
  Frames(2);
  EXPECT_EQ(manager->TriggerCount(), 3);
  EXPECT_TRUE(focused.empty()) << "no step wants to show yet";

  // The earlier trigger wins even though both could show; while it is
  // switched off it holds every later one back.
  wants[12] = wants[13] = true;
  wants[11] = true;
  shop->SetEnabled(false);
  Frames(3);
  EXPECT_TRUE(focused.empty());
  EXPECT_EQ(manager->ShowingGuideStep(), 0);

  shop->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(focused, std::vector<std::string>{"ShopTab"});
  EXPECT_EQ(manager->ShowingGuideStep(), 11);
  EXPECT_EQ(manager->StepOnScreen(), 11);
  EXPECT_TRUE(OverlayShown());
  // 90 frames are 1.5 s, past the step's minimum of one second, so the tap that follows can end it
  // within a few frames.
  Frames(90);
  EXPECT_EQ(focused.size(), 1u) << "the showing step is not started again";
  EXPECT_FALSE(Done(11));

  presenter->OnFocusClick();
  Frames(3);
  EXPECT_TRUE(Done(11)) << "stored the moment the show ends";
  EXPECT_FALSE(shop->Enabled());
  Frames(2);
  EXPECT_EQ(focused, (std::vector<std::string>{"ShopTab", "DrawBtn"})) << "the next in line follows";
  EXPECT_EQ(manager->TriggerCount(), 2) << "the done trigger left the list";
}

// Steps 32 and 33 both follow step 31. The branch popup's fight button
// (step 32) registered its trigger and the popup was closed without a fight:
// if that hidden trigger held the turn, the arena steps would never show.
TEST_F(GuideManagerTest, ATriggerOffScreenDoesNotHoldBackAnotherStepThatCanShow) {
  Add(32);
  Add(33);
  GuideTrigger* fight = Trigger("BranchFightBtn", 32);
  Trigger("ArenaTab", 33);
  Frames(2);
  // The object is made inactive here, while the test above disables the component. An inactive
  // object's trigger is passed over, whereas a disabled one on an active object holds back those
  // after it.
  fight->GetGameObject()->SetActive(false);
  wants[32] = wants[33] = true;
  Frames(3);
  EXPECT_EQ(focused, std::vector<std::string>{"ArenaTab"});
  EXPECT_EQ(manager->ShowingGuideStep(), 33);
  presenter->OnFocusClick();
  // The tap came early in the show, so 70 frames are run to get past the 60 of its first second.
  Frames(70);
  EXPECT_TRUE(Done(33));
  EXPECT_FALSE(Done(32));
  // Back on screen, the fight button's step shows after all.
  fight->GetGameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(focused, (std::vector<std::string>{"ArenaTab", "BranchFightBtn"}));
}

TEST_F(GuideManagerTest, AStepEndsOnTheFirstTapInTheHoleAfterItsFirstSecond) {
  Add(11);
  GuideTrigger* first = Trigger("ShopTab", 11);
  wants[11] = true;
  Frames(3);
  ASSERT_TRUE(OverlayShown());
  // A tap outside the hole counts only as "any tap"; the step waits for the hole.
  presenter->anyClicked = true;
  // Two seconds rule out the minimum time as the reason the step is still up: only the tap in the
  // hole is lacking.
  Frames(120);
  EXPECT_TRUE(OverlayShown());
  presenter->OnFocusClick();
  Frames(3);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Done(11));
  EXPECT_EQ(manager->ShowingGuideStep(), 11) << "stays after the step ended";
  EXPECT_EQ(manager->StepOnScreen(), 0) << "but nothing is on screen any more";

  // Again from the start: a tap in the hole within the first second counts,
  // yet the step lasts that second.
  manager->ResetGuide(11);
  EXPECT_EQ(manager->ShowingGuideStep(), 0);
  EXPECT_FALSE(Done(11));
  // The end of a show disables its trigger, and ResetGuide is given only the step's id, so a new
  // object brings a fresh trigger for the second show.
  engine.Destroy(first->GetGameObject());
  Trigger("Again", 11);
  Frames(3);
  ASSERT_TRUE(OverlayShown());
  presenter->OnFocusClick();
  // At most 33 frames of the show have run here, about 0.55 s. The 40 after that bring it past 60,
  // and the early tap then ends it without another.
  Frames(30);
  EXPECT_TRUE(OverlayShown()) << "the first second is not over";
  Frames(40);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Done(11));
}

TEST_F(GuideManagerTest, TheBattleMarksStepTenItselfSoItsShowStoresNothing) {
  Add(10);
  GuideTrigger* start = Trigger("StartBtn", 10);
  wants[10] = true;
  Frames(3);
  presenter->OnFocusClick();
  Frames(80);
  // Step 10 ends like the others and disables its trigger, but no mark is written, so the store
  // cannot be used to tell that its show is over.
  EXPECT_FALSE(Done(10));
  EXPECT_FALSE(start->Enabled());
  focused.clear();
  Frames(30);
  EXPECT_TRUE(focused.empty()) << "its trigger stays disabled, so it does not show again";
}

TEST_F(GuideManagerTest, UnknownIdsAreLoggedTriggersDroppedAndCountAsNotShown) {
  engine::LogCapture log;
  Add(11);
  Trigger("Nameless", GuideIds::kNone);
  Trigger("Later", 99);
  Frames(2);
  EXPECT_EQ(manager->TriggerCount(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到id对应的引导:99"));
  // kNone is the smallest int, so a trigger left without an id appears in the log as -2147483648.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到id对应的引导:-2147483648"));

  log.Clear();
  // The mark is put straight into the store to show that it is not enough: without a step 19 in
  // the manager, HasShown logs an error and answers false.
  store.SetInt("GuideStep_19", 1);
  EXPECT_FALSE(manager->HasShown(19)) << "no step 19 in this scene: treated as not shown";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到id对应的引导:19"));
  store.DeleteKey("GuideStep_19");
  manager->SetShown(19, true);
  EXPECT_EQ(store.GetInt("GuideStep_19"), 1) << "the mark waits for the step";
  manager->SetShown(11, true);
  EXPECT_TRUE(manager->HasShown(11));
  manager->SetShown(11, false);
  EXPECT_FALSE(manager->HasShown(11));
}

TEST_F(GuideManagerTest, FinishedStepsAreReadBackInTheNextHomeScene) {
  Add(11);
  Trigger("ShopTab", 11);
  wants[11] = true;
  Frames(3);
  presenter->OnFocusClick();
  Frames(80);
  ASSERT_TRUE(Done(11));

  // A new home scene: a new machine over the same store.
  engine.Destroy(manager->GetGameObject());
  Frames(1);
  GuideManager* next = engine.CreateObject("Home2")->AddComponent<GuideManager>();
  EXPECT_EQ(GuideManager::Instance(), next);
  next->presenter = presenter;
  next->Running = true;
  // This predicate always agrees to show, so only the mark read back from the store can keep the
  // step off the screen.
  next->AddGuide(std::make_unique<FocusAndTextStep>(
      11, "t", [](GuideTrigger&) { return true; }, nullptr, nullptr, nullptr, 0, true));
  focused.clear();
  Trigger("ShopTab", 11);
  Frames(3);
  EXPECT_TRUE(focused.empty());
  EXPECT_EQ(next->TriggerCount(), 0);
  EXPECT_TRUE(next->HasShown(11));
}

TEST_F(GuideManagerTest, EventTriggerAddsItsTriggerWhenTheStepBeforeAnnouncesItsEnd) {
  Add(12);
  wants[12] = true;
  engine::GameObject* button = engine.CreateObject("DrawBtn");
  auto* later = button->AddComponent<EventGuideTrigger>();
  later->afterGuideId = 11;
  later->triggerGuideId = 12;
  Frames(2);
  EXPECT_EQ(button->GetComponent<GuideTrigger>(), nullptr);
  // No step 11 exists in this test: the announcement of its id alone makes the component add a
  // GuideTrigger for step 12 to the button.
  manager->NotifyGuideFinished(11);
  Frames(3);
  ASSERT_NE(button->GetComponent<GuideTrigger>(), nullptr);
  EXPECT_EQ(button->GetComponent<GuideTrigger>()->guideString, "抽奖");
  EXPECT_EQ(focused, std::vector<std::string>{"DrawBtn"});
}

}  // namespace
}  // namespace siege::campaign
