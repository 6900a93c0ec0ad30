/*
 * Starts the hub in a fixed order and passes the facade's ad calls on to QXAds. The first Init
 * overload reads the settings asset and turns a failure into nullopt; the second keeps the
 * settings, starts the analytics and then the ads. Without usable settings, QXAds is still
 * initialised, with no provider and empty slots, so the start-up completes and a later Init finds
 * it done. The loaded settings are shared state behind Settings() until ResetAdsForTests clears
 * them.
 */
#include <optional>

#include "engine/Log.h"
#include "hub/QXHub.h"
#include "hub/ads/ADS_Manager.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/EngineThreadDispatcher.h"
#include "hub/ads/QXAds.h"
#include "hub/settings/QXHubBehaviour.h"

#include "hub/analytics/QXHubAnalytics.h"
#include "hub/analytics/ReportManagers.h"
#include "hub/analytics/TrackingIOAdReport.h"

namespace siege::hub {

namespace {

// Holds the settings for longer than the Init call that read them, because Settings() hands out a
// pointer into this object.
std::optional<QXHubSettings>& LoadedSettings() {
  static std::optional<QXHubSettings> settings;
  return settings;
}

}  // namespace

void QXHub::Init(std::vector<std::shared_ptr<IAnalytics>> analytics, std::shared_ptr<INativeAds> ad,
                 std::vector<std::shared_ptr<IAdReport>> report, std::function<void()> onInitComplete) {
  std::optional<QXHubSettings> settings;
  // Once the ads are up the asset is not read again: the overload below ignores the settings and
  // only runs the callback.
  if (!QXAds::IsInitiated()) {
    try {
      settings = QXHubLoader::LoadSettings();
    } catch (const HubSettingsError& e) {
      engine::Log::Error(std::string("[QXHub] ") + e.what() + "; the game starts without ads");
    }
  }
  Init(std::move(settings), std::move(analytics), std::move(ad), std::move(report),
       std::move(onInitComplete));
}

void QXHub::Init(std::optional<QXHubSettings> settings, std::vector<std::shared_ptr<IAnalytics>> analytics,
                 std::shared_ptr<INativeAds> ad, std::vector<std::shared_ptr<IAdReport>> report,
                 std::function<void()> onInitComplete) {
  if (QXAds::IsInitiated()) {
    if (onInitComplete) onInitComplete();
    return;
  }
  // The provider answers on another thread and only queues work, so the
  // dispatcher must exist before it starts.
  EngineThreadDispatcher::Init();
  QXHubBehaviour::Instance();
  LoadedSettings() = std::move(settings);  // the analytics read their entries here
  // The pointer must lead into LoadedSettings() and not into the parameter, which has been moved
  // from and ends with this call. Without settings the analytics gets nullptr.
  StartAnalytics(std::move(analytics), LoadedSettings() ? &LoadedSettings()->AndroidAnalytics : nullptr);
  AdReportManagerExt::SetPropertyReader(&QXHub::GetProperty);
  // The callback still goes through QXAds::Init here, so this path ends like the normal one, only
  // with the ads off.
  if (!LoadedSettings()) {
    QXHubSettings off;
    off.AndroidAdSlots = AdSlots{};
    QXAds::Init(nullptr, {}, off, std::move(onInitComplete));
    return;
  }
  try {
    // onInitComplete is copied here while the other arguments are moved: the catch block needs it
    // again for the second QXAds::Init.
    QXAds::Init(std::move(ad), std::move(report), *LoadedSettings(), onInitComplete);
  } catch (const HubSettingsError& e) {
    engine::Log::Error(std::string("[QXHub] ") + e.what() + "; the game starts without ads");
    // Nothing half-made stays behind: the ads are simply off.
    QXAds::ResetForTests();
    // Only the ads fall back. The analytics started above keeps running, and LoadedSettings()
    // keeps its value, so Settings() still answers non-null, unlike in the branch without
    // settings.
    QXHubSettings off;
    off.AndroidAdSlots = AdSlots{};
    QXAds::Init(nullptr, {}, off, std::move(onInitComplete));
  }
}

bool QXHub::IsAdsInitialized() { return QXAds::IsInitiated(); }
const QXHubSettings* QXHub::Settings() { return LoadedSettings() ? &*LoadedSettings() : nullptr; }
INativeAds* QXHub::NativeAds() { return QXAds::GetNativeAds(); }

bool QXHub::IsAdsServiceEnabled() { return QXAds::IsEnabled(); }
bool QXHub::IsRewardAdAvailable(int index) { return QXAds::IsRewardedVideoAvailable(index); }
bool QXHub::PrepareToShowRewardAd(int index) {
  QXAds::OnAdButtonClick(index);
  return IsRewardAdAvailable(index);
}
void QXHub::ShowRewardedVideoAd(int index, const std::string& position, RewardCompletion onComplete) {
  QXAds::ShowRewardedVideo(index, position, std::move(onComplete));
}
bool QXHub::IsInterstitialAdAvailable() { return QXAds::IsInterstitialAvailable(); }
void QXHub::ShowInterstitialAd(std::function<void()> onComplete) {
  QXAds::ShowInterstitial(std::move(onComplete));
}
bool QXHub::IsFullscreenVideoAdAvailable() { return QXAds::IsFullscreenVideoAvailable(); }
void QXHub::ShowFullscreenVideoAd(std::function<void()> onComplete) {
  QXAds::ShowFullscreenVideo(std::move(onComplete));
}
bool QXHub::IsBannerAdAvailable() { return QXAds::IsBannerAvailable(); }
void QXHub::ShowBannerAd(bool isAtBottom, std::function<void()> onAdDisplay, std::function<void()> onAdFail) {
  QXAds::ShowBanner(isAtBottom, std::move(onAdDisplay), std::move(onAdFail));
}
void QXHub::HideBannerAd() { QXAds::HideBanner(); }
bool QXHub::IsSplashAdAvailable() { return QXAds::IsSplashAvailable(); }
void QXHub::ShowSplashAd(std::function<void()> onComplete, bool autoCleanup) {
  QXAds::ShowSplash(std::move(onComplete), autoCleanup);
}
void QXHub::DestroySplashAd() { QXAds::DestroySplash(); }
void QXHub::OnUserGuideComplete() { QXAds::OnUserGuideComplete(); }
std::string QXHub::GetProperty(const std::string& adId, const std::string& name) {
  return QXAds::GetProperty(adId, name);
}

// Clears the analytics and its gate through ResetForTests first, then the ad state, so that the
// next Init runs the whole start-up again.
void QXHub::ResetAdsForTests() {
  ResetForTests();
  ADS_Manager::ResetForTests();
  QXAds::ResetForTests();
  AdEventDefine::ResetForTests();
  EngineThreadDispatcher::ResetForTests();
  LoadedSettings().reset();
  TrackingIOAdReport::ResetForTests();
  AdReportManager::ResetForTests();
}

}  // namespace siege::hub
