/*
 * Drives a review panel through showing, cancelling, store rating and written feedback, and checks
 * both what is on screen and which events reach a recording sink. The fixture builds the panel,
 * its text view, mask and toast in a small engine world and leaves the whole tree inactive. Two
 * clocks matter: the daily and hourly limits follow the fixture's wall clock, while the hint text
 * and the closing toast move only when engine frames are run.
 */
#include "hub/analytics/ReviewPrompt.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "hub/RecordingAnalytics.h"
#include "hub/analytics/AnalyticsFixture.h"

namespace siege::hub {
namespace {

using Items = std::vector<std::string>;
constexpr int64_t kHour = 3600 * 1000;

// The panel with its parts, dormant (inactive) as the home screen holds it.
class ReviewPromptTest : public testing::AnalyticsFixture {
 protected:
  ReviewPromptTest() {
    QXHub::Init({sink});
    // Built as a template, so every part is wired before the parts wake.
    engine::GameObject* root = world.Instantiate([this](engine::GameObject* parent) {
      engine::GameObject* root = engine::GameObject::Create("ReviewPanel", parent);
      engine::GameObject* viewObject = engine::GameObject::Create("WriteReview", root);
      view = viewObject->AddComponent<WriteReviewView>();
      view->limit = 4;
      view->inputField = viewObject->AddComponent<engine::InputField>();
      hint = engine::GameObject::Create("Hint", viewObject)->AddComponent<engine::Text>();
      // This is the hint's own colour; the view has to bring it back once the text fits the limit
      // again.
      hint->color = engine::Color(1, 2, 3);
      view->textLimitHint = hint;
      view->commitButton = engine::GameObject::Create("Commit", viewObject)->AddComponent<engine::Button>();
      mask = engine::GameObject::Create("Mask", root);
      toast = engine::GameObject::Create("Toast", root);
      panel = root->AddComponent<LegacyReviewPromote>();
      panel->writeReviewView = view;
      panel->maskBg = mask;
      panel->toastAfterCommitReview = toast;
      panel->toastText = toast->AddComponent<engine::Text>();
      panel->uploader = std::make_shared<SensorsDataReviewUploader>();
      // Joins the two halves: a commit in the view reaches the panel as CommitReview with the
      // typed text.
      view->onConfirm = [this](const std::string& text) { panel->CommitReview(text); };
      return root;
    });
    // One frame runs with the tree still active; only then is the root switched off, which gives
    // the dormant start the tests rely on.
    world.RunFrames(1);
    root->SetActive(false);
  }

  // Gives each event as its id, a space and its first info entry, then empties the sink, so the
  // next call sees only newer events. An event without info keeps the trailing space, as in
  // "rate_cancel ".
  Items Events() {
    Items out;
    for (const auto& e : sink->events)
      out.push_back(e.eventId + " " + (e.info->empty() ? "" : e.info->front()));
    sink->events.clear();
    return out;
  }

  std::shared_ptr<RecordingAnalytics> sink = std::make_shared<RecordingAnalytics>();
  engine::Engine world;
  LegacyReviewPromote* panel = nullptr;
  WriteReviewView* view = nullptr;
  engine::Text* hint = nullptr;
  engine::GameObject* mask = nullptr;
  engine::GameObject* toast = nullptr;
};

TEST_F(ReviewPromptTest, NoTriggerAsksForAReview) {
  using T = ReviewTriigerManager::TriigerType;
  for (T t : {T::通关, T::连续胜利, T::第一次橙色武将, T::解锁四个武将, T::解锁七个武将})
    EXPECT_FALSE(ReviewTriigerManager::是否需要评论(t)) << ReviewTriigerManager::Name(t);
}

TEST_F(ReviewPromptTest, AtMostTwiceADayAndQuietFiveHoursAfterACancel) {
  EXPECT_TRUE(panel->TryShow("通关"));
  EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
  // A show counts even while the panel is already open, so these two calls use up the day and the
  // third is refused without an event.
  EXPECT_TRUE(panel->TryShow("通关"));
  EXPECT_FALSE(panel->TryShow("通关")) << "a third time today";
  EXPECT_EQ(Events(), (Items{"rate_show rate_position:通关", "rate_show rate_position:通关"}));

  clock.AdvanceMillis(24 * kHour);  // the next day
  ASSERT_TRUE(panel->TryShow("连续胜利"));
  panel->Close();
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Events(), (Items{"rate_show rate_position:连续胜利", "rate_choice choosen:取消"}));
  // One second short of five hours is still refused; the next second makes it exactly five hours,
  // which is allowed, so the bound is inclusive.
  clock.AdvanceMillis(5 * kHour - 1000);
  EXPECT_FALSE(panel->TryShow("x"));
  clock.AdvanceMillis(1000);
  EXPECT_TRUE(panel->TryShow("x"));

  panel->OpenStoreReview();
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
  // Two days clear both the daily count and the quiet hours, so only the store rating can be what
  // refuses here.
  clock.AdvanceMillis(48 * kHour);
  EXPECT_FALSE(panel->TryShow("x")) << "rated: never again";
  EXPECT_EQ(Events(), (Items{"rate_show rate_position:x", "rate_choice choosen:五星"}));
}

TEST_F(ReviewPromptTest, AWrittenReviewIsSentThenThePanelThanksAndGoes) {
  clock.AdvanceMillis(3 * 24 * kHour);  // three days after the panel was made
  ASSERT_TRUE(panel->TryShow("x"));
  panel->WriteReview();
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  // The limit counts characters, not bytes: this text is 13 bytes in UTF-8 but shows as 5.
  view->inputField->SetText("太难了吧!");  // five characters, limit 4
  world.RunFrames(1);
  EXPECT_EQ(hint->text, "5/4");
  EXPECT_EQ(hint->color, view->textHintOverLimitColor);
  EXPECT_FALSE(view->commitButton->interactable);
  view->inputField->SetText("太难了");
  world.RunFrames(1);
  EXPECT_EQ(hint->text, "3/4");
  EXPECT_EQ(hint->color, engine::Color(1, 2, 3));
  ASSERT_TRUE(view->commitButton->interactable);
  // Drops the events of showing and opening, so that the "rate" event is the only one left to look
  // at.
  sink->events.clear();
  view->Commit();

  ASSERT_EQ(sink->events.size(), 1u);
  EXPECT_EQ(sink->events[0].eventId, "rate");
  EXPECT_EQ(*sink->events[0].info, (Items{"login_day:3", "rate_details:太难了"}));
  EXPECT_EQ(Recordings::UserReviewContent(), "太难了");
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_TRUE(toast->ActiveSelf());
  EXPECT_EQ(panel->toastText->text, "感谢反馈~");
  world.RunFrames(100);  // 2 s of game time
  EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
  // 100 frames made 2 s, so a frame is 0.02 s and these bring the total to 2.6 s: the thanks stay
  // up past 2 s and are gone by then.
  world.RunFrames(30);
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());

  // The panel was shown only once today, so the daily count of two cannot be the cause.
  EXPECT_FALSE(panel->TryShow("x")) << "a review was written today";
  clock.AdvanceMillis(24 * kHour);
  EXPECT_TRUE(panel->TryShow("x"));
  // Together with the day above this is exactly 365 days after the review; comparing only the day
  // within the year would take it for the same day.
  clock.AdvanceMillis(365 * 24 * kHour - 24 * kHour);  // the same day a year on is another day
  EXPECT_TRUE(panel->TryShow("x"));
}

TEST_F(ReviewPromptTest, ClosingTheComplaintViewIsReported) {
  panel->WriteReview();
  sink->events.clear();
  view->Close();
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Events(), Items{"rate_cancel "});
}

}  // namespace
}  // namespace siege::hub
