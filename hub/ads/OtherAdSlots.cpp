/*
 * Implements the interstitial, full-screen video, banner and splash slots on top of an INativeAds
 * provider. A slot sends commands to the provider and learns the results from ad bus events, which
 * it turns into its own actions such as AdLoaded or AdCompleted. Interstitial and full-screen
 * slots load again after an ad ends, expires or fails to load, as long as QXAds::AutoLoad is on.
 * The listeners capture the slot, so the destructors call Destroy, which unsubscribes them and
 * clears _nativeAds to mark the slot as dead.
 */
#include "hub/ads/OtherAdSlots.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/ads/QXAds.h"
#include "hub/settings/QXHubBehaviour.h"

namespace siege::hub {

namespace {
using Log = engine::Log;
using E = AdEventDefine;

void Call(const AdAction& a) {
  if (a) a();
}

// Takes the action out before calling it: it may set a new one.
void CallOnce(AdAction& a) {
  // Emptied before the call, so a nested completion cannot run the same action twice, and an
  // action set during the call is not overwritten. The explicit null is needed because a
  // moved-from std::function has no specified content.
  AdAction taken = std::move(a);
  a = nullptr;
  Call(taken);
}

// Reloads at once when online, after a delay of game time when offline.
void ReloadAfterFailure(const SlotLife& life, double delay, std::function<void()> load) {
  // With automatic loading off there is no retry, and loading again is left to the caller.
  if (!QXAds::AutoLoad) return;
  if (QXAds::IsReachable()) {
    load();
    return;
  }
  Log::Info("[QXHub] 网络不可用，将重试");
  QXHubBehaviour::InvokeAfter(life.Guard(std::move(load)), delay);
}

// Listeners ignore events of another ad id.
template <class... A, class F>
typename AdEvent<std::string, A...>::Listener On(AdEvent<std::string, A...>& event, const std::string& adId,
                                                 F&& fn) {
  // The listener keeps its own copy of the id and passes on only the remaining arguments. A slot
  // "A1" ignores an event for "B2", while ("A1", "no fill") reaches its handler as just "no fill".
  return event.Subscribe([adId, fn = std::forward<F>(fn)](const std::string& id, const A&... a) {
    if (id == adId) fn(a...);
  });
}

std::string AdIdLine(const char* head, const std::string& id) { return std::string(head) + id; }

void LogFailure(const char* head, const std::string& id, const std::string& error) {
  Log::Info(std::string(head) + id + ". " + error);
  Log::Info(error);
}

}  // namespace

// ---- interstitial

InterstitialAd::InterstitialAd(INativeAds* nativeAds, std::string adId)
    : _adId(std::move(adId)), _nativeAds(nativeAds) {
  Log::Info(AdIdLine("[QXHub] 插屏创建 ", _adId));
  loaded_ = On(E::OnInterstitialLoadedEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] 插屏已加载 ", _adId));
    // Set before AdLoaded runs, so the action already finds the slot loaded.
    _loaded = true;
    Call(AdLoaded);
  });
  shown_ = On(E::OnInterstitialShownEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] 插屏已展示 ", _adId));
    // This flag is what keeps ShowTimeoutCheck from forcing a completion.
    _shown = true;
  });
  clicked_ = On(E::OnInterstitialClickedEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] 插屏点击 ", _adId));
    Call(AdClicked);
  });
  closed_ = On(E::OnInterstitialClosedEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] 插屏关闭 ", _adId));
    Complete();
  });
  expired_ = On(E::OnInterstitialExpiredEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] 插屏过期 ", _adId));
    if (QXAds::AutoLoad) LoadAd();
  });
  // A failure does not complete a running show: if Shown never came, ShowTimeoutCheck ends it
  // later. When online, the new load starts before AdFailed is called.
  failed_ = On(E::OnInterstitialFailedEvent, _adId, [this](const std::string& error) {
    LogFailure("[QXHub] 插屏失败 ", _adId, error);
    ReloadAfterFailure(life_, kRetrySeconds, [this] { LoadAd(); });
    Call(AdFailed);
  });
}

InterstitialAd::~InterstitialAd() { Destroy(); }

void InterstitialAd::Destroy() {
  // The provider pointer doubles as the alive flag, so an explicit Destroy followed by the
  // destructor does its work once.
  if (!_nativeAds) return;
  Log::Info(AdIdLine("[QXHub] 插屏销毁 ", _adId));
  E::OnInterstitialLoadedEvent.Unsubscribe(loaded_);
  E::OnInterstitialShownEvent.Unsubscribe(shown_);
  E::OnInterstitialClickedEvent.Unsubscribe(clicked_);
  E::OnInterstitialClosedEvent.Unsubscribe(closed_);
  E::OnInterstitialExpiredEvent.Unsubscribe(expired_);
  E::OnInterstitialFailedEvent.Unsubscribe(failed_);
  // Pending actions are dropped, not called: a show still running at this point never reports its
  // end.
  AdLoaded = AdCompleted = AdClicked = AdFailed = nullptr;
  _nativeAds = nullptr;
}

void InterstitialAd::LoadAd() {
  Log::Info(AdIdLine("[QXHub] 插屏加载 ", _adId));
  if (!_nativeAds) return;
  // Cleared before the event and the provider call, because either may lead to Loaded at once, and
  // clearing afterwards would erase that answer.
  _loaded = false;
  E::RaiseInterstitialStartLoadEvent(_adId);
  _nativeAds->LoadInterstitialAd(_adId);
}

void InterstitialAd::Show() {
  Log::Info(AdIdLine("[QXHub] 插屏展示 ", _adId));
  if (!_nativeAds) return;
  // Reset before the provider call, so a Shown raised inside it is not lost.
  _shown = false;
  _nativeAds->ShowInterstitialAd();
  QXHubBehaviour::InvokeAfter(life_.Guard([this] { ShowTimeoutCheck(); }), kTimeoutSeconds);
}

void InterstitialAd::ShowTimeoutCheck() {
  if (_shown) return;
  Log::Info(AdIdLine("[QXHub] 插屏超时强制完成 ", _adId));
  Complete();
}

// Reached from Closed and from the time-out. If Closed arrives after the time-out, AdCompleted is
// already empty unless a new one was set, but another automatic load still starts. During
// AdCompleted the slot keeps its old _loaded value.
void InterstitialAd::Complete() {
  CallOnce(AdCompleted);
  if (QXAds::AutoLoad)
    LoadAd();
  else
    _loaded = false;
}

// ---- full-screen video

FullscreenVideoAd::FullscreenVideoAd(INativeAds* nativeAds, std::string adId)
    : _adId(std::move(adId)), _nativeAds(nativeAds) {
  Log::Info(AdIdLine("[QXHub] 创建全屏 ", _adId));
  loaded_ = On(E::OnFullscreenVideoLoadedEvent, _adId, [this] {
    Log::Info("[QXHub] 全屏已加载" + _adId);
    _loaded = true;
    Call(AdLoaded);
  });
  closed_ = On(E::OnFullscreenVideoClosedEvent, _adId, [this] {
    Log::Info("[QXHub] 全屏已关闭" + _adId);
    Complete();
  });
  expired_ = On(E::OnFullscreenVideoExpiredEvent, _adId, [this] {
    Log::Info("[QXHub] 全屏已过期" + _adId);
    if (QXAds::AutoLoad) LoadAd();
  });
  // Only a load failure retries and calls AdFailed; a playback failure goes through Complete
  // instead.
  failedToLoad_ = On(E::OnFullscreenVideoFailedToLoadEvent, _adId, [this](const std::string& error) {
    Log::Info("[QXHub] 全屏载入失败" + _adId);
    Log::Info(error);
    ReloadAfterFailure(life_, kRetrySeconds, [this] { LoadAd(); });
    Call(AdFailed);
  });
  failedToPlay_ = On(E::OnFullscreenVideoFailedToPlayEvent, _adId, [this](const std::string& error) {
    Log::Info("[QXHub] 全屏播放失败" + _adId);
    Log::Info(error);
    // Ends the show just as closing does, so whoever waits on AdCompleted continues in both cases.
    Complete();
  });
}

FullscreenVideoAd::~FullscreenVideoAd() { Destroy(); }

void FullscreenVideoAd::Destroy() {
  if (!_nativeAds) return;
  Log::Info(AdIdLine("[QXHub] 销毁全屏 ", _adId));
  E::OnFullscreenVideoLoadedEvent.Unsubscribe(loaded_);
  E::OnFullscreenVideoClosedEvent.Unsubscribe(closed_);
  E::OnFullscreenVideoExpiredEvent.Unsubscribe(expired_);
  E::OnFullscreenVideoFailedToLoadEvent.Unsubscribe(failedToLoad_);
  E::OnFullscreenVideoFailedToPlayEvent.Unsubscribe(failedToPlay_);
  AdLoaded = AdCompleted = AdFailed = nullptr;
  _nativeAds = nullptr;
}

void FullscreenVideoAd::LoadAd() {
  Log::Info(AdIdLine("[QXHub] 载入全屏 ", _adId));
  if (!_nativeAds) return;
  _loaded = false;
  E::RaiseFullscreenVideoStartLoadEvent(_adId);
  _nativeAds->LoadFullscreenAd(_adId);
}

// Starts no time-out, unlike the interstitial: the end comes from the Closed or FailedToPlay
// event.
void FullscreenVideoAd::Show() {
  Log::Info("[QXHub] 已显示全屏" + _adId);
  if (_nativeAds) _nativeAds->ShowFullscreenAd();
}

void FullscreenVideoAd::Complete() {
  // Cleared first, so AdCompleted already finds the slot unloaded. The automatic load follows the
  // action.
  _loaded = false;
  CallOnce(AdCompleted);
  if (QXAds::AutoLoad) LoadAd();
}

// ---- banner

BannerAd::BannerAd(INativeAds* nativeAds, std::string adId) : _adId(std::move(adId)), _nativeAds(nativeAds) {
  Log::Info(AdIdLine("[QXHub] Banner创建 ", _adId));
  shown_ = On(E::OnBannerShownEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] Banner已展示 ", _adId));
    // Used up by the first Shown event; later ones are only logged until AdShown is set again.
    // AdClicked stays in place and runs for each click.
    CallOnce(AdShown);
  });
  clicked_ = On(E::OnBannerClickedEvent, _adId, [this] {
    Log::Info(AdIdLine("[QXHub] Banner点击 ", _adId));
    Call(AdClicked);
  });
  failed_ = On(E::OnBannerFailedEvent, _adId, [this](const std::string& error) {
    LogFailure("[QXHub] Banner失败 ", _adId, error);
    // Banners have no retry: after a failure the caller decides whether to call Show again.
    Call(AdFail);
  });
}

BannerAd::~BannerAd() { Destroy(); }

void BannerAd::Destroy() {
  if (!_nativeAds) return;
  Log::Info(AdIdLine("[QXHub] Banner销毁 ", _adId));
  E::OnBannerShownEvent.Unsubscribe(shown_);
  E::OnBannerClickedEvent.Unsubscribe(clicked_);
  E::OnBannerFailedEvent.Unsubscribe(failed_);
  AdClicked = AdShown = AdFail = nullptr;
  _nativeAds = nullptr;
}

// There is no separate load step; the id and position go straight to the provider.
void BannerAd::Show(BannerAdPosition position) {
  Log::Info(AdIdLine("[QXHub] Banner展示 ", _adId));
  if (_nativeAds) _nativeAds->DisplayBannerAd(_adId, position);
}

void BannerAd::Hide() {
  Log::Info(AdIdLine("[QXHub] Banner隐藏 ", _adId));
  if (_nativeAds) _nativeAds->RemoveBannerAd();
}

// ---- splash

SplashAd::SplashAd(INativeAds* nativeAds, std::string adId, bool dontShowOnFirstLaunch)
    : _adId(std::move(adId)), _dontShowOnFirstLaunch(dontShowOnFirstLaunch), _nativeAds(nativeAds) {
  Log::Info(AdIdLine("[QXHub] 闪屏创建 ", _adId));
  // Subscribed directly instead of through On, so a completion or failure with any ad id ends this
  // splash.
  completed_ = E::OnSplashCompletedEvent.Subscribe([this](const std::string&) {
    Log::Info(AdIdLine("[QXHub] 闪屏完成 ", _adId));
    End();
  });
  failed_ = E::OnSplashFailedEvent.Subscribe([this](const std::string&, const std::string& error) {
    LogFailure("[QXHub] 闪屏失败 ", _adId, error);
    // A failure ends like a completion, so startup code waiting on AdComplete is not held up.
    End();
  });
}

SplashAd::~SplashAd() { Destroy(); }

void SplashAd::Destroy() {
  if (!_nativeAds) return;
  Log::Info(AdIdLine("[QXHub] 闪屏销毁 ", _adId));
  E::OnSplashCompletedEvent.Unsubscribe(completed_);
  E::OnSplashFailedEvent.Unsubscribe(failed_);
  AdComplete = nullptr;
  _nativeAds = nullptr;
}

void SplashAd::End() { CallOnce(AdComplete); }

void SplashAd::Show() {
  // A launch count of 1 skips the ad and a count of 2 shows it. The skip calls AdComplete inside
  // Show, so the action must be set beforehand.
  if (_dontShowOnFirstLaunch && QXAds::AppLaunchCount() <= 1) {
    Log::Info(AdIdLine("[QXHub] 闪屏首次启动跳过 ", _adId));
    End();
    return;
  }
  Log::Info(AdIdLine("[QXHub] 闪屏展示 ", _adId));
  if (_nativeAds) _nativeAds->ShowSplashAd(_adId);
}

}  // namespace siege::hub
