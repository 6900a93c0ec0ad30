#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/IAdReport.h"
#include "hub/IAnalytics.h"
#include "hub/INativeAds.h"
#include "hub/ads/RewardAd.h"
#include "hub/settings/QXHubSettings.h"

namespace siege::hub {

// The publisher hub's facade: everything the game asks of the ads and the
// analytics goes through here. Main thread only.
class QXHub {
 public:
  // Sets up the hub analytics once with the given adaptors (a later call keeps
  // the first adaptors) and then runs onInitComplete.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics,
                   std::function<void()> onInitComplete = {});

  // The start-up, in order: the settings asset "QXHubLoader", the main-thread
  // dispatcher, the analytics as above, then the ads once with the provider
  // and the ad reports (QXHubAds.cpp); a later call only runs onInitComplete.
  // A missing or bad settings asset, or an ad report without its entry, is
  // logged as an error and leaves the ads off: the game starts without them.
  static void Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::shared_ptr<INativeAds> ad,
                   std::vector<std::shared_ptr<IAdReport>> report, std::function<void()> onInitComplete = {});
  // The same with settings already read (nullopt: the asset could not be had).
  static void Init(std::optional<QXHubSettings> settings, std::vector<std::shared_ptr<IAnalytics>> analytics,
                   std::shared_ptr<INativeAds> ad, std::vector<std::shared_ptr<IAdReport>> report,
                   std::function<void()> onInitComplete = {});
  static bool IsAdsInitialized();
  // The settings the start-up read, or nullptr when it had none.
  static const QXHubSettings* Settings();
  static INativeAds* NativeAds();

  static bool IsAdsServiceEnabled();
  static bool IsRewardAdAvailable(int index);
  // Reports the ad-button click first, then answers whether slot index exists.
  static bool PrepareToShowRewardAd(int index);
  static void ShowRewardedVideoAd(int index, const std::string& position, RewardCompletion onComplete);
  static bool IsInterstitialAdAvailable();
  static void ShowInterstitialAd(std::function<void()> onComplete);
  static bool IsFullscreenVideoAdAvailable();
  static void ShowFullscreenVideoAd(std::function<void()> onComplete);
  static bool IsBannerAdAvailable();
  static void ShowBannerAd(bool isAtBottom, std::function<void()> onAdDisplay,
                           std::function<void()> onAdFail);
  static void HideBannerAd();
  static bool IsSplashAdAvailable();
  static void ShowSplashAd(std::function<void()> onComplete, bool autoCleanup);
  static void DestroySplashAd();
  static void OnUserGuideComplete();
  // "" without a provider.
  static std::string GetProperty(const std::string& adId, const std::string& name);

  static bool IsAnalyticsEnabled();
  // Logs "统计-自定义：{id} - ({info joined by ','})" ("null" for no info) and
  // sends the event to every adaptor.
  static void TrackCustomEvents(const std::string& eventId, const IAnalytics::Info& info);
  static void UpdateCommonProperty(const std::string& key, const std::string& value);
  static void UpdateUserProperty(const std::string& key, const std::string& value);
  // The analytics step of the start-up, once per process: the adaptors with
  // the entries of config (nullptr: analytics stays off), then the app start
  // (launch count, enter times, "app_enter"). Init above is the same without
  // the app start, for code that only needs events to flow.
  static void StartAnalytics(std::vector<std::shared_ptr<IAnalytics>> analytics,
                             const AnalyticsConfig* config);

  static void ResetForTests();
  // Forgets the ads set-up too (QXHubAds.cpp).
  static void ResetAdsForTests();
};

}  // namespace siege::hub
