/*
 * Keeps the ad provider, the ad reports and the ad slots in one static State and passes the game's
 * ad calls on to them. Init fills that State from the settings: the reports first, then the
 * provider, then a slot for each ad id that is set, and last the delayed first loads. Later calls
 * look up their slot there, so a call made before Init or for an ad kind without an id finds null
 * and takes its fallback. Reward slots call back into this class for AutoLoad, the provider name
 * and reporting.
 */
#include "hub/ads/QXAds.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/settings/QXHubBehaviour.h"

namespace siege::hub {

namespace {

using Log = engine::Log;

// The slots get the provider as a raw pointer, so nativeAd must outlive them. Members are
// destroyed in reverse order, so standing above the slots it goes after them.
struct State {
  bool initiated = false;
  std::shared_ptr<INativeAds> nativeAd;
  std::shared_ptr<CompositeAdReport> adReport;
  AdSlots adSlots;
  std::vector<std::unique_ptr<RewardAd>> rewardAds;
  std::unique_ptr<InterstitialAd> interstitialAd;
  std::unique_ptr<FullscreenVideoAd> fullscreenVideoAd;
  std::unique_ptr<BannerAd> bannerAd;
  std::unique_ptr<SplashAd> splashAd;
  std::function<bool()> reachable;
};

// Built on the first call, so it does not depend on the initialisation order of other statics.
State& S() {
  static State state;
  return state;
}

// Calling an empty std::function throws std::bad_function_call, so an action the caller left out
// is skipped.
void Done(const AdAction& a) {
  if (a) a();
}

}  // namespace

void QXAds::Init(std::shared_ptr<INativeAds> ad, std::vector<std::shared_ptr<IAdReport>> adReport,
                 const QXHubSettings& settings, std::function<void()> onInited) {
  State& s = S();
  // Checked before anything is stored, so a throw here leaves the State as it was.
  if (!settings.AndroidAdSlots) throw HubSettingsError("AdSlots is null!");
  s.adSlots = *settings.AndroidAdSlots;
  // Having no ads still counts as initiated: onInited runs and IsInitiated is true, while after a
  // first Init nativeAd stays null and IsEnabled is false. Only a configured provider that came
  // without its object is logged as an error.
  if (s.adSlots.Provider == Providers::None || !ad) {
    if (s.adSlots.Provider != Providers::None) Log::Error("[QXHub] no native ad provider: ads are off");
    s.initiated = true;
    if (onInited) onInited();
    return;
  }
  auto composite = std::make_shared<CompositeAdReport>();
  for (auto& report : adReport) {
    if (!report) continue;
    const AnalyticsConfig::ConfigItem* entry = settings.AndroidAdReport.Find(report->Vendor());
    if (!entry) {
      // One unconfigured report must not cost the game its ads.
      Log::Error("[QXHub] QXHubLoader: AndroidAdReport has no entry for the vendor " +
                 VendorName(report->Vendor()) + "; that report stays off");
      continue;
    }
    report->Init(*entry);
    composite->Add(report);
  }
  // The provider is stored only after its Init has returned, so if that throws on a first Init,
  // IsEnabled and IsInitiated both stay false.
  ad->Init(s.adSlots);
  s.adReport = std::move(composite);
  s.nativeAd = std::move(ad);
  AutoLoad = s.nativeAd->EnableAutoFill();
  Log::Info("[QXHub] Init ads " + s.nativeAd->GetProvider() + ", autoload: " + (AutoLoad ? "True" : "False"));

  const auto& ids = s.adSlots.RewardVideoAdIds;
  // Each slot keeps the index of its id, because callers pass that index: ids "a", "", "c" give
  // slots at 0 and 2 and a null at 1. The list is used only when its first id is set.
  if (!ids.empty() && !ids[0].adId.empty()) {
    s.rewardAds.resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (!ids[i].adId.empty())
        s.rewardAds[i] = std::make_unique<RewardAd>(s.nativeAd.get(), ids[i].adId, ids[i].express);
  }
  INativeAds* native = s.nativeAd.get();
  if (!s.adSlots.InterstitialAdId.empty())
    s.interstitialAd = std::make_unique<InterstitialAd>(native, s.adSlots.InterstitialAdId);
  if (!s.adSlots.FullscreenVideoAdId.empty())
    s.fullscreenVideoAd = std::make_unique<FullscreenVideoAd>(native, s.adSlots.FullscreenVideoAdId);
  if (!s.adSlots.BannerAdId.empty()) s.bannerAd = std::make_unique<BannerAd>(native, s.adSlots.BannerAdId);
  if (!s.adSlots.SplashAdId.empty())
    s.splashAd = std::make_unique<SplashAd>(native, s.adSlots.SplashAdId, s.adSlots.BypassOnFirstLaunch);

  s.initiated = true;
  // The first loads wait one second. Without AutoLoad none is started here, and a reward slot then
  // loads on its first Show.
  if (AutoLoad) QXHubBehaviour::InvokeAfter([] { StartAutoLoad(); }, 1.0);
  if (onInited) onInited();
}

bool QXAds::IsInitiated() { return S().initiated; }
bool QXAds::IsEnabled() { return S().nativeAd != nullptr; }
INativeAds* QXAds::GetNativeAds() { return S().nativeAd.get(); }
const AdSlots& QXAds::Slots() { return S().adSlots; }
std::string QXAds::ProviderName() { return hub::ProviderName(S().adSlots.Provider); }

void QXAds::StartAutoLoad() {
  State& s = S();
  for (auto& slot : s.rewardAds)
    if (slot) slot->LoadAd();
  if (s.interstitialAd) s.interstitialAd->LoadAd();
  if (s.fullscreenVideoAd) s.fullscreenVideoAd->LoadAd();
}

// Gives null both for an index out of range and for a slot whose id was empty. The State keeps
// ownership, so the pointer ends with ResetForTests.
RewardAd* QXAds::GetRewardAd(int index) {
  auto& slots = S().rewardAds;
  if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
  return slots[static_cast<std::size_t>(index)].get();
}

// Tells that the slot exists, not that an ad is loaded: RewardAd::Show can wait for the load.
bool QXAds::IsRewardedVideoAvailable(int index) { return GetRewardAd(index) != nullptr; }

void QXAds::ShowRewardedVideo(int index, const std::string& extra, RewardCompletion onComplete) {
  RewardAd* slot = GetRewardAd(index);
  if (!slot) {
    Log::Info("[QXHub] 没有注册激励广告. Index: " + std::to_string(index));
    if (onComplete) onComplete(false, "", extra);
    return;
  }
  Log::Info("[QXHub] 展示激励广告. Index: " + std::to_string(index));
  // The completion goes in before Show, so an event raised during Show finds it and an older
  // pending request is answered before the new show begins.
  slot->SetCompletion(std::move(onComplete), extra);
  slot->Show(extra);
}

void QXAds::OnAdButtonClick(int index) {
  RewardAd* slot = GetRewardAd(index);
  if (slot && S().adReport) S().adReport->ReportAd(ReportAction::Click, ProviderName(), slot->AdId(), true);
}

void QXAds::ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                     bool success) {
  // adReport is null before Init and when a first Init left the ads off; reports are then dropped
  // without a log line.
  if (S().adReport) S().adReport->ReportAd(action, provider, adId, success);
}

void QXAds::OnUserGuideComplete() {
  if (S().adReport) S().adReport->OnUserGuideComplete();
}

void QXAds::OnApplicationFocusChanged(bool focus) {
  if (S().adReport) S().adReport->OnApplicationFocusChanged(focus);
}

bool QXAds::IsInterstitialAvailable() { return S().interstitialAd && S().interstitialAd->IsLoaded(); }

void QXAds::ShowInterstitial(AdAction onComplete) {
  State& s = S();
  // Unlike a rewarded video, an ad that is not loaded is not waited for: the completion runs at
  // once, so the caller's flow goes on.
  if (IsInterstitialAvailable()) {
    s.interstitialAd->AdCompleted = std::move(onComplete);
    s.interstitialAd->Show();
    return;
  }
  Log::Info(s.interstitialAd ? "[QXHub] 插屏广告未加载" : "[QXHub] 没有注册插屏广告");
  Done(onComplete);
}

bool QXAds::IsFullscreenVideoAvailable() {
  return S().fullscreenVideoAd && S().fullscreenVideoAd->IsLoaded();
}

void QXAds::ShowFullscreenVideo(AdAction onComplete) {
  State& s = S();
  if (IsFullscreenVideoAvailable()) {
    // Set before Show, so an ad that ends during the call still finds its action.
    s.fullscreenVideoAd->AdCompleted = std::move(onComplete);
    s.fullscreenVideoAd->Show();
    return;
  }
  Log::Info(s.fullscreenVideoAd ? "[QXHub] Fullscreen ad is not loaded yet."
                                : "[QXHub] No registered fullscreen ad slot.");
  Done(onComplete);
}

bool QXAds::IsBannerAvailable() { return S().bannerAd != nullptr; }

void QXAds::ShowBanner(bool isAtBottom, AdAction onAdDisplayed, AdAction onAdFailed) {
  BannerAd* banner = S().bannerAd.get();
  if (!banner) {
    Log::Error("[QXHub] ShowBanner without a banner slot");
    return;
  }
  // Both actions are in place before the provider is asked, so an event raised during Show already
  // reaches this caller.
  banner->AdShown = std::move(onAdDisplayed);
  banner->AdFail = std::move(onAdFailed);
  banner->Show(isAtBottom ? BannerAdPosition::Bottom : BannerAdPosition::Top);
}

void QXAds::HideBanner() {
  if (BannerAd* banner = S().bannerAd.get())
    banner->Hide();
  else
    Log::Error("[QXHub] HideBanner without a banner slot");
}

bool QXAds::IsSplashAvailable() { return S().splashAd != nullptr; }

void QXAds::ShowSplash(AdAction onComplete, bool autoCleanup) {
  SplashAd* splash = S().splashAd.get();
  if (!splash) {
    Done(onComplete);
    return;
  }
  // first takes the caller's action before onComplete is overwritten, so the wrapper calls that
  // action and not itself. A later ShowSplash finds no slot and completes at once.
  if (autoCleanup) {
    // The slot goes once its splash ended, after the caller's action (the
    // slot touches nothing of itself after calling it).
    onComplete = [first = std::move(onComplete)] {
      Done(first);
      DestroySplash();
    };
  }
  splash->AdComplete = std::move(onComplete);
  splash->Show();
}

void QXAds::DestroySplash() {
  // A second call, or one after the automatic clean-up, ends here.
  if (!S().splashAd) return;
  S().splashAd->Destroy();
  S().splashAd.reset();
}

std::string QXAds::GetProperty(const std::string& adId, const std::string& name) {
  return S().nativeAd ? S().nativeAd->GetProperty(adId, name) : "";
}

// Until a probe is set, the device counts as online.
bool QXAds::IsReachable() { return S().reachable ? S().reachable() : true; }
void QXAds::SetReachability(std::function<bool()> reachable) { S().reachable = std::move(reachable); }

int QXAds::AppLaunchCount() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  // Without a store the count is 0, the same as for a key never written.
  return store ? store->GetInt(kLaunchCountKey, 0) : 0;
}

void QXAds::ResetForTests() {
  S() = State{};
  // AutoLoad is a static outside State, so the assignment above does not reset it.
  AutoLoad = true;
}

}  // namespace siege::hub
