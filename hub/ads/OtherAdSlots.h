#pragma once

#include <functional>
#include <string>

#include "engine/Routine.h"
#include "hub/INativeAds.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/SlotLife.h"

namespace siege::hub {

using AdAction = std::function<void()>;

// Ends at Closed, or after a 5 s game-time time-out when no Shown came.
// Failures reload without limit: at once online, after 3 s offline.
class InterstitialAd {
 public:
  static constexpr double kTimeoutSeconds = 5, kRetrySeconds = 3;
  InterstitialAd(INativeAds* nativeAds, std::string adId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  AdAction AdLoaded, AdCompleted, AdClicked, AdFailed;
  void LoadAd();
  void Show();
  bool IsLoaded() const { return _loaded; }
  void Complete();
  void ShowTimeoutCheck();
  void Destroy();

 private:
  std::string _adId;
  INativeAds* _nativeAds;
  bool _loaded = false, _shown = false;
  SlotLife life_;
  AdEvent<std::string>::Listener loaded_, shown_, clicked_, closed_, expired_;
  AdEvent<std::string, std::string>::Listener failed_;
};

// Like the interstitial without Shown handling or time-out.
class FullscreenVideoAd {
 public:
  static constexpr double kRetrySeconds = 3;
  FullscreenVideoAd(INativeAds* nativeAds, std::string adId);
  ~FullscreenVideoAd();
  FullscreenVideoAd(const FullscreenVideoAd&) = delete;
  FullscreenVideoAd& operator=(const FullscreenVideoAd&) = delete;

  AdAction AdLoaded, AdCompleted, AdFailed;
  void LoadAd();
  void Show();
  bool IsLoaded() const { return _loaded; }
  void Complete();
  void Destroy();

 private:
  std::string _adId;
  INativeAds* _nativeAds;
  bool _loaded = false;
  SlotLife life_;
  AdEvent<std::string>::Listener loaded_, closed_, expired_;
  AdEvent<std::string, std::string>::Listener failedToLoad_, failedToPlay_;
};

class BannerAd {
 public:
  BannerAd(INativeAds* nativeAds, std::string adId);
  ~BannerAd();
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  AdAction AdClicked, AdShown, AdFail;  // AdShown runs once; AdFail stays set
  void Show(BannerAdPosition position);
  void Hide();
  void Destroy();

 private:
  std::string _adId;
  INativeAds* _nativeAds;
  AdEvent<std::string>::Listener shown_, clicked_;
  AdEvent<std::string, std::string>::Listener failed_;
};

// Skipped on the first launch when asked to; its handlers take every splash event.
class SplashAd {
 public:
  SplashAd(INativeAds* nativeAds, std::string adId, bool dontShowOnFirstLaunch);
  ~SplashAd();
  SplashAd(const SplashAd&) = delete;
  SplashAd& operator=(const SplashAd&) = delete;

  AdAction AdComplete;
  void Show();
  void Destroy();

 private:
  void End();
  std::string _adId;
  bool _dontShowOnFirstLaunch;
  INativeAds* _nativeAds;
  AdEvent<std::string>::Listener completed_;
  AdEvent<std::string, std::string>::Listener failed_;
};

}  // namespace siege::hub
