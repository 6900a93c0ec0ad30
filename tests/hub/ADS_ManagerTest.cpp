/*
 * Follows a rewarded ad request from ADS_Manager to the caller's callback and checks what happens
 * to sound, overlay and game time on the way. The host callbacks, the fake provider, the ad report
 * and the analytics append to the one list `steps`, so a single comparison shows the order across
 * them. A test starts the hub, loads the slot where it needs an ad, makes the request, then raises
 * the provider's events on AdEventDefine and moves time with world->Frame.
 */
#include "hub/ads/ADS_Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Messenger.h"
#include "hub/AdsFixture.h"
#include "hub/IAnalytics.h"
#include "hub/ads/AdEventDefine.h"

namespace siege::hub {
namespace {

using testing::AdsFixture;
using testing::FakeNativeAds;
using E = AdEventDefine;

// Analytics that writes into the shared list of steps.
class StepAnalytics : public IAnalytics {
 public:
  explicit StepAnalytics(std::vector<std::string>& steps) : steps_(steps) {}
  void CustomEvent(const std::string& id, const Info& info) override {
    // Only the first info entry is kept, so an event prints as "event total_number_ads_start
    // card:start"; with null or empty info the id stands alone.
    steps_.push_back("event " + id + (info && !info->empty() ? " " + info->front() : ""));
  }

 private:
  std::vector<std::string>& steps_;
};

class ADS_ManagerTest : public AdsFixture {
 public:
  // Every host call and the time scale it found, in one list with the
  // provider's calls and the analytics events.
  void Install() {
    AdsManagerHost host;
    host.showAdLoading = [this] { Step("overlay on"); };
    host.hideAdLoading = [this] { Step("overlay off"); };
    host.showTip = [this](const std::string& text, float s) { Step("tip " + text + " " + std::to_string(int(s))); };
    host.volume = [this] { return volume; };
    host.setVolume = [this](float v) {
      volume = v;
      Step("volume " + std::to_string(int(v * 10)));
    };
    host.countWatchedAd = [this] { Step("count"); };
    ADS_Manager::Install(std::move(host));
  }
  void Step(const std::string& s) {
    // The suffix is the time scale in tenths at the moment of the call: @10 is normal speed, @5
    // half speed and @0 frozen. Provider, report and analytics entries bypass this method and
    // carry no suffix.
    steps.push_back(s + " @" + std::to_string(int(world->Time().TimeScale() * 10)));
  }
  FakeNativeAds& StartWithAnalytics() {
    QXHub::ResetForTests();
    QXHub::Init({std::make_shared<StepAnalytics>(steps)});
    auto& ads = Start();
    // Start makes a new report object each time, so the shared list can be attached only after it.
    report->log = &steps;
    Install();
    return ads;
  }
  void LoadSlot() {
    // The fake provider stays silent after LoadAd, so the Loaded event is raised here by hand. The
    // list is then cleared, which leaves a test only the steps of its own request.
    QXAds::GetRewardAd(0)->LoadAd();
    E::RaiseRewardedVideoLoadedEvent("R0");
    steps.clear();
  }
  // The view as the mediator reports it, after seconds of unscaled time.
  void View(double seconds, bool reward) {
    E::RaiseRewardedVideoShownEvent("R0", "card");
    world->Frame(seconds);
    if (reward) E::RaiseRewardedVideoGotRewardEvent("R0", "card");
    E::RaiseRewardedVideoClosedEvent("R0", "card");
  }
  float volume = 0.8f;
};

TEST_F(ADS_ManagerTest, ARequestRunsItsStepsInOrderAndFreezesLast) {
  StartWithAnalytics();
  LoadSlot();
  int logLine = 0;
  // The sink notes how many steps were written when the play line is logged. Without that line
  // logLine stays 0 and the check fails. The sink captures locals, so it is removed before they go
  // out of scope.
  int sink = engine::Log::AddSink([&](const engine::LogRecord& r) {
    if (r.text == "播放广告==card") logLine = static_cast<int>(steps.size());
  });
  EXPECT_TRUE(ADS_Manager::UI_ShowRewardedVideo("card", {}));
  engine::Log::RemoveSink(sink);
  // The host steps carry @10, so they ran before the freeze; the scale is 0 only once the request
  // has got past them.
  EXPECT_EQ(steps, (std::vector<std::string>{"report Click TouTiao R0 true", "overlay on @10", "volume 0 @10",
                                             "ShowRewardAd R0 card", "LoadRewardAd R0",
                                             "event total_number_ads_start card:start"}));
  EXPECT_EQ(logLine, 6);  // after the start event
  EXPECT_EQ(world->Time().TimeScale(), 0);
}

TEST_F(ADS_ManagerTest, ACompletionRestoresSoundOverlayAndTimeBeforeTheCallerHearsOfIt) {
  struct Case {
    double seconds;
    bool reward;
    bool ok;
  };
  // 21 seconds with a reward event must end in true, 5 seconds closed without one in false; the
  // restoring steps are the same in both.
  for (Case c : {Case{21, true, true}, Case{5, false, false}}) {
    StartWithAnalytics();
    report->log = nullptr;
    LoadSlot();
    world->Time().SetTimeScale(0.5f);  // e.g. a slowed battle: it comes back as it was
    std::vector<std::string> got;
    ASSERT_TRUE(ADS_Manager::UI_ShowRewardedVideo("card", [&](bool ok, const std::string& id, const std::string& x) {
      Step(std::string("callback ") + (ok ? "true " : "false ") + id + " " + x);
    }));
    steps.clear();
    View(c.seconds, c.reward);
    const std::string result = c.ok ? "true" : "false";
    // Guards the begin() + 4 below. Sound and overlay come back at @0, while the game is still
    // frozen; the scale of 0.5 is back before the count and the callback, hence their @5.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 4),
              (std::vector<std::string>{"volume 8 @0", "overlay off @0", "count @5", "callback " + result + " R0 card @5"}))
        << c.seconds;
    // The bus handlers only close the overlay again.
    for (size_t i = 4; i < steps.size(); ++i) EXPECT_EQ(steps[i], "overlay off @5") << c.seconds;
    EXPECT_EQ(store.GetInt("look_ads_number", 0), 0);  // counting is the host's
    EXPECT_EQ(ADS_Manager::PendingCount(), 0);
  }
}

TEST_F(ADS_ManagerTest, RefusalsTouchNothingAndNeverCallBack) {
  StartWithAnalytics();
  bool called = false;
  const size_t before = steps.size();
  EXPECT_FALSE(ADS_Manager::UI_ShowRewardedVideo("", [&](bool, const std::string&, const std::string&) { called = true; }));
  EXPECT_EQ(steps.size(), before);
  // No rewarded slot configured: the tip, and nothing else.
  QXHub::ResetAdsForTests();
  QXHubSettings none = testing::RewardSettings();
  none.AndroidAdSlots->RewardVideoAdIds.clear();
  // This provider is given no list and logs to its own, so its calls do not appear in `steps`.
  QXHub::Init(none, {}, std::make_shared<testing::FakeNativeAds>(), {});
  Install();
  steps.clear();
  EXPECT_FALSE(ADS_Manager::UI_ShowRewardedVideo("card", [&](bool, const std::string&, const std::string&) { called = true; }));
  EXPECT_EQ(steps, (std::vector<std::string>{"tip 广告尚未加载，请稍后重试 1 @10"}));
  EXPECT_EQ(world->Time().TimeScale(), 1);
  EXPECT_EQ(volume, 0.8f);
  EXPECT_FALSE(called);
}

// The fault of the shared completion: a second request must not leave the
// first waiting forever, nor bring back "volume 0" or a frozen game.
TEST_F(ADS_ManagerTest, OverlappingRequestsEndBothAndRestoreWhatTheFirstFound) {
  StartWithAnalytics();
  LoadSlot();
  std::vector<std::string> calls;
  auto cb = [&](const char* who) {
    return [&calls, who](bool ok, const std::string&, const std::string& extra) {
      calls.push_back(std::string(who) + (ok ? " true " : " false ") + extra);
    };
  };
  ASSERT_TRUE(ADS_Manager::UI_ShowRewardedVideo("first", cb("first")));
  ASSERT_TRUE(ADS_Manager::UI_ShowRewardedVideo("second", cb("second")));
  // The second request ends the first at once, with false and the first's own extra.
  EXPECT_EQ(calls, (std::vector<std::string>{"first false first"}));
  EXPECT_EQ(world->Time().TimeScale(), 0);  // the second still runs
  E::RaiseRewardedVideoLoadedEvent("R0");
  E::RaiseRewardedVideoShownEvent("R0", "second");
  world->Frame(20);
  E::RaiseRewardedVideoGotRewardEvent("R0", "second");
  EXPECT_EQ(calls, (std::vector<std::string>{"first false first", "second true second"}));
  // These are the values from before the first request, not the muted and frozen state that the
  // first had set up.
  EXPECT_EQ(volume, 0.8f);
  EXPECT_EQ(world->Time().TimeScale(), 1);
}

TEST_F(ADS_ManagerTest, AnInterceptorGrantsAtOnceWithoutFreezing) {
  StartWithAnalytics();
  struct Skip : ShowAdInterceptor {
    bool SkipAd(const std::string& position) override { return position == "free"; }
  } skip;
  ADS_Manager::RegisterInterceptor(&skip);
  std::string got;
  EXPECT_TRUE(ADS_Manager::UI_ShowRewardedVideo("free", [&](bool ok, const std::string& id, const std::string& x) {
    got = std::string(ok ? "true" : "false") + "|" + id + "|" + x;
  }));
  // The empty middle field is the ad id: no ad took part, and the position comes back as the
  // extra.
  EXPECT_EQ(got, "true||free");
  EXPECT_EQ(world->Time().TimeScale(), 1);
  // The manager was handed the address of a local, so it must be taken back before `skip` is gone.
  ADS_Manager::UnregisterInterceptor(&skip);
}

// A provider that answers inside the show call must not leave the game frozen.
TEST_F(ADS_ManagerTest, AnAnswerInTheSameCallLeavesTheGameRunning) {
  auto& ads = StartWithAnalytics();
  LoadSlot();
  // The failure is raised while ShowRewardAd is still running, so the completion is over before
  // the request reaches its last step, the freeze. Freezing after that would leave the scale at 0
  // with no event left to bring it back.
  ads.onShow = [](const std::string& id, const std::string& extra) {
    E::RaiseRewardedVideoFailedToPlayEvent(id, "no fill", extra);
  };
  bool ended = false;
  ASSERT_TRUE(ADS_Manager::UI_ShowRewardedVideo("card", [&](bool, const std::string&, const std::string&) { ended = true; }));
  EXPECT_TRUE(ended);
  EXPECT_EQ(world->Time().TimeScale(), 1);
  EXPECT_EQ(volume, 0.8f);
}

TEST_F(ADS_ManagerTest, TheRewardedRoadTellsThePlayerHowItEnded) {
  struct Case {
    const char* name;
    std::function<void(ADS_ManagerTest&)> end;
    RewardedOutcome outcome;
    const char* tip;  // nullptr: none
  };
  // The last case raises no event at all: 61 * 60 frames of 1/60 second are 61 seconds, after
  // which the request must have given up.
  const Case cases[] = {
      {"watched", [](ADS_ManagerTest& t) { t.View(20, true); }, RewardedOutcome::Watched, nullptr},
      {"closed early", [](ADS_ManagerTest& t) { t.View(8, false); }, RewardedOutcome::NotWatched,
       ADS_Manager::kClosedEarlyTip},
      {"never answered", [](ADS_ManagerTest& t) { t.Frames(61 * 60); }, RewardedOutcome::Failed,
       ADS_Manager::kNoAdTip},
  };
  for (const Case& c : cases) {
    QXHub::ResetAdsForTests();
    StartWithAnalytics();
    LoadSlot();
    std::vector<RewardedOutcome> got;
    ASSERT_TRUE(ADS_Manager::RequestRewardedAd("card", [&](RewardedOutcome o) { got.push_back(o); }));
    steps.clear();
    c.end(*this);
    EXPECT_EQ(got, std::vector<RewardedOutcome>{c.outcome}) << c.name;
    const bool tipped = std::any_of(steps.begin(), steps.end(),
                                    [](const std::string& s) { return s.rfind("tip ", 0) == 0; });
    EXPECT_EQ(tipped, c.tip != nullptr) << c.name;
    if (c.tip) {
      EXPECT_NE(std::find(steps.begin(), steps.end(), std::string("tip ") + c.tip + " 1 @10"), steps.end()) << c.name;
    }
    EXPECT_EQ(world->Time().TimeScale(), 1) << c.name;
  }
}

TEST_F(ADS_ManagerTest, ACompletionWithoutExtraOnlyBringsTimeBack) {
  StartWithAnalytics();
  LoadSlot();
  ASSERT_TRUE(ADS_Manager::UI_ShowRewardedVideo("card", {}));
  steps.clear();
  E::RaiseRewardedVideoShownEvent("R0", "card");
  world->Frame(20);
  // The reward comes with an empty extra in place of "card". Time must still restart, but the host
  // is not asked to count the view.
  E::RaiseRewardedVideoGotRewardEvent("R0", "");
  EXPECT_EQ(world->Time().TimeScale(), 1);
  EXPECT_TRUE(std::none_of(steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("count", 0) == 0; }));
}

TEST_F(ADS_ManagerTest, TheCardIdMessageIsBroadcastWhenTheViewEnds) {
  StartWithAnalytics();
  LoadSlot();
  int heard = 0;
  auto sub = world->Messages().AddListener("card", [&] { ++heard; });
  ASSERT_TRUE(ADS_Manager::UI_ShowRewardedVideo("card", {}));
  // Raises both a reward and a close event, yet the message must go out once.
  View(20, true);
  EXPECT_EQ(heard, 1);
}

TEST_F(ADS_ManagerTest, WithoutAnalyticsTheStartEventIsNotSentButTheAdPlays) {
  Start();
  QXHub::ResetForTests();  // the analytics alone
  Install();
  QXAds::GetRewardAd(0)->LoadAd();
  E::RaiseRewardedVideoLoadedEvent("R0");
  engine::LogCapture log;
  EXPECT_TRUE(ADS_Manager::UI_ShowRewardedVideo("card", {}));
  EXPECT_TRUE(log.Contains("统计不可用"));
  EXPECT_NE(std::find(steps.begin(), steps.end(), "ShowRewardAd R0 card"), steps.end());
}

}  // namespace
}  // namespace siege::hub
