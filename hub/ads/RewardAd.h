#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "hub/INativeAds.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/SlotLife.h"

namespace siege::hub {

enum class AdLoadState : std::int32_t { Idle = 0, Loading = 1, Loaded = 2 };
std::string AdLoadStateName(AdLoadState state);

// How a rewarded request ended, for the player's notice: a full view, a view
// closed before its end (or too short), or no view at all (load or play
// failure, time-out, replaced by a newer request, no slot).
enum class RewardedOutcome { Watched, NotWatched, Failed };

// (success, adId, extra): how a rewarded request ends.
using RewardCompletion = std::function<void(bool, const std::string&, const std::string&)>;

// One rewarded slot over the provider. It turns the provider's events into
// exactly one call of the request's completion:
//  - GotReward after at least AD_MIN_TIME seconds of unscaled time: true;
//    sooner, or Closed / FailedToPlay before the reward: false;
//  - a load failure while the show waits: false (adId, error);
//  - a newer request: the older one gets false at once;
//  - nothing heard for kRequestTimeoutSeconds of unscaled time: false, so no
//    request can leave the game waiting (the hub's other delays count game
//    time, which stops while the game is frozen for the ad).
class RewardAd {
 public:
  static constexpr double AD_MIN_TIME = 20.0;
  static constexpr double kRequestTimeoutSeconds = 60.0;
  static constexpr double kRetrySeconds = 30.0;
  static constexpr int kMaxRetries = 9;

  RewardAd(INativeAds* nativeAds, std::string adId, bool express);
  ~RewardAd();
  RewardAd(const RewardAd&) = delete;
  RewardAd& operator=(const RewardAd&) = delete;

  const std::string& AdId() const { return adId_; }
  AdLoadState LoadState() const { return _loadState; }
  int RetryCount() const { return _retryCount; }
  bool HasPendingRequest() const { return static_cast<bool>(AdCompleted); }
  bool IsLoaded() const { return true; }  // a show that finds no ad waits for the load
  // The outcome of the request whose completion runs (or ran) last.
  RewardedOutcome LastOutcome() const { return lastOutcome_; }

  // Sets the request's completion; an earlier one still pending is answered
  // false first.
  void SetCompletion(RewardCompletion onComplete, const std::string& extra);
  void LoadAd();
  void Show(const std::string& position);
  void Complete(bool success, const std::string& extra);
  void Destroy();

 private:
  void OnLoaded(const std::string& adId);
  void OnFailedToLoad(const std::string& adId, const std::string& error);
  void OnTimeout(std::uint64_t request);
  // Takes the completion out before calling it, so a throwing caller cannot
  // have it called twice.
  void Finish(bool success, const std::string& extra, RewardedOutcome outcome);

  SlotLife life_;
  RewardCompletion AdCompleted;
  std::string requestExtra_;
  RewardedOutcome lastOutcome_ = RewardedOutcome::Failed;
  bool shown_ = false;  // the provider reported the current view as shown
  std::uint64_t request_ = 0;
  std::string adId_;
  INativeAds* _nativeAds;
  bool _express;
  AdLoadState _loadState = AdLoadState::Idle;
  bool _playWhenReady = false;
  std::string _showingPosition;
  bool hasPosition_ = false;
  engine::Routine _retry;
  int _retryCount = 0;
  double _showStartTime = 0;  // unscaled seconds, kept as double for long uptimes

  AdEvent<std::string>::Listener loaded_, expired_;
  AdEvent<std::string, std::string>::Listener gotReward_, closed_, shownListener_, failedToLoad_;
  AdEvent<std::string, std::string, std::string>::Listener failedToPlay_;
};

}  // namespace siege::hub
