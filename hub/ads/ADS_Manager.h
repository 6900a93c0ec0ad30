#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hub/ads/AdEventDefine.h"
#include "hub/ads/RewardAd.h"

namespace siege::hub {

// Grants the reward of a card id without an ad (none is registered in the game).
class ShowAdInterceptor {
 public:
  virtual ~ShowAdInterceptor() = default;
  virtual bool SkipAd(const std::string& position) = 0;
};

// What the ad road needs of the screens above the hub; the shell fills it
// (the dialog host's overlay and tips, the listener volume, the ad count).
// Every member may be left empty.
struct AdsManagerHost {
  std::function<void()> showAdLoading, hideAdLoading;
  std::function<void(const std::string& text, float seconds)> showTip;
  std::function<float()> volume;
  std::function<void(float)> setVolume;
  std::function<void()> countWatchedAd;  // "look_ads_number" + 1 and its messages
};

// The game's one road to a rewarded ad.
//
// For a feature (through the reward cards):
//   bool started = ADS_Manager::RequestRewardedAd("card id", [](RewardedOutcome o) { ... });
// false: nothing started, the player was told ("广告尚未加载，请稍后重试") and
// onEnd never runs. true: onEnd runs exactly once on the main thread with
// Watched (grant the reward), NotWatched (closed early; the player got a
// notice) or Failed. While the ad runs the game is frozen (time scale 0),
// the sound is muted and the loading overlay covers the screen; every
// request ends, at worst through the slot's time-out in unscaled time, and
// then time, sound and overlay come back as they were.
class ADS_Manager {
 public:
  enum class ShowAdResult { Intercepted = 0, ShowSucceed = 1, ShowFailed = 2 };
  static constexpr const char* kNoAdTip = "广告尚未加载，请稍后重试";
  static constexpr const char* kClosedEarlyTip = "广告未看完，无法获得奖励";
  static constexpr float kTipSeconds = 1.0f;

  using Callback = std::function<void(bool ok, const std::string& adId, const std::string& extra)>;

  static bool RequestRewardedAd(const std::string& placement, std::function<void(RewardedOutcome)> onEnd);

  // The request as the reward cards make it: false when nothing started (the
  // callback never runs); otherwise callback(ok, adId, extra) once.
  static bool UI_ShowRewardedVideo(const std::string& _ads_message, Callback callback);
  static void OnRewardedVideoComplete(ShowAdResult result, const std::string& adId, const std::string& extra);

  static void RegisterInterceptor(ShowAdInterceptor* interceptor);
  static void UnregisterInterceptor(ShowAdInterceptor* interceptor);
  static void SendTestEvent(const std::string& events);
  static void SendTestEvent(const std::string& events, const std::string& key, const std::string& value);
  static void UI_SendTestEvent() { SendTestEvent("test_event"); }
  static int GetRewardAdIndex() { return 0; }
  static std::string GetStateText(bool ready) { return ready ? "已加载" : "未加载"; }
  static std::string ResultName(ShowAdResult result);

  // Subscribes the overlay handlers on the ad bus (once) and keeps the host.
  static void Install(AdsManagerHost host);
  static bool IsInstalled();
  // Requests started and not yet ended.
  static int PendingCount();
  static void ResetForTests();
};

}  // namespace siege::hub
