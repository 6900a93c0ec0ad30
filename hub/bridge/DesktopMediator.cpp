/*
 * Plays the ad mediator on the desktop by turning bridge calls into callbacks that a worker thread
 * delivers in order. CallVoid maps a method name to one or more queued jobs, and Run takes them
 * one by one and calls the proxy that Init stored. A show queues its Shown callback and then a job
 * that sends the screen opening to the main thread; the screen reports back through ViewReachedEnd
 * and ViewClosed, which queue the closing callbacks. The mutex guards the queue, the proxy and the
 * two flags, while the opener and the last loaded ids belong to the main thread. Init has to come
 * first, because a job run without a proxy is dropped.
 */
#include "hub/bridge/DesktopMediator.h"

#include <stdexcept>

#include "engine/Log.h"
#include "hub/ads/EngineThreadDispatcher.h"
#include "hub/bridge/TTAbuAndroidNativeAds.h"

namespace siege::hub {

namespace {

constexpr std::uint32_t kMediatorObject = 1;

// The result refers into args, so it may be used only while the caller's arguments live. A missing
// argument and one of another type throw alike.
const std::string& Text(std::span<const bridge::Arg> args, std::size_t i, std::string_view method) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
    throw std::runtime_error("NoSuchMethodError: " + std::string(method) + " wants a String at " +
                             std::to_string(i));
  return std::get<std::string>(args[i]);
}

// The names must match the callback table of AdsAndroidCallbacks letter for letter, including the
// splash one, which ends in Show and not Shown.
const char* ShownCallback(DesktopMediator::Kind kind) {
  switch (kind) {
    case DesktopMediator::Kind::Rewarded:
      return "OnPluginRewardedVideoShown";
    case DesktopMediator::Kind::Interstitial:
      return "OnPluginInterstitialShown";
    case DesktopMediator::Kind::Fullscreen:
      return "OnPluginFullscreenVideoShown";
    case DesktopMediator::Kind::Splash:
      return "OnPluginSplashShow";
  }
  return "";
}

}  // namespace

// The thread starts at once and uses the other members, so worker_ has to stay the last one
// declared.
DesktopMediator::DesktopMediator() : worker_([this] { Run(); }) {}

// Jobs still queued are run before the worker ends, so join() can wait for callbacks. The worker
// itself must not destroy the mediator, since it would join itself.
DesktopMediator::~DesktopMediator() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopMediator::SetScreenOpener(ScreenOpener opener) { main_->opener = std::move(opener); }

void DesktopMediator::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void DesktopMediator::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Copied under the lock, so the proxy stays alive for this job even if Init replaces it
    // meanwhile.
    std::shared_ptr<bridge::IProxy> proxy = proxy_;
    // Set in the same locked stretch as the pop; otherwise WaitIdle could see an empty queue while
    // a job is still to run.
    busy_ = true;
    // The job runs unlocked, so that other threads can queue meanwhile and a callback that calls
    // Post does not deadlock.
    lock.unlock();
    if (proxy) job(*proxy);
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

// Waits for the proxy calls to return, not for work they passed on to the main thread. Called from
// a job it would wait for itself forever.
void DesktopMediator::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DesktopMediator::Answer(std::string method, std::vector<std::string> args) {
  Post([method = std::move(method), args = std::move(args)](bridge::IProxy& proxy) {
    proxy.Invoke(method, args);
  });
}

void DesktopMediator::OpenScreen(AdView view) {
  // The argument count must fit the callback table: the rewarded callback takes the ad id and the
  // extra, the others the id alone. A wrong count gets the callback dropped.
  Answer(ShownCallback(view.kind), view.kind == Kind::Rewarded
                                       ? std::vector<std::string>{view.adId, view.extra}
                                       : std::vector<std::string>{view.adId});
  // The screen is the game's: it opens on the main thread, after the Shown
  // callback has been queued there.
  std::weak_ptr<MainSide> side = main_;
  // Goes through the queue instead of straight to the main thread, because the worker must first
  // run the Shown callback queued just before.
  Post([side, view, this](bridge::IProxy&) {
    EngineThreadDispatcher::DispatchInEngineThread([side, view, this] {
      // The mediator may be gone by the time this runs. main_ dies with it, so a failed lock means
      // that this must not be used.
      auto main = side.lock();
      if (!main) return;
      if (main->opener) {
        main->opener(view);
        return;
      }
      engine::Log::Error("[QXHub] desktop mediator: no ad screen to show " + view.adId);
      // Three arguments here, with the reason in the middle, as the table's row for this callback
      // expects.
      if (view.kind == Kind::Rewarded)
        Answer("OnPluginRewardedVideoFailedToPlay", {view.adId, "no ad screen", view.extra});
      if (view.kind == Kind::Splash) Answer("OnPluginSplashFailed", {view.adId, "no ad screen"});
    });
  });
}

// The screen should call this before ViewClosed: the queue keeps the order, so the reward then
// arrives ahead of the closing callback.
void DesktopMediator::ViewReachedEnd(const AdView& view) {
  if (view.kind == Kind::Rewarded) Answer("OnPluginRewardedVideoDidGetReward", {view.adId, view.extra});
}

void DesktopMediator::ViewClosed(const AdView& view) {
  switch (view.kind) {
    case Kind::Rewarded:
      Answer("OnPluginRewardedVideoClosed", {view.adId, view.extra});
      break;
    case Kind::Interstitial:
      Answer("OnPluginInterstitialClosed", {view.adId});
      break;
    case Kind::Fullscreen:
      Answer("OnPluginFullscreenVideoClosed", {view.adId});
      break;
    case Kind::Splash:
      Answer("OnPluginSplashCompleted", {view.adId});
      break;
  }
}

bridge::Object DesktopMediator::NewObject(std::string_view className) {
  if (className != TTAbuAndroidNativeAds::kMediatorClass)
    throw std::runtime_error("ClassNotFoundException: " + std::string(className));
  // The same handle each time; one mediator object stands for all of them.
  return bridge::Object{kMediatorObject};
}

void DesktopMediator::CallVoid(bridge::Object target, std::string_view method,
                               std::span<const bridge::Arg> args) {
  if (target.id != kMediatorObject) throw std::runtime_error("NullPointerException: no mediator object");
  if (method == "Init") {
    if (args.size() != 4 || !std::holds_alternative<bridge::Proxy>(args[3]))
      throw std::runtime_error("NoSuchMethodError: Init");
    // The worker reads proxy_ under this lock. Callbacks from now on go to the new proxy,
    // including jobs queued earlier but not yet run.
    std::lock_guard lock(mutex_);
    proxy_ = std::get<bridge::Proxy>(args[3]).impl;
    return;
  }
  if (method == "LoadRewardAd") return Answer("OnPluginRewardedVideoLoaded", {Text(args, 0, method)});
  if (method == "ShowRewardAd")
    return OpenScreen({Kind::Rewarded, Text(args, 0, method), Text(args, 1, method), kRewardedViewSeconds});
  if (method == "LoadInterstitialAd") {
    // The show call carries no ad id, so the latest load decides: after loading "a" and then "b",
    // a show reports "b". Without a load the id is empty.
    lastInterstitial_ = Text(args, 0, method);
    return Answer("OnPluginInterstitialLoaded", {lastInterstitial_});
  }
  if (method == "ShowInterstitialAd")
    return OpenScreen({Kind::Interstitial, lastInterstitial_, "", kOtherViewSeconds});
  if (method == "LoadFullscreenAd") {
    lastFullscreen_ = Text(args, 0, method);
    return Answer("OnPluginFullscreenVideoLoaded", {lastFullscreen_});
  }
  if (method == "ShowFullscreenAd")
    return OpenScreen({Kind::Fullscreen, lastFullscreen_, "", kOtherViewSeconds});
  if (method == "DisplayBannerAd") {
    // No banner strip on the desktop: it loads and reports itself shown.
    const std::string& id = Text(args, 0, method);
    // Each braced list copies the id, so the jobs may outlive args.
    Answer("OnPluginBannerStartLoad", {id});
    Answer("OnPluginBannerLoaded", {id});
    return Answer("OnPluginBannerShown", {id});
  }
  if (method == "RemoveBannerAd") return;
  if (method == "ShowSplashAd") {
    const std::string& id = Text(args, 0, method);
    Answer("OnPluginSplashStartLoad", {id});
    Answer("OnPluginSplashLoaded", {id});
    return OpenScreen({Kind::Splash, id, "", kOtherViewSeconds});
  }
  throw std::runtime_error("NoSuchMethodError: " + std::string(method));
}

// Answers directly on the calling thread, without the queue. Argument 0 is the ad id and argument
// 1 the property name; an unknown name gives an empty text.
std::string DesktopMediator::CallString(bridge::Object target, std::string_view method,
                                        std::span<const bridge::Arg> args) {
  if (target.id != kMediatorObject) throw std::runtime_error("NullPointerException: no mediator object");
  if (method != "GetProperty") throw std::runtime_error("NoSuchMethodError: " + std::string(method));
  const std::string& name = Text(args, 1, method);
  // Simulated views earn nothing and come from no ad network.
  if (name == "ecpm") return "0";
  if (name == "codeId") return Text(args, 0, method);
  return "";
}

void DesktopMediator::CallStaticVoid(std::string_view className, std::string_view method,
                                     std::span<const bridge::Arg>) {
  throw std::runtime_error("NoSuchMethodError: " + std::string(className) + "." + std::string(method));
}

}  // namespace siege::hub
