/*
 * Connects the game's ad calls to the Java mediator and its callbacks back to the ad events.
 * Outgoing calls pass through Call to the bridge object that Init creates, so Init has to come
 * before the loads and shows. Incoming callbacks arrive in Invoke on a foreign thread, are looked
 * up in a fixed table by name and argument count, and are queued for the main thread, where the
 * table's function raises the event. A callback that does not fit the table is logged there and
 * dropped.
 */
#include "hub/bridge/TTAbuAndroidNativeAds.h"

#include <stdexcept>

#include "engine/Log.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/ads/EngineThreadDispatcher.h"

namespace siege::hub {

namespace {

using A = std::vector<std::string>;
using E = AdEventDefine;

// One row per callback; the raise runs on the main thread.
#define SIEGE_ROW1(java, Raise)                 \
  {                                             \
    java, 1, [](const A& a) { E::Raise(a[0]); } \
  }
// The number in each row is the arity that Invoke checks before it queues the raise; the lambda
// indexes a[0] and up without a check of its own, so the two must agree.
#define SIEGE_ROW2(java, Raise)                       \
  {                                                   \
    java, 2, [](const A& a) { E::Raise(a[0], a[1]); } \
  }
#define SIEGE_ROW3(java, Raise)                             \
  {                                                         \
    java, 3, [](const A& a) { E::Raise(a[0], a[1], a[2]); } \
  }

// The Java names and counts are a contract with the mediator's side. DesktopMediator answers with
// these names too, so a name changed in one place alone ends as a dropped callback.
const std::vector<AdsAndroidCallbacks::Row> kContract{
    SIEGE_ROW2("OnPluginRewardedVideoShown", RaiseRewardedVideoShownEvent),
    SIEGE_ROW1("OnPluginRewardedVideoLoaded", RaiseRewardedVideoLoadedEvent),
    SIEGE_ROW2("OnPluginRewardedVideoDidGetReward", RaiseRewardedVideoGotRewardEvent),
    SIEGE_ROW2("OnPluginRewardedVideoClosed", RaiseRewardedVideoClosedEvent),
    SIEGE_ROW1("OnPluginRewardedVideoExpired", RaiseRewardedVideoExpiredEvent),
    SIEGE_ROW2("OnPluginRewardedVideoFailedToLoad", RaiseRewardedVideoFailedToLoadEvent),
    SIEGE_ROW3("OnPluginRewardedVideoFailedToPlay", RaiseRewardedVideoFailedToPlayEvent),
    SIEGE_ROW1("OnPluginInterstitialLoaded", RaiseInterstitialLoadedEvent),
    SIEGE_ROW1("OnPluginInterstitialShown", RaiseInterstitialShownEvent),
    SIEGE_ROW1("OnPluginInterstitialClicked", RaiseInterstitialClickedEvent),
    SIEGE_ROW1("OnPluginInterstitialClosed", RaiseInterstitialClosedEvent),
    SIEGE_ROW1("OnPluginInterstitialExpired", RaiseInterstitialExpiredEvent),
    SIEGE_ROW2("OnPluginInterstitialFailed", RaiseInterstitialFailedEvent),
    SIEGE_ROW1("OnPluginFullscreenVideoLoaded", RaiseFullscreenVideoLoadedEvent),
    SIEGE_ROW1("OnPluginFullscreenVideoClosed", RaiseFullscreenVideoClosedEvent),
    SIEGE_ROW1("OnPluginFullscreenVideoExpired", RaiseFullscreenVideoExpiredEvent),
    SIEGE_ROW1("OnPluginFullscreenVideoShown", RaiseFullscreenVideoShownEvent),
    SIEGE_ROW2("OnPluginFullscreenVideoFailedToLoad", RaiseFullscreenVideoFailedToLoadEvent),
    SIEGE_ROW2("OnPluginFullscreenVideoFailedToPlay", RaiseFullscreenVideoFailedToPlayEvent),
    SIEGE_ROW1("OnPluginBannerStartLoad", RaiseBannerStartLoadEvent),
    SIEGE_ROW1("OnPluginBannerLoaded", RaiseBannerLoadedEvent),
    SIEGE_ROW1("OnPluginBannerShown", RaiseBannerShownEvent),
    SIEGE_ROW1("OnPluginBannerClicked", RaiseBannerClickedEvent),
    SIEGE_ROW2("OnPluginBannerFailed", RaiseBannerFailedEvent),
    SIEGE_ROW1("OnPluginSplashStartLoad", RaiseSplashStartLoadEvent),
    SIEGE_ROW1("OnPluginSplashLoaded", RaiseSplashLoadedEvent),
    SIEGE_ROW1("OnPluginSplashShow", RaiseSplashShowEvent),
    SIEGE_ROW1("OnPluginSplashCompleted", RaiseSplashCompletedEvent),
    SIEGE_ROW2("OnPluginSplashFailed", RaiseSplashFailedEvent),
};

#undef SIEGE_ROW1
#undef SIEGE_ROW2
#undef SIEGE_ROW3

}  // namespace

const std::vector<AdsAndroidCallbacks::Row>& AdsAndroidCallbacks::Contract() { return kContract; }

void AdsAndroidCallbacks::Invoke(std::string_view method, std::vector<std::string> args) {
  // Runs on the Java thread: find the row, copy, queue; logging waits for the main thread.
  const Row* row = nullptr;
  // The names in the table are distinct, so at most one row fits, and the pointer stays valid
  // because the table is constant and lives as long as the program.
  for (const Row& r : kContract)
    if (method == r.javaName) row = &r;
  // A string_view may point to text that ends with this call, so the queued log line needs its own
  // copy.
  std::string name(method);
  // This check is what lets the raise functions index freely: "OnPluginBannerFailed" with one
  // argument is dropped here, since its row reads a[1].
  if (!row || static_cast<int>(args.size()) != row->arity) {
    std::size_t count = args.size();
    EngineThreadDispatcher::DispatchInEngineThread([name, count] {
      engine::Log::Error("[QXHub] dropped an ad callback " + name + " with " + std::to_string(count) +
                         " argument(s)");
    });
    return;
  }
  // The raise function is copied and the arguments moved into the queued work, so nothing in it
  // refers to this call's stack.
  EngineThreadDispatcher::DispatchInEngineThread(
      [raise = row->raise, args = std::move(args)] { raise(args); });
}

TTAbuAndroidNativeAds::TTAbuAndroidNativeAds(std::shared_ptr<bridge::IBridge> bridge, std::string productName)
    : bridge_(std::move(bridge)), productName_(std::move(productName)) {}

// The provider is checked before anything is created, so a mismatch throws and leaves the earlier
// state as it was.
void TTAbuAndroidNativeAds::Init(const AdSlots& adSlots) {
  if (adSlots.Provider != Providers::TouTiao)
    throw HubSettingsError("The provider type of AdSlots is not matched! Expecting TouTiao.");
  _providerName = ProviderName(adSlots.Provider);
  _callbacks = std::make_shared<AdsAndroidCallbacks>();
  // The object must exist before Call, which passes _ttAds as the target.
  _ttAds = bridge_->NewObject(kMediatorClass);
  // The order and types of these four arguments are the Java method's signature; DesktopMediator
  // looks for the proxy at index 3. The callbacks object is shared between this class and the
  // bridge side.
  Call("Init",
       {adSlots.AdsAppId, productName_, false, bridge::Proxy{AdsAndroidCallbacks::kInterface, _callbacks}});
}

// Errors are not caught here: what the bridge throws for an unknown method or a missing object
// reaches the caller.
void TTAbuAndroidNativeAds::Call(std::string_view method, bridge::Args args) {
  bridge_->CallVoid(_ttAds, method, args);
}

// The second parameter is not passed on; the mediator gets the ad id alone.
void TTAbuAndroidNativeAds::LoadRewardAd(const std::string& adId, bool) { Call("LoadRewardAd", {adId}); }
void TTAbuAndroidNativeAds::ShowRewardAd(const std::string& adId, const std::string& extra) {
  Call("ShowRewardAd", {adId, extra});
}
void TTAbuAndroidNativeAds::LoadInterstitialAd(const std::string& adId) {
  Call("LoadInterstitialAd", {adId});
}
// No ad id goes along, so the mediator has to remember which one was loaded; DesktopMediator uses
// the last.
void TTAbuAndroidNativeAds::ShowInterstitialAd() { Call("ShowInterstitialAd", {}); }
void TTAbuAndroidNativeAds::LoadFullscreenAd(const std::string& adId) { Call("LoadFullscreenAd", {adId}); }
void TTAbuAndroidNativeAds::ShowFullscreenAd() { Call("ShowFullscreenAd", {}); }
void TTAbuAndroidNativeAds::DisplayBannerAd(const std::string& adId, BannerAdPosition position) {
  Call("DisplayBannerAd", {adId, static_cast<std::int32_t>(position)});
}
void TTAbuAndroidNativeAds::RemoveBannerAd() { Call("RemoveBannerAd", {}); }
void TTAbuAndroidNativeAds::ShowSplashAd(const std::string& adId) { Call("ShowSplashAd", {adId}); }
std::string TTAbuAndroidNativeAds::GetProperty(const std::string& adId, const std::string& name) {
  // Before Init there is no object to ask, so this gives an empty text, where the other calls
  // would hand the bridge an empty handle.
  if (!_ttAds) return "";
  bridge::Args args{adId, name};
  return bridge_->CallString(_ttAds, "GetProperty", args);
}

}  // namespace siege::hub
