/*
 * Follows one rewarded slot from load to answer. QXAds::ShowRewardedVideo stores a completion and
 * asks the slot to show; the provider's events, raised by hand here, move the load state and end
 * the request. A request is answered exactly once, by a reward, a close, a failure, a newer
 * request or a timeout. View time and the timeout use unscaled time because the game may be frozen
 * during an ad, while load retries use game time. Tests that loop over cases reset the ads and
 * start again each turn, since hub and events are static.
 */
#include "hub/ads/RewardAd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "hub/AdsFixture.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/QXAds.h"

namespace siege::hub {
namespace {

using testing::AdsFixture;
using testing::FakeNativeAds;
using E = AdEventDefine;

// Records what a request was answered with. Counting the calls, rather than keeping a flag, is
// what exposes a second answer.
struct Completion {
  int calls = 0;
  bool ok = false;
  std::string adId, extra;
  // The returned function holds a pointer to this object, so the object must stay in place for as
  // long as the hub may call it.
  RewardCompletion Fn() {
    return [this](bool o, const std::string& id, const std::string& x) {
      ++calls;
      ok = o;
      adId = id;
      extra = x;
    };
  }
};

class RewardAdTest : public AdsFixture {
 protected:
  // Needs a started hub with a slot at index 0. It looks the slot up each time, because a reset
  // and a new start replace the slot.
  RewardAd& Slot() { return *QXAds::GetRewardAd(0); }
};

// The slot's load states: each row puts the slot in a state, acts once and
// checks the state after and what the provider was told by the act.
TEST_F(RewardAdTest, LoadStateTable) {
  struct Row {
    const char* name;
    std::function<void(RewardAd&)> arrange;
    std::function<void(RewardAd&)> act;
    AdLoadState after;
    std::vector<std::string> told;
  };
  auto idle = [](RewardAd&) {};
  auto loading = [](RewardAd& s) { s.LoadAd(); };
  auto loaded = [](RewardAd& s) {
    s.LoadAd();
    E::RaiseRewardedVideoLoadedEvent("R0");
  };
  auto waiting = [](RewardAd& s) { s.Show("card"); };  // Loading with a show waiting
  // A show uses up the loaded ad and asks for the next one straight away, so rows that play an ad
  // end in Loading, not Idle. After FailedToLoad the slot stays Idle and the provider is told
  // nothing, because the retry waits for game time and no frame runs here. Events carry a slot id,
  // and those for R1 must leave R0 alone.
  const Row rows[] = {
      {"Idle + LoadAd", idle, [](RewardAd& s) { s.LoadAd(); }, AdLoadState::Loading, {"LoadRewardAd R0"}},
      {"Idle + Show loads first",
       idle,
       [](RewardAd& s) { s.Show("card"); },
       AdLoadState::Loading,
       {"LoadRewardAd R0"}},
      {"Loading + Show waits", loading, [](RewardAd& s) { s.Show("card"); }, AdLoadState::Loading, {}},
      {"Loading + LoadAd does nothing", loading, [](RewardAd& s) { s.LoadAd(); }, AdLoadState::Loading, {}},
      {"Loading + Loaded",
       loading,
       [](RewardAd&) { E::RaiseRewardedVideoLoadedEvent("R0"); },
       AdLoadState::Loaded,
       {}},
      {"a waiting show plays on Loaded and the next loads",
       waiting,
       [](RewardAd&) { E::RaiseRewardedVideoLoadedEvent("R0"); },
       AdLoadState::Loading,
       {"ShowRewardAd R0 card", "LoadRewardAd R0"}},
      {"Loaded + Show shows and reloads at once",
       loaded,
       [](RewardAd& s) { s.Show("card"); },
       AdLoadState::Loading,
       {"ShowRewardAd R0 card", "LoadRewardAd R0"}},
      {"FailedToLoad goes Idle",
       loading,
       [](RewardAd&) { E::RaiseRewardedVideoFailedToLoadEvent("R0", "no fill"); },
       AdLoadState::Idle,
       {}},
      {"Expired goes Idle then Loading",
       loaded,
       [](RewardAd&) { E::RaiseRewardedVideoExpiredEvent("R0"); },
       AdLoadState::Loading,
       {"LoadRewardAd R0"}},
      {"GotReward changes no state",
       loaded,
       [](RewardAd&) { E::RaiseRewardedVideoGotRewardEvent("R0", "card"); },
       AdLoadState::Loaded,
       {}},
      {"Closed changes no state",
       loaded,
       [](RewardAd&) { E::RaiseRewardedVideoClosedEvent("R0", "card"); },
       AdLoadState::Loaded,
       {}},
      {"another slot's Loaded is ignored",
       loading,
       [](RewardAd&) { E::RaiseRewardedVideoLoadedEvent("R1"); },
       AdLoadState::Loading,
       {}},
      {"another slot's Expired is ignored",
       loaded,
       [](RewardAd&) { E::RaiseRewardedVideoExpiredEvent("R1"); },
       AdLoadState::Loaded,
       {}},
  };
  for (const Row& row : rows) {
    QXHub::ResetAdsForTests();
    auto& ads = Start();
    row.arrange(Slot());
    // Drops Init and the loads made while arranging, so the list holds only what the act caused.
    ads.Calls().clear();
    row.act(Slot());
    EXPECT_EQ(Slot().LoadState(), row.after) << row.name;
    EXPECT_EQ(ads.Calls(), row.told) << row.name;
  }
}

TEST_F(RewardAdTest, AShowRightAfterStartUpLoadsItselfAndPlaysWhenLoaded) {
  auto& ads = Start();
  Completion done;
  QXAds::ShowRewardedVideo(0, "card", done.Fn());  // before the 1-second auto-load
  E::RaiseRewardedVideoLoadedEvent("R0");
  // The load comes from the show itself, the show from the Loaded event, and the second load from
  // the slot refilling after the show.
  EXPECT_EQ(ads.Calls(),
            (std::vector<std::string>{"Init", "LoadRewardAd R0", "ShowRewardAd R0 card", "LoadRewardAd R0"}));
  Frames(61);  // the auto-load finds the slot busy
  EXPECT_EQ(ads.Calls().size(), 4u);
}

// The view time is unscaled: it runs while the game is frozen for the ad.
TEST_F(RewardAdTest, AViewUnderTwentyUnscaledSecondsFailsAndTwentyExactlyCounts) {
  struct Case {
    double viewed;
    bool ok;
  };
  // The limit is inclusive: a reward after 19.9 seconds fails and one after 20.0 counts. The short
  // view is recorded as Failed, although the provider did grant the reward.
  for (Case c : {Case{19.9, false}, Case{20.0, true}}) {
    QXHub::ResetAdsForTests();
    Start();
    // With the scale at zero, game time stands still, so a view measured in game time would last 0
    // seconds and fail both cases.
    world->Time().SetTimeScale(0);
    Slot().LoadAd();
    E::RaiseRewardedVideoLoadedEvent("R0");
    Completion done;
    QXAds::ShowRewardedVideo(0, "card", done.Fn());
    world->Frame(0);
    world->Frame(c.viewed);
    E::RaiseRewardedVideoGotRewardEvent("R0", "card");
    EXPECT_EQ(done.calls, 1) << c.viewed;
    EXPECT_EQ(done.ok, c.ok) << c.viewed;
    EXPECT_EQ(done.extra, "card");
    EXPECT_EQ(Slot().LastOutcome(), c.ok ? RewardedOutcome::Watched : RewardedOutcome::Failed) << c.viewed;
  }
}

TEST_F(RewardAdTest, GotRewardThenClosedCompletesOnceAndReportsCompleteTwice) {
  Start();
  Slot().LoadAd();
  E::RaiseRewardedVideoLoadedEvent("R0");
  Completion done;
  QXAds::ShowRewardedVideo(0, "card", done.Fn());
  E::RaiseRewardedVideoShownEvent("R0", "card");
  // A single long frame takes the view past 20 seconds.
  world->Frame(21);
  E::RaiseRewardedVideoGotRewardEvent("R0", "card");
  E::RaiseRewardedVideoClosedEvent("R0", "card");
  // The reward answers the request and uses up the completion, so the close has none to call. The
  // ad report is not guarded in this way and hears Complete from both events.
  EXPECT_EQ(done.calls, 1);
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(report->reports, (std::vector<std::string>{"Shown TouTiao R0 true", "Complete TouTiao R0 true",
                                                       "Complete TouTiao R0 true"}));
}

TEST_F(RewardAdTest, ClosedEarlyIsNotWatchedAndAPlayFailureIsFailed) {
  struct Case {
    std::function<void()> end;
    RewardedOutcome outcome;
  };
  // Both views stop after 5 seconds without a reward. The caller gets false either way; only
  // LastOutcome tells a user who closed the ad from one whose ad broke.
  const Case cases[] = {
      {[] { E::RaiseRewardedVideoClosedEvent("R0", "card"); }, RewardedOutcome::NotWatched},
      {[] { E::RaiseRewardedVideoFailedToPlayEvent("R0", "decoder", "card"); }, RewardedOutcome::Failed},
  };
  for (const Case& c : cases) {
    QXHub::ResetAdsForTests();
    Start();
    Slot().LoadAd();
    E::RaiseRewardedVideoLoadedEvent("R0");
    Completion done;
    QXAds::ShowRewardedVideo(0, "card", done.Fn());
    E::RaiseRewardedVideoShownEvent("R0", "card");
    world->Frame(5);
    c.end();
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(Slot().LastOutcome(), c.outcome);
  }
}

TEST_F(RewardAdTest, ALoadFailureWhileAShowWaitsAnswersOnceWithTheError) {
  Start();
  Completion done;
  QXAds::ShowRewardedVideo(0, "card", done.Fn());
  E::RaiseRewardedVideoFailedToLoadEvent("R0", "no fill");
  EXPECT_EQ(done.calls, 1);
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.adId, "R0");
  // For a failed load, the extra carries the provider's error instead of the caller's own text,
  // "card".
  EXPECT_EQ(done.extra, "no fill");
  // A stray later event finds no completion to call again.
  E::RaiseRewardedVideoGotRewardEvent("R0", "card");
  EXPECT_EQ(done.calls, 1);
}

// A slot holds one waiting request. The older one is answered inside the second call, with its own
// extra, so its caller is not left hanging. The later reward then goes to the second request only.
TEST_F(RewardAdTest, ANewRequestAnswersTheReplacedOneFailedAtOnce) {
  Start();
  Completion first, second;
  QXAds::ShowRewardedVideo(0, "first card", first.Fn());
  QXAds::ShowRewardedVideo(0, "second card", second.Fn());
  EXPECT_EQ(first.calls, 1);
  EXPECT_FALSE(first.ok);
  EXPECT_EQ(first.extra, "first card");
  EXPECT_EQ(second.calls, 0);
  E::RaiseRewardedVideoLoadedEvent("R0");
  // Exactly the minimum view time, so the second request succeeds.
  world->Frame(20);
  E::RaiseRewardedVideoGotRewardEvent("R0", "second card");
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.ok);
  EXPECT_EQ(first.calls, 1);
}

// Nothing heard from the provider: the request still ends, in unscaled time,
// while the game stands frozen.
TEST_F(RewardAdTest, ARequestNeverAnsweredTimesOutInUnscaledTimeAsFailed) {
  Start();
  world->Time().SetTimeScale(0);
  Completion done;
  QXAds::ShowRewardedVideo(0, "card", done.Fn());
  engine::LogCapture log;
  // 59 seconds pass without an answer; the 61 frames after them bring the total to 3601, one frame
  // beyond 60 seconds. No Loaded event is raised, so the timeout also covers a request still
  // waiting for its ad.
  Frames(59 * 60);
  EXPECT_EQ(done.calls, 0);
  Frames(61);
  EXPECT_EQ(done.calls, 1);
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.extra, "card");
  EXPECT_EQ(Slot().LastOutcome(), RewardedOutcome::Failed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[QXHub] 激励超时，视为失败 R0"));
}

TEST_F(RewardAdTest, AnAnsweredRequestIsNotTimedOutLater) {
  Start();
  Slot().LoadAd();
  E::RaiseRewardedVideoLoadedEvent("R0");
  Completion done;
  QXAds::ShowRewardedVideo(0, "card", done.Fn());
  E::RaiseRewardedVideoClosedEvent("R0", "card");
  // Goes past the 60-second limit. A timeout left running after the close would make a second call
  // here.
  Frames(61 * 60);
  EXPECT_EQ(done.calls, 1);
}

// Retries count game time and stop after nine; only a load resets the count.
TEST_F(RewardAdTest, TenLoadFailuresInARowGetNineRetriesThirtyGameSecondsApart) {
  Start();
  int loads = 0;
  // Counts the slot's own start-load events, so the auto-load and the retries are counted alike.
  auto counter = E::OnRewardedVideoStartLoadEvent.Subscribe([&](const std::string&) { ++loads; });
  Frames(61);  // the auto-load
  // Each turn fails the current load and waits 30 seconds plus 2 frames for the retry. Failures
  // one to nine each lead to a new load, 1 + 9 = 10 in all, and the tenth leads to none.
  for (int failure = 0; failure < 10; ++failure) {
    E::RaiseRewardedVideoFailedToLoadEvent("R0", "no fill");
    Frames(30 * 60 + 2);
  }
  EXPECT_EQ(loads, 10);  // the first load and nine retries
  Frames(120 * 60);
  EXPECT_EQ(loads, 10);
  // The handler refers to the local counter, so it has to be removed before that counter goes out
  // of scope.
  E::OnRewardedVideoStartLoadEvent.Unsubscribe(counter);
}

TEST_F(RewardAdTest, AFrozenGameHoldsTheRetry) {
  auto& ads = Start();
  Frames(61);
  ads.Calls().clear();
  E::RaiseRewardedVideoFailedToLoadEvent("R0", "no fill");
  world->Time().SetTimeScale(0);
  // 40 seconds are longer than the retry delay, so a retry timed in unscaled time would have fired
  // by now.
  Frames(40 * 60);
  EXPECT_TRUE(ads.Calls().empty());
  world->Time().SetTimeScale(1);
  // The frozen stretch counts for nothing: the delay still needs its full 30 seconds of game time.
  Frames(30 * 60 + 2);
  EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"LoadRewardAd R0"}));
}

// The answer comes inside the call. There is no slot to name, so the ad id is empty, but the
// caller's extra comes back and lets it match the answer to its request.
TEST_F(RewardAdTest, NoSlotAtTheIndexAnswersAtOnceWithTheCallersExtra) {
  Start();
  Completion done;
  QXAds::ShowRewardedVideo(3, "card", done.Fn());
  EXPECT_EQ(done.calls, 1);
  EXPECT_FALSE(done.ok);
  EXPECT_EQ(done.adId, "");
  EXPECT_EQ(done.extra, "card");
}

}  // namespace
}  // namespace siege::hub
