#pragma once

#include <cstdint>
#include <string>

#include "hub/settings/QXHubSettings.h"

namespace siege::hub {

enum class BannerAdPosition : std::int32_t { Bottom = 0, Top = 1 };

// A native ad provider (the phone's mediator, or a desktop stand-in). Every
// outcome comes back as an event of AdEventDefine on the main thread,
// carrying the ad id it was given; extra given to ShowRewardAd comes back
// unchanged in the rewarded Shown, GotReward, Closed and FailedToPlay events.
class INativeAds {
 public:
  virtual ~INativeAds() = default;
  virtual void Init(const AdSlots& adSlots) = 0;
  virtual std::string GetProvider() const = 0;
  virtual bool EnableAutoFill() const = 0;
  virtual void LoadRewardAd(const std::string& adId, bool express) = 0;
  virtual void ShowRewardAd(const std::string& adId, const std::string& extra) = 0;
  virtual void LoadInterstitialAd(const std::string& adId) = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void LoadFullscreenAd(const std::string& adId) = 0;
  virtual void ShowFullscreenAd() = 0;
  virtual void DisplayBannerAd(const std::string& adId, BannerAdPosition position) = 0;
  virtual void RemoveBannerAd() = 0;
  virtual void ShowSplashAd(const std::string& adId) = 0;
  virtual std::string GetProperty(const std::string& adId, const std::string& name) = 0;
};

}  // namespace siege::hub
