#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace siege::hub {

namespace detail {
// Every event of the bus registers here so tests can empty them all.
void RegisterAdEventReset(std::function<void()> reset);
}  // namespace detail

// One event of the ad bus. A listener is a shared handle: two handles made
// from the same lambda are different listeners, the same handle added twice
// is called twice, and Unsubscribe removes its last equal entry. Subscribing
// and unsubscribing are safe from any thread (the list is copied and swapped
// under a lock); Raise runs on the main thread, synchronously, in
// subscription order, and a throwing listener stops the rest and reaches the
// raiser.
template <class... Args>
class AdEvent {
 public:
  using Fn = std::function<void(const Args&...)>;
  using Listener = std::shared_ptr<const Fn>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  static Listener Make(Fn fn) { return std::make_shared<const Fn>(std::move(fn)); }

  void Subscribe(const Listener& listener) {
    if (!listener) return;
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<Listener>>(list_ ? *list_ : std::vector<Listener>{});
    next->push_back(listener);
    list_ = std::move(next);
  }
  // Makes a listener of fn, subscribes it and returns it for Unsubscribe.
  Listener Subscribe(Fn fn) {
    Listener l = Make(std::move(fn));
    Subscribe(l);
    return l;
  }
  // Removes the last entry equal to listener; false when there is none.
  bool Unsubscribe(const Listener& listener) {
    std::lock_guard lock(mutex_);
    if (!list_) return false;
    for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
      if (*it != listener) continue;
      auto next = std::make_shared<std::vector<Listener>>(*list_);
      next->erase(next->begin() + (list_->rend() - it - 1));
      list_ = std::move(next);
      return true;
    }
    return false;
  }
  void Raise(const Args&... args) const {
    std::shared_ptr<const std::vector<Listener>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = list_;
    }
    if (!snapshot) return;
    for (const Listener& l : *snapshot) (*l)(args...);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    list_.reset();
  }
  int Count() const {
    std::lock_guard lock(mutex_);
    return list_ ? static_cast<int>(list_->size()) : 0;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Listener>> list_;
};

// The ad side's event bus: every outcome of an ad, from the mediator's
// callbacks, the simulated provider or a slot starting a load.
struct AdEventDefine {
  using S = std::string;
#define SIEGE_AD_EVENT(Name, RaiseName, ...)                                 \
  static inline AdEvent<__VA_ARGS__> On##Name##Event;                        \
  static inline const bool registered##Name##_ =                             \
      (detail::RegisterAdEventReset([] { On##Name##Event.Clear(); }), true); \
  template <class... A>                                                      \
  static void Raise##RaiseName##Event(const A&... a) {                       \
    On##Name##Event.Raise(a...);                                             \
  }
  SIEGE_AD_EVENT(RewardedVideoStartLoad, RewardedVideoStartLoad, S)
  SIEGE_AD_EVENT(RewardedVideoLoaded, RewardedVideoLoaded, S)
  SIEGE_AD_EVENT(RewardedVideoGotReward, RewardedVideoGotReward, S, S)  // adId, position
  SIEGE_AD_EVENT(RewardedVideoClosed, RewardedVideoClosed, S, S)
  SIEGE_AD_EVENT(RewardedVideoExpired, RewardedVideoExpired, S)
  SIEGE_AD_EVENT(RewardedVideoShown, RewardedVideoShown, S, S)
  SIEGE_AD_EVENT(RewardedVideoFailedToLoad, RewardedVideoFailedToLoad, S, S)     // adId, error
  SIEGE_AD_EVENT(RewardedVideoFailedToPlay, RewardedVideoFailedToPlay, S, S, S)  // adId, error, position
  SIEGE_AD_EVENT(InterstitialStartLoad, InterstitialStartLoad, S)
  SIEGE_AD_EVENT(InterstitialLoaded, InterstitialLoaded, S)
  SIEGE_AD_EVENT(InterstitialShown, InterstitialShown, S)
  SIEGE_AD_EVENT(InterstitialClicked, InterstitialClicked, S)
  SIEGE_AD_EVENT(InterstitialClosed, InterstitialClosed, S)
  SIEGE_AD_EVENT(InterstitialExpired, InterstitialExpired, S)
  SIEGE_AD_EVENT(InterstitialFailed, InterstitialFailed, S, S)
  SIEGE_AD_EVENT(FullscreenVideoStartLoad, FullscreenVideoStartLoad, S)
  SIEGE_AD_EVENT(FullscreenVideoLoaded, FullscreenVideoLoaded, S)
  SIEGE_AD_EVENT(FullscreenVideoClosed, FullscreenVideoClosed, S)
  SIEGE_AD_EVENT(FullscreenVideoExpired, FullscreenVideoExpired, S)
  SIEGE_AD_EVENT(FullscreenVideoShown, FullscreenVideoShown, S)
  SIEGE_AD_EVENT(FullscreenVideoFailedToLoad, FullscreenVideoFailedToLoad, S, S)
  SIEGE_AD_EVENT(FullscreenVideoFailedToPlay, FullscreenVideoFailedToPlay, S, S)
  SIEGE_AD_EVENT(BannerStartLoad, BannerStartLoad, S)
  SIEGE_AD_EVENT(BannerLoaded, BannerLoaded, S)
  SIEGE_AD_EVENT(BannerShown, BannerShown, S)
  SIEGE_AD_EVENT(BannerClicked, BannerClicked, S)
  SIEGE_AD_EVENT(BannerFailed, BannerFailed, S, S)
  SIEGE_AD_EVENT(SplashVideoStartLoad, SplashStartLoad, S)
  SIEGE_AD_EVENT(SplashVideoLoaded, SplashLoaded, S)
  SIEGE_AD_EVENT(SplashShow, SplashShow, S)
  SIEGE_AD_EVENT(SplashCompleted, SplashCompleted, S)
  SIEGE_AD_EVENT(SplashFailed, SplashFailed, S, S)
#undef SIEGE_AD_EVENT

  // Drops every listener of every event (tests).
  static void ResetForTests();
};

}  // namespace siege::hub
