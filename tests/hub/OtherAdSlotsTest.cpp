/*
 * Covers the interstitial, full-screen, banner and splash slots, and the simulated provider
 * BypassAd. A test calls a QXAds show method, raises provider events by hand through
 * AdEventDefine, lets frames pass, and compares the completions and the recorded provider calls.
 * The common rule is that a show ends in a completion even if the provider says nothing or there
 * is no ad to show. The events and the hub are static, so a test that needs a second start resets
 * the ads first.
 */
#include "hub/ads/OtherAdSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/AdsFixture.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/BypassAd.h"
#include "hub/ads/QXAds.h"

namespace siege::hub {
namespace {

using testing::AdsFixture;
using testing::FakeNativeAds;
using E = AdEventDefine;

// Adds one id for each other kind to the reward settings. A kind without an id gets no slot, which
// the test for shows without a loaded ad relies on.
QXHubSettings AllKinds() {
  QXHubSettings s = testing::RewardSettings();
  s.AndroidAdSlots->InterstitialAdId = "I0";
  s.AndroidAdSlots->FullscreenVideoAdId = "F0";
  s.AndroidAdSlots->BannerAdId = "B0";
  s.AndroidAdSlots->SplashAdId = "S0";
  return s;
}

class OtherAdSlotsTest : public AdsFixture {
 protected:
  // Leaves the interstitial and full-screen slots loaded and the call record empty, so a test sees
  // only the calls it causes.
  FakeNativeAds& StartAll() {
    auto& ads = Start(AllKinds());
    Frames(61);  // the first loads
    E::RaiseInterstitialLoadedEvent("I0");
    E::RaiseFullscreenVideoLoadedEvent("F0");
    ads.Calls().clear();
    return ads;
  }
};

TEST_F(OtherAdSlotsTest, AnInterstitialWithoutShownCompletesAfterFiveGameSecondsThenReloads) {
  auto& ads = StartAll();
  int done = 0;
  QXAds::ShowInterstitial([&] { ++done; });
  // 240 frames stay below the limit of five seconds; the 61 after them reach 301, one frame past
  // it.
  Frames(4 * 60);
  EXPECT_EQ(done, 0);
  Frames(61);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"ShowInterstitialAd", "LoadInterstitialAd I0"}));
  // The reload has been asked for but no Loaded event has arrived, so the slot is not available
  // yet.
  EXPECT_FALSE(QXAds::IsInterstitialAvailable());
}

TEST_F(OtherAdSlotsTest, AnInterstitialShownAndClosedCompletesOnceAtClosed) {
  StartAll();
  int done = 0;
  QXAds::ShowInterstitial([&] { ++done; });
  E::RaiseInterstitialShownEvent("I0");
  E::RaiseInterstitialClosedEvent("I0");
  EXPECT_EQ(done, 1);
  // Runs past the five-second limit to show that the close also ended the wait; otherwise the
  // completion would run a second time.
  Frames(6 * 60);
  EXPECT_EQ(done, 1);
}

TEST_F(OtherAdSlotsTest, FailuresReloadAtOnceOnlineAndThreeSecondsLaterOffline) {
  struct Case {
    bool online;
    int framesBeforeReload;
  };
  // Online, the reload happens inside the failure event, so no frame is needed. Offline it waits
  // three seconds, 180 frames plus 2 to spare.
  for (Case c : {Case{true, 0}, Case{false, 3 * 60 + 2}}) {
    QXHub::ResetAdsForTests();
    auto& ads = StartAll();
    // Captures the case by value, because the loop variable is gone after its turn while the hub
    // may still hold the function.
    QXAds::SetReachability([c] { return c.online; });
    E::RaiseFullscreenVideoFailedToLoadEvent("F0", "no fill");
    if (c.framesBeforeReload > 0) {
      EXPECT_TRUE(ads.Calls().empty());
      Frames(c.framesBeforeReload);
    }
    EXPECT_EQ(ads.Calls(), std::vector<std::string>{"LoadFullscreenAd F0"}) << c.online;
  }
}

// The three completions run inside the show calls, with no frame in between, so a caller never
// waits on a slot that does not exist.
TEST_F(OtherAdSlotsTest, ShowWithoutALoadedAdCompletesAtOnce) {
  Start();  // no interstitial or full-screen slot
  int done = 0;
  QXAds::ShowInterstitial([&] { ++done; });
  QXAds::ShowFullscreenVideo([&] { ++done; });
  QXAds::ShowSplash([&] { ++done; }, true);
  EXPECT_EQ(done, 3);
  QXAds::ShowBanner(true, {}, {});  // no slot: logged, nothing breaks
  QXAds::HideBanner();
}

TEST_F(OtherAdSlotsTest, TheBannerGoesWhereAskedAndItsDisplayActionRunsOnce) {
  auto& ads = StartAll();
  int displayed = 0, failed = 0;
  QXAds::ShowBanner(
      true, [&] { ++displayed; }, [&] { ++failed; });
  QXAds::ShowBanner(
      false, [&] { ++displayed; }, [&] { ++failed; });
  E::RaiseBannerShownEvent("B0");
  E::RaiseBannerShownEvent("B0");
  E::RaiseBannerFailedEvent("B0", "gone");
  E::RaiseBannerFailedEvent("B0", "gone");
  // The flag reaches the provider as a number: true is sent as 0 and false as 1.
  EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"DisplayBannerAd B0 0", "DisplayBannerAd B0 1"}));
  // Two shows and two Shown events run a display action once in total, while the two Failed events
  // count twice.
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(failed, 2);
}

TEST_F(OtherAdSlotsTest, TheFirstLaunchSkipsTheSplashAndAutoCleanupRemovesTheSlot) {
  auto& ads = StartAll();
  // Written after start-up, so ShowSplash reads this value whatever start-up did to the count. A
  // count of 1 means the first launch: the splash is skipped and completes at once. The true
  // passed to ShowSplash then removes the slot.
  store.SetInt(QXAds::kLaunchCountKey, 1);
  int done = 0;
  QXAds::ShowSplash([&] { ++done; }, true);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(ads.Calls().empty());
  EXPECT_FALSE(QXAds::IsSplashAvailable());
  // A later launch shows it, and any splash event ends it.
  QXHub::ResetAdsForTests();
  auto& later = StartAll();
  store.SetInt(QXAds::kLaunchCountKey, 2);
  QXAds::ShowSplash([&] { ++done; }, false);
  EXPECT_EQ(later.Calls(), std::vector<std::string>{"ShowSplashAd S0"});
  // The id does not match S0 on purpose: a splash event is not filtered by slot, so even this one
  // completes the show. With cleanup off, the slot remains.
  E::RaiseSplashFailedEvent("other", "timeout");
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(QXAds::IsSplashAvailable());
}

// The simulated provider answers in unscaled time, so a frozen game still
// hears it; its views are too short and fail.
TEST_F(OtherAdSlotsTest, BypassAdAnswersWhileFrozenAndEveryViewFails) {
  auto bypass = std::make_shared<BypassAd>();
  QXHub::Init(testing::RewardSettings(), {}, bypass, {});
  EXPECT_EQ(bypass->GetProvider(), "TouTiao");
  world->Time().SetTimeScale(0);
  std::vector<std::string> heard;
  auto shown = E::OnRewardedVideoShownEvent.Subscribe(
      [&](const std::string&, const std::string&) { heard.push_back("shown"); });
  auto got = E::OnRewardedVideoGotRewardEvent.Subscribe(
      [&](const std::string&, const std::string&) { heard.push_back("reward"); });
  int calls = 0;
  // Starts as true so that the false at the end can only come from the completion.
  bool ok = true;
  QXAds::ShowRewardedVideo(0, "card", [&](bool o, const std::string&, const std::string&) {
    ++calls;
    ok = o;
  });
  Frames(1);  // loaded at the end of the frame, shown at once
  Frames(3);
  // BypassAd announces the view twice before the reward. The reward comes within a few frames, far
  // below the 20 seconds a view needs, so the completion reports failure.
  EXPECT_EQ(heard, (std::vector<std::string>{"shown", "shown", "reward"}));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(QXAds::IsInterstitialAvailable());
  EXPECT_EQ(bypass->GetProperty("R0", "ecpm"), "");
}

}  // namespace
}  // namespace siege::hub
