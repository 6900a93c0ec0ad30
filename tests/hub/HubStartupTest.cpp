/*
 * Checks the way from the settings asset to a running hub. QXHubLoader turns JSON into
 * QXHubSettings or throws HubSettingsError, and QXHub::Init takes settings, or loads them itself,
 * and then sets up the provider, the ad reports and the engine objects. The rule behind the
 * start-up tests is that a bad configuration costs the ads but not the game: the error is logged
 * and the completion still runs. AdsFixture supplies the world and the recording report that these
 * tests share.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "hub/AdsFixture.h"
#include "hub/QXHub.h"
#include "hub/ads/EngineThreadDispatcher.h"
#include "hub/ads/QXAds.h"
#include "hub/settings/QXHubBehaviour.h"
#include "hub/settings/QXHubSettings.h"

namespace siege::hub {
namespace {

using testing::AdsFixture;
using testing::FakeNativeAds;
using testing::RecordingAdReport;
namespace fs = std::filesystem;

// Reads the asset from the source tree, so an edit to the shipped file that drops a slot or a
// vendor fails here.
TEST(QXHubLoaderTest, TheShippedAssetConfiguresOneRewardedSlotAndTheVendors) {
  const QXHubSettings s =
      QXHubLoader::Load(fs::path(SIEGE_SOURCE_DIR) / "assets" / QXHubLoader::kRelativePath);
  // The slots are optional and are dereferenced below, so the test has to stop here when they are
  // absent. The size check before index 0 serves the same purpose.
  ASSERT_TRUE(s.AndroidAdSlots);
  EXPECT_EQ(s.AndroidAdSlots->Provider, Providers::TouTiao);
  ASSERT_EQ(s.AndroidAdSlots->RewardVideoAdIds.size(), 1u);
  EXPECT_FALSE(s.AndroidAdSlots->RewardVideoAdIds[0].adId.empty());
  EXPECT_TRUE(s.AndroidAdSlots->BypassOnFirstLaunch);
  EXPECT_NE(s.AndroidAdReport.Find(AnalyticsVendor::TrackingIO), nullptr);
  EXPECT_NE(s.AndroidAnalytics.Find(AnalyticsVendor::DataRangers), nullptr);
  EXPECT_NE(s.AndroidAnalytics.Find(AnalyticsVendor::Sensors), nullptr);
  EXPECT_EQ(s.DesktopProvider, DesktopAdProvider::DesktopMediator);
}

// A refused asset names the path to the bad field, including the index inside a list, as in
// RewardVideoAdIds[0].adId. An unknown value is repeated in the message, with quotes if it was
// text and without them if it was a number.
TEST(QXHubLoaderTest, BadAssetsAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* json;
    const char* error;  // a part of the message
  };
  // The first two rows differ in kind but share a message: "{" does not parse, while "[]" parses
  // but is not an object.
  const Case cases[] = {
      {"{", "QXHubLoader: not valid JSON"},
      {"[]", "QXHubLoader: not valid JSON"},
      {R"({"other": {}})", "没有设置settings"},
      {R"({"settings": {"AndroidAdSlots": {"Provider": "Admob"}}})",
       "AndroidAdSlots.Provider: unknown value \"Admob\""},
      {R"({"settings": {"AndroidAdSlots": {"Provider": 9}}})", "AndroidAdSlots.Provider: unknown value 9"},
      {R"({"settings": {"AndroidAdSlots": {"RewardVideoAdIds": [{"adId": 5}]}}})",
       "AndroidAdSlots.RewardVideoAdIds[0].adId: must be a text"},
      {R"({"settings": {"AndroidAdSlots": {"BypassOnFirstLaunch": "yes"}}})",
       "AndroidAdSlots.BypassOnFirstLaunch: must be true or false"},
      {R"({"settings": {"AndroidAnalytics": {"entries": [{"vendor": "Umeng"}]}}})",
       "AndroidAnalytics.entries[0].vendor: unknown value \"Umeng\""},
      {R"({"settings": {"DesktopProvider": "Real"}})", "settings.DesktopProvider: unknown value \"Real\""},
  };
  for (const Case& c : cases) {
    try {
      QXHubLoader::Parse(c.json);
      // Reached only if Parse accepts the text. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << c.json << " was taken";
    } catch (const HubSettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.json << " -> " << e.what();
    }
  }
}

TEST(QXHubLoaderTest, EnumerationsReadByNameOrNumberAndEmptyIdsMeanNoSlot) {
  // Provider 2 and the name TouTiao give the same enumerator. InterstitialAdId is left out of the
  // JSON and reads as an empty text instead of being refused.
  const QXHubSettings s = QXHubLoader::Parse(
      R"({"settings": {"AndroidAdSlots": {"Provider": 2, "RewardVideoAdIds": [{"adId": "a", "express": true}]},
          "AndroidAdReport": {"entries": [{"vendor": "TrackingIO", "appId": "k"}]}, "DesktopProvider": "BypassAd"}})");
  EXPECT_EQ(s.AndroidAdSlots->Provider, Providers::TouTiao);
  EXPECT_TRUE(s.AndroidAdSlots->RewardVideoAdIds[0].express);
  EXPECT_TRUE(s.AndroidAdSlots->InterstitialAdId.empty());
  EXPECT_EQ(s.AndroidAdReport.Find(AnalyticsVendor::TrackingIO)->appId, "k");
  EXPECT_EQ(s.DesktopProvider, DesktopAdProvider::BypassAd);
  EXPECT_EQ(ProviderName(Providers::快手融合), "快手融合");
}

// Adds nothing to AdsFixture; it gives these tests a suite name of their own.
class HubStartupTest : public AdsFixture {};

TEST_F(HubStartupTest, AMissingAssetIsLoggedAndTheGameStartsWithoutAds) {
  engine::AssetLocator empty(fs::path(SIEGE_BINARY_DIR) / "no-such-assets");
  // Copies the services in force and swaps only the asset locator, so the rest of what the fixture
  // set up stays in place.
  engine::Services s = engine::Services::Current();
  s.assets = &empty;
  // Declared after the locator it hands out, so it is destroyed before that locator.
  engine::ScopedServices scope2(s);
  engine::LogCapture log;
  bool started = false;
  // This overload takes no settings, which makes Init load the asset through the current locator.
  // The later tests pass settings and skip the loader.
  QXHub::Init({}, std::make_shared<FakeNativeAds>(), {}, [&] { started = true; });
  EXPECT_TRUE(started);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "加载QXHubLoader失败"));
  EXPECT_TRUE(log.Contains("the game starts without ads"));
  // With ads off, the queries give plain negative answers, false or an empty text, so callers need
  // no check of their own before asking.
  EXPECT_FALSE(QXHub::IsAdsServiceEnabled());
  EXPECT_FALSE(QXHub::IsRewardAdAvailable(0));
  EXPECT_FALSE(QXHub::PrepareToShowRewardAd(0));
  EXPECT_EQ(QXHub::GetProperty("R0", "ecpm"), "");
}

TEST_F(HubStartupTest, AWrongProviderIsLoggedAndLeavesAdsOff) {
  QXHubSettings settings = testing::RewardSettings();
  settings.AndroidAdSlots->Provider = Providers::GDT;
  // Throws whatever the slots hold, so the test covers how Init handles a provider's refusal: the
  // exception stays inside Init and its text goes to the log.
  struct Picky : FakeNativeAds {
    void Init(const AdSlots&) override {
      throw HubSettingsError("The provider type of AdSlots is not matched! Expecting TouTiao.");
    }
  };
  engine::LogCapture log;
  bool started = false;
  QXHub::Init(settings, {}, std::make_shared<Picky>(), {}, [&] { started = true; });
  EXPECT_TRUE(started);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Expecting TouTiao."));
  EXPECT_FALSE(QXHub::IsAdsServiceEnabled());
}

TEST_F(HubStartupTest, AnAdReportWithoutItsEntryIsLeftOffAndTheAdsStillRun) {
  QXHubSettings settings = testing::RewardSettings();
  // The report object is still passed to Init, but without a vendor entry it is not put to use.
  // PrepareToShowRewardAd would otherwise send it a click, so the empty list at the end shows it
  // was left out.
  settings.AndroidAdReport.entries.clear();
  auto report = std::make_shared<RecordingAdReport>();
  engine::LogCapture log;
  QXHub::Init(settings, {}, std::make_shared<FakeNativeAds>(), {report});
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "AndroidAdReport has no entry for the vendor TrackingIO"));
  EXPECT_TRUE(QXHub::IsAdsServiceEnabled());
  EXPECT_TRUE(QXHub::PrepareToShowRewardAd(0));
  EXPECT_TRUE(report->reports.empty());
}

// The second Init brings a new provider, which is dropped: the first stays in use and is not
// initialised again. The second completion still has to run, or a caller waiting on it would hang.
TEST_F(HubStartupTest, StartUpMakesTheDispatcherAndHostAndASecondInitOnlyCompletes) {
  auto first = std::make_shared<FakeNativeAds>();
  int done = 0;
  QXHub::Init(testing::RewardSettings(), {}, first, {}, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_NE(world->FindObject(EngineThreadDispatcher::kObjectName), nullptr);
  EXPECT_NE(world->FindObject(QXHubBehaviour::kObjectName), nullptr);
  QXHub::Init(testing::RewardSettings(), {}, std::make_shared<FakeNativeAds>(), {}, [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(QXHub::NativeAds(), first.get());
  EXPECT_EQ(first->Calls(), std::vector<std::string>{"Init"});
  // At 60 frames a second this is one second plus a frame to spare.
  Frames(61);  // the auto-load, one game second later
  EXPECT_EQ(first->Calls(), (std::vector<std::string>{"Init", "LoadRewardAd R0"}));
}

TEST_F(HubStartupTest, ProviderNoneStartsWithAdsDisabled) {
  QXHubSettings settings = testing::RewardSettings();
  // None is a valid choice rather than an error, so the start completes and ads simply stay
  // disabled.
  settings.AndroidAdSlots->Provider = Providers::None;
  bool started = false;
  QXHub::Init(settings, {}, std::make_shared<FakeNativeAds>(), {}, [&] { started = true; });
  EXPECT_TRUE(started);
  EXPECT_FALSE(QXHub::IsAdsServiceEnabled());
  EXPECT_FALSE(QXHub::IsRewardAdAvailable(0));
}

// The answer depends on the slot existing, not on a loaded ad: index 0 gives true and reports a
// click before any load, while index 1 has no slot, gives false and reports nothing.
TEST_F(HubStartupTest, PrepareReportsTheClickBeforeAnsweringEvenWhenNotLoaded) {
  Start();
  EXPECT_TRUE(QXHub::PrepareToShowRewardAd(0));
  EXPECT_EQ(report->reports, std::vector<std::string>{"Click TouTiao R0 true"});
  EXPECT_FALSE(QXHub::PrepareToShowRewardAd(1));
  EXPECT_EQ(report->reports.size(), 1u);
}

TEST_F(HubStartupTest, ASecondHostRemovesItselfAndTheFirstKeepsItsDelays) {
  Start();
  int fired = 0;
  // The delay is handed in before the second host appears, so it would be lost if the newcomer
  // took over from the first. 40 frames are about 0.67 seconds, enough for a delay of 0.5.
  QXHubBehaviour::InvokeAfter([&] { ++fired; }, 0.5);
  world->CreateObject("second")->AddComponent<QXHubBehaviour>();
  Frames(40);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(world->FindObjectsOfType<QXHubBehaviour>().size(), 1u);
}

}  // namespace
}  // namespace siege::hub
