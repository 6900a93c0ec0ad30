#pragma once

#include <functional>
#include <string>

#include "hub/INativeAds.h"

namespace siege::hub {

// A provider that shows no ad: a rewarded load answers Loaded at the end of
// the frame; a show answers Shown at the end of the frame and again 0.01 s
// later, and GotReward after 0.02 s, with no Closed. The rewarded slot's
// 20-second rule then fails every show. Its waits count unscaled time, so the
// answers also arrive while the game is frozen for the ad.
class BypassAd : public INativeAds {
 public:
  void Init(const AdSlots& adSlots) override;
  std::string GetProvider() const override { return _providerName; }
  bool EnableAutoFill() const override { return true; }
  void LoadRewardAd(const std::string& adId, bool express) override;
  void ShowRewardAd(const std::string& adId, const std::string& extra) override;
  void LoadInterstitialAd(const std::string&) override {}
  void ShowInterstitialAd() override {}
  void LoadFullscreenAd(const std::string&) override {}
  void ShowFullscreenAd() override {}
  void DisplayBannerAd(const std::string&, BannerAdPosition) override {}
  void RemoveBannerAd() override {}
  void ShowSplashAd(const std::string&) override {}
  std::string GetProperty(const std::string&, const std::string&) override { return ""; }

  // Runs action once: at the end of this frame for time <= 0.001 s, else
  // after time seconds of unscaled time.
  static void Delay(std::function<void()> action, double time);

 private:
  std::string _providerName;
};

}  // namespace siege::hub
