/*
 * Runs one rewarded ad slot as a small state machine, from Idle to Loading to Loaded and back to
 * Idle when the ad is shown. A request starts with SetCompletion, which arms a time-out, and then
 * Show, which plays a loaded ad or sets _playWhenReady so that OnLoaded calls Show again. Provider
 * events arrive through subscriptions common to all slots and are filtered by ad id. Reward,
 * close, play failure, time-out, replacement and the load failure of a waiting show end in Finish,
 * which empties the completion so that later events have nothing to answer.
 */
#include "hub/ads/RewardAd.h"

#include <sstream>

#include "engine/Log.h"
#include "hub/ads/QXAds.h"
#include "hub/settings/QXHubBehaviour.h"

namespace siege::hub {

namespace {
using Log = engine::Log;

// Stream output drops trailing zeros: 30.0 gives "30", where std::to_string would give
// "30.000000".
std::string Seconds(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}
}  // namespace

std::string AdLoadStateName(AdLoadState state) {
  switch (state) {
    case AdLoadState::Idle:
      return "Idle";
    case AdLoadState::Loading:
      return "Loading";
    case AdLoadState::Loaded:
      return "Loaded";
  }
  // Reached only by a value outside the enumeration.
  return "Idle";
}

// The handlers capture this, so the listeners are kept as members for Destroy to unsubscribe. The
// load handlers compare the id inside OnLoaded and OnFailedToLoad, the others right here.
RewardAd::RewardAd(INativeAds* nativeAds, std::string adId, bool express)
    : adId_(std::move(adId)), _nativeAds(nativeAds), _express(express) {
  Log::Info("[QXHub] 激励初始化 " + adId_);
  using E = AdEventDefine;
  loaded_ = E::OnRewardedVideoLoadedEvent.Subscribe([this](const std::string& id) { OnLoaded(id); });
  gotReward_ =
      E::OnRewardedVideoGotRewardEvent.Subscribe([this](const std::string& id, const std::string& extra) {
        if (id != adId_) return;
        Log::Info("[QXHub] 激励发放 " + id);
        Complete(true, extra);
      });
  closed_ = E::OnRewardedVideoClosedEvent.Subscribe([this](const std::string& id, const std::string& extra) {
    if (id != adId_) return;
    Log::Info("[QXHub] 激励关闭 " + id);
    Complete(false, extra);
  });
  failedToLoad_ = E::OnRewardedVideoFailedToLoadEvent.Subscribe(
      [this](const std::string& id, const std::string& error) { OnFailedToLoad(id, error); });
  failedToPlay_ = E::OnRewardedVideoFailedToPlayEvent.Subscribe(
      [this](const std::string& id, const std::string& error, const std::string& extra) {
        if (id != adId_) return;
        Log::Info("[QXHub] 激励播放失败 " + id + ". " + error);
        Log::Info(error);
        shown_ = false;  // nothing was seen
        Complete(false, extra);
      });
  expired_ = E::OnRewardedVideoExpiredEvent.Subscribe([this](const std::string& id) {
    if (id != adId_) return;
    Log::Info("[QXHub] 激励过期 " + id);
    // LoadAd ignores a slot that is not Idle, so the state has to drop first.
    _loadState = AdLoadState::Idle;
    if (QXAds::AutoLoad) LoadAd();
  });
  shownListener_ = E::OnRewardedVideoShownEvent.Subscribe([this](const std::string& id, const std::string&) {
    if (id != adId_) return;
    // Complete reads this to tell a view that was cut short from one that never began.
    shown_ = true;
    Log::Info("[QXHub] 激励已展示 " + id);
    QXAds::ReportAd(ReportAction::Shown, QXAds::ProviderName(), id, true);
  });
}

RewardAd::~RewardAd() { Destroy(); }

void RewardAd::Destroy() {
  // The null pointer also marks a slot already destroyed, so the destructor may follow an explicit
  // Destroy. A pending completion is dropped without being called.
  if (!_nativeAds) return;
  Log::Info("[QXHub] 激励销毁 " + adId_);
  using E = AdEventDefine;
  E::OnRewardedVideoLoadedEvent.Unsubscribe(loaded_);
  E::OnRewardedVideoGotRewardEvent.Unsubscribe(gotReward_);
  E::OnRewardedVideoClosedEvent.Unsubscribe(closed_);
  E::OnRewardedVideoFailedToLoadEvent.Unsubscribe(failedToLoad_);
  E::OnRewardedVideoFailedToPlayEvent.Unsubscribe(failedToPlay_);
  E::OnRewardedVideoExpiredEvent.Unsubscribe(expired_);
  E::OnRewardedVideoShownEvent.Unsubscribe(shownListener_);
  _nativeAds = nullptr;
  AdCompleted = nullptr;
}

void RewardAd::SetCompletion(RewardCompletion onComplete, const std::string& extra) {
  // The old request must end before the new completion is stored, because Finish empties
  // AdCompleted and would take the new one with it.
  if (AdCompleted) {
    Log::Warning("[QXHub] 激励请求被新的请求替换，旧请求视为失败 " + adId_);
    Finish(false, requestExtra_, RewardedOutcome::Failed);
  }
  AdCompleted = std::move(onComplete);
  requestExtra_ = extra;
  if (!AdCompleted) return;
  // The number ties the time-out to this request. The first request gets 1; Finish raises request_
  // to 2, so a timer still holding 1 no longer matches and returns.
  const std::uint64_t request = ++request_;
  QXHubBehaviour::InvokeAfterUnscaled(life_.Guard([this, request] { OnTimeout(request); }),
                                      kRequestTimeoutSeconds);
}

void RewardAd::OnTimeout(std::uint64_t request) {
  if (request != request_ || !AdCompleted) return;
  Log::Error("[QXHub] 激励超时，视为失败 " + adId_);
  // Otherwise an ad that loads late would start playing for a request already answered.
  _playWhenReady = false;
  Finish(false, requestExtra_, RewardedOutcome::Failed);
}

void RewardAd::Finish(bool success, const std::string& extra, RewardedOutcome outcome) {
  // Changes only while a request is pending, so a Closed after the reward leaves Watched in place.
  // It is set before the completion runs, which can therefore read LastOutcome.
  if (AdCompleted) lastOutcome_ = outcome;
  RewardCompletion done = std::move(AdCompleted);
  AdCompleted = nullptr;
  ++request_;  // a pending time-out of this request does nothing now
  if (done) done(success, adId_, extra);
}

void RewardAd::LoadAd() {
  Log::Info("[QXHub] 激励加载 " + adId_);
  // One load at a time: a call while Loading or Loaded does nothing.
  if (_loadState != AdLoadState::Idle || !_nativeAds) return;
  _loadState = AdLoadState::Loading;
  AdEventDefine::RaiseRewardedVideoStartLoadEvent(adId_);
  _nativeAds->LoadRewardAd(adId_, _express);
}

void RewardAd::Show(const std::string& position) {
  Log::Info("[QXHub] 激励展示 " + adId_ + ". 当前载入状态 : " + AdLoadStateName(_loadState));
  _showingPosition = position;
  hasPosition_ = true;
  if (!_nativeAds) return;
  switch (_loadState) {
    case AdLoadState::Loaded:
      _playWhenReady = false;
      // Cleared before the provider call, so a Shown event raised during that call is not lost.
      shown_ = false;
      _nativeAds->ShowRewardAd(adId_, position);
      // The ad is used up. Idle also lets the LoadAd below fetch the next one.
      _loadState = AdLoadState::Idle;
      // The viewing time counts from here, not from the Shown event.
      _showStartTime = QXHubBehaviour::UnscaledNow();
      if (QXAds::AutoLoad) LoadAd();
      break;
    // The load is already under way; OnLoaded will call Show with the position stored above.
    case AdLoadState::Loading:
      _playWhenReady = true;
      break;
    case AdLoadState::Idle:
      _playWhenReady = true;
      LoadAd();
      break;
  }
}

void RewardAd::OnLoaded(const std::string& adId) {
  if (adId != adId_) return;
  Log::Info("[QXHub] 激励加载完成 " + adId);
  _retryCount = 0;
  // Must be set before Show, which would otherwise take its Loading branch and wait again.
  _loadState = AdLoadState::Loaded;
  if (_playWhenReady) Show(hasPosition_ ? _showingPosition : "未知");
}

void RewardAd::OnFailedToLoad(const std::string& adId, const std::string& error) {
  if (adId != adId_) return;
  _loadState = AdLoadState::Idle;
  Log::Info("[QXHub] 激励载入失败 " + adId + ". " + error);
  Log::Info(error);
  if (_playWhenReady) {
    _playWhenReady = false;
    // The waiting request ends here; keeping its completion would let a stray
    // later event answer it a second time.
    Finish(false, error, RewardedOutcome::Failed);
  }
  // At most one retry timer runs at a time. A successful load resets the count; failures in a row
  // give up to nine retries, 30 s apart, and the tenth timer only raises the count to 10 and loads
  // nothing.
  if (QXAds::AutoLoad && !(_retry.IsValid() && !_retry.IsDone())) {
    Log::Info("[QXHub] " + Seconds(kRetrySeconds) + "s后重试");
    // _retry is reset before LoadAd, so a load that fails during that very call can arm the next
    // timer.
    _retry = QXHubBehaviour::InvokeAfter(life_.Guard([this] {
      _retry.Reset();
      ++_retryCount;
      if (_retryCount <= kMaxRetries) LoadAd();
    }),
                                         kRetrySeconds);
  }
}

void RewardAd::Complete(bool success, const std::string& extra) {
  QXAds::ReportAd(ReportAction::Complete, QXAds::ProviderName(), adId_, true);
  double viewed = QXHubBehaviour::UnscaledNow() - _showStartTime;
  Log::Info("[QXHub] 观看时长: " + Seconds(viewed) + "s");
  // A reward after 12 s becomes false, with NotWatched if the ad was shown; one after 25 s stays
  // true and gives Watched. A close after 25 s without a reward is still NotWatched.
  if (viewed < AD_MIN_TIME) {
    Log::Info("[QXHub] 无效观看，视为失败");
    success = false;
  }
  Finish(
      success, extra,
      success ? RewardedOutcome::Watched : (shown_ ? RewardedOutcome::NotWatched : RewardedOutcome::Failed));
}

}  // namespace siege::hub
