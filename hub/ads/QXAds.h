#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/IAdReport.h"
#include "hub/INativeAds.h"
#include "hub/ads/CompositeAdReport.h"
#include "hub/ads/OtherAdSlots.h"
#include "hub/ads/RewardAd.h"
#include "hub/settings/QXHubSettings.h"

namespace siege::hub {

// The hub's ad manager: one slot per configured ad kind over one provider.
// Main thread only.
class QXAds {
 public:
  static constexpr const char* kLaunchCountKey = "QXHub_AppLaunchCount";
  static inline bool AutoLoad = true;

  // Throws HubSettingsError "AdSlots is null!" without Android slots (and
  // whatever the provider's Init throws). An ad report without an entry of
  // its vendor is logged and left off. Provider None: no provider, report or
  // slot, and onInited runs.
  static void Init(std::shared_ptr<INativeAds> ad, std::vector<std::shared_ptr<IAdReport>> adReport,
                   const QXHubSettings& settings, std::function<void()> onInited = {});
  static bool IsInitiated();
  static bool IsEnabled();  // a native provider is set
  static INativeAds* GetNativeAds();
  static const AdSlots& Slots();
  static std::string ProviderName();
  static void StartAutoLoad();

  static bool IsRewardedVideoAvailable(int index);
  // The completion runs once, on the main thread: at once (false, "", extra)
  // when there is no slot at index.
  static void ShowRewardedVideo(int index, const std::string& extra, RewardCompletion onComplete);
  static RewardAd* GetRewardAd(int index);
  static void OnAdButtonClick(int index);
  static void ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                       bool success);
  static void OnUserGuideComplete();
  static void OnApplicationFocusChanged(bool focus);

  static bool IsInterstitialAvailable();
  static void ShowInterstitial(AdAction onComplete);
  static bool IsFullscreenVideoAvailable();
  static void ShowFullscreenVideo(AdAction onComplete);
  static bool IsBannerAvailable();
  // Without a banner slot these log and do nothing.
  static void ShowBanner(bool isAtBottom, AdAction onAdDisplayed, AdAction onAdFailed);
  static void HideBanner();
  static bool IsSplashAvailable();
  static void ShowSplash(AdAction onComplete, bool autoCleanup);
  static void DestroySplash();
  // Without a provider: "".
  static std::string GetProperty(const std::string& adId, const std::string& name);

  // The device's network reachability (the desktop is always online).
  static bool IsReachable();
  static void SetReachability(std::function<bool()> reachable);
  static int AppLaunchCount();

  static void ResetForTests();
};

}  // namespace siege::hub
