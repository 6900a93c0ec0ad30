/*
 * Takes a rewarded-ad request from a card id to one final callback. A request first asks the
 * interceptors, then checks that an ad is ready, then shows the overlay, mutes the sound, starts
 * the show through QXHub and freezes time. The completion handed to QXHub undoes this and runs
 * OnRewardedVideoComplete before the caller's callback. One State object, used without a lock,
 * holds the host functions, the count of running requests and the values to restore. Until Install
 * has run, the host functions are empty and their steps are skipped.
 */
#include "hub/ads/ADS_Manager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Services.h"
#include "hub/QXHub.h"
#include "hub/ads/QXAds.h"

namespace siege::hub {

namespace {

using Log = engine::Log;

struct State {
  bool installed = false;
  AdsManagerHost host;
  // Not owned: an interceptor must be unregistered before it is destroyed.
  std::vector<ShowAdInterceptor*> interceptors;
  int pending = 0;
  // What the first of the running requests found; put back when the last ends.
  std::optional<float> savedVolume;
  std::optional<float> savedTimeScale;
  AdEvent<std::string, std::string, std::string>::Listener failedToPlay;
  AdEvent<std::string, std::string>::Listener closed, gotReward;
};

State& S() {
  static State state;
  return state;
}

void HideAdLoading() {
  if (S().host.hideAdLoading) S().host.hideAdLoading();
}

void Tip(const std::string& text) {
  if (S().host.showTip)
    S().host.showTip(text, ADS_Manager::kTipSeconds);
  else
    Log::Info("[激励] " + text);
}

engine::FrameTime* Clock() { return engine::Services::Current().time; }

// A true ok is Watched without asking the slot; otherwise the slot's last outcome decides, and a
// missing slot counts as Failed.
RewardedOutcome OutcomeOfLastView(bool ok) {
  if (ok) return RewardedOutcome::Watched;
  RewardAd* slot = QXAds::GetRewardAd(ADS_Manager::GetRewardAdIndex());
  return slot ? slot->LastOutcome() : RewardedOutcome::Failed;
}

}  // namespace

void ADS_Manager::Install(AdsManagerHost host) {
  State& s = S();
  s.host = std::move(host);
  // A repeated call only replaces the host; subscribing again would add a second set of listeners.
  if (s.installed) return;
  s.installed = true;
  s.failedToPlay = AdEventDefine::OnRewardedVideoFailedToPlayEvent.Subscribe(
      [](const std::string&, const std::string&, const std::string&) { HideAdLoading(); });
  s.closed = AdEventDefine::OnRewardedVideoClosedEvent.Subscribe(
      [](const std::string&, const std::string&) { HideAdLoading(); });
  s.gotReward = AdEventDefine::OnRewardedVideoGotRewardEvent.Subscribe(
      [](const std::string&, const std::string&) { HideAdLoading(); });
  Log::Info("初始化<color=red>--------------------------------------------ads</color>");
}

bool ADS_Manager::IsInstalled() { return S().installed; }
int ADS_Manager::PendingCount() { return S().pending; }

bool ADS_Manager::RequestRewardedAd(const std::string& placement,
                                    std::function<void(RewardedOutcome)> onEnd) {
  return UI_ShowRewardedVideo(placement,
                              [onEnd = std::move(onEnd)](bool ok, const std::string&, const std::string&) {
                                RewardedOutcome outcome = OutcomeOfLastView(ok);
                                if (outcome == RewardedOutcome::NotWatched) Tip(kClosedEarlyTip);
                                if (outcome == RewardedOutcome::Failed) Tip(kNoAdTip);
                                if (onEnd) onEnd(outcome);
                              });
}

bool ADS_Manager::UI_ShowRewardedVideo(const std::string& _ads_message, Callback callback) {
  State& s = S();
  const std::string cardId = _ads_message;
  if (cardId.empty()) return false;
  // Loops over a copy, so SkipAd may register or unregister interceptors without invalidating the
  // loop. The first one that returns true ends the request.
  for (ShowAdInterceptor* i : std::vector<ShowAdInterceptor*>(s.interceptors)) {
    if (!i->SkipAd(cardId)) continue;
    // No ad runs on this path, so overlay, sound and pending count stay untouched and the ad id is
    // empty.
    OnRewardedVideoComplete(ShowAdResult::Intercepted, "", cardId);
    if (callback) callback(true, "", cardId);
    return true;
  }
  if (!QXHub::PrepareToShowRewardAd(GetRewardAdIndex())) {
    Tip(kNoAdTip);
    return false;
  }
  if (s.host.showAdLoading) s.host.showAdLoading();
  // Only the first of overlapping requests saves the volume, since a later one would read the
  // muted 0. Starting at 0.8, request A saves 0.8, B saves nothing, and 0.8 returns when the last
  // of them ends.
  if (s.pending == 0) s.savedVolume = s.host.volume ? s.host.volume() : 1.0f;
  if (s.host.setVolume) s.host.setVolume(0);
  // Counted before the show starts: a completion inside the call would otherwise clamp to 0 first,
  // and the count would then stay at 1.
  ++s.pending;
  // A completion may come at once (no slot, a provider answering in the same
  // frame): the freeze below is only set while the request still runs.
  auto done = std::make_shared<bool>(false);
  QXHub::ShowRewardedVideoAd(GetRewardAdIndex(), cardId,
                             [done, callback](bool ok, const std::string& adId, const std::string& extra) {
                               State& st = S();
                               *done = true;
                               // Lowered before OnRewardedVideoComplete, which restores time only
                               // when no request is left.
                               st.pending = std::max(0, st.pending - 1);
                               if (st.pending == 0 && st.savedVolume) {
                                 if (st.host.setVolume) st.host.setVolume(*st.savedVolume);
                                 st.savedVolume.reset();
                               }
                               HideAdLoading();
                               OnRewardedVideoComplete(
                                   ok ? ShowAdResult::ShowSucceed : ShowAdResult::ShowFailed, adId, extra);
                               if (callback) callback(ok, adId, extra);
                             });
  SendTestEvent("total_number_ads_start", cardId, "start");
  Log::Info("播放广告==" + cardId);
  if (!*done && Clock()) {
    // An overlapping request finds the scale already at 0, so the value saved by the first one is
    // kept.
    if (!s.savedTimeScale) s.savedTimeScale = Clock()->TimeScale();
    Clock()->SetTimeScale(0);
  }
  return true;
}

void ADS_Manager::OnRewardedVideoComplete(ShowAdResult result, const std::string& /*adId*/,
                                          const std::string& extra) {
  State& s = S();
  // Time comes back as the first request found it, once no request runs.
  if (s.pending == 0 && s.savedTimeScale) {
    if (Clock()) Clock()->SetTimeScale(*s.savedTimeScale);
    s.savedTimeScale.reset();
  }
  // Time is already restored here; without a card id there is nothing to broadcast or count.
  if (extra.empty()) return;
  Log::Info("[激励]广告完成，领取奖励结果: " + ResultName(result));
  // The card id itself is the message name, and it is sent for all three results.
  if (engine::Messenger* m = engine::Services::Current().messenger; m && m->HasListener(extra))
    m->Broadcast(extra);
  switch (result) {
    case ShowAdResult::Intercepted:
      return;
    case ShowAdResult::ShowSucceed:
    case ShowAdResult::ShowFailed:
      // A failed show is counted like a successful one; an interception is not.
      if (s.host.countWatchedAd) s.host.countWatchedAd();
      return;
  }
  throw std::out_of_range("result");
}

std::string ADS_Manager::ResultName(ShowAdResult result) {
  switch (result) {
    case ShowAdResult::Intercepted:
      return "Intercepted";
    case ShowAdResult::ShowSucceed:
      return "ShowSucceed";
    case ShowAdResult::ShowFailed:
      return "ShowFailed";
  }
  return std::to_string(static_cast<int>(result));
}

void ADS_Manager::RegisterInterceptor(ShowAdInterceptor* interceptor) {
  auto& list = S().interceptors;
  // Ignores null and duplicates, so each interceptor is asked at most once per request.
  if (interceptor && std::find(list.begin(), list.end(), interceptor) == list.end())
    list.push_back(interceptor);
}

void ADS_Manager::UnregisterInterceptor(ShowAdInterceptor* interceptor) {
  auto& list = S().interceptors;
  list.erase(std::remove(list.begin(), list.end(), interceptor), list.end());
}

void ADS_Manager::SendTestEvent(const std::string& events) {
  if (!QXHub::IsAnalyticsEnabled()) {
    Log::Info("统计不可用");
    return;
  }
  QXHub::TrackCustomEvents(events, std::nullopt);
}

void ADS_Manager::SendTestEvent(const std::string& events, const std::string& key, const std::string& value) {
  if (!QXHub::IsAnalyticsEnabled()) {
    Log::Info("统计不可用");
    return;
  }
  // The pair travels as one string: card id "revive" with value "start" becomes "revive:start".
  QXHub::TrackCustomEvents(events, std::vector<std::string>{key + ":" + value});
}

void ADS_Manager::ResetForTests() {
  State& s = S();
  // Unsubscribe matches by handle, so this must come before the state that holds the handles is
  // replaced.
  AdEventDefine::OnRewardedVideoFailedToPlayEvent.Unsubscribe(s.failedToPlay);
  AdEventDefine::OnRewardedVideoClosedEvent.Unsubscribe(s.closed);
  AdEventDefine::OnRewardedVideoGotRewardEvent.Unsubscribe(s.gotReward);
  s = State{};
}

}  // namespace siege::hub
