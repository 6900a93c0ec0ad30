/*
 * Connects the hub's ad code to the shell. The provider factory follows the settings and, for the
 * mediator case, gives the mediator a callback that opens the simulated screen; a weak global lets
 * other code find that mediator while it lives. InstallAdsRoad fills a host with callbacks, and
 * those for dialogs and volume look up their object at call time, so it may be absent or replaced.
 */
#include "shell/ads/DesktopAds.h"

#include "engine/AudioPlayer.h"
#include "hub/ads/ADS_Manager.h"
#include "hub/ads/BypassAd.h"
#include "hub/bridge/TTAbuAndroidNativeAds.h"
#include "shell/DialogAlert.h"
#include "shell/MergeMain.h"
#include "shell/SoundControl.h"
#include "shell/ads/SimulatedAdScreen.h"

namespace siege::shell {

namespace {
std::weak_ptr<hub::DesktopMediator> g_mediator;
}

std::shared_ptr<hub::DesktopMediator> CurrentDesktopMediator() { return g_mediator.lock(); }

std::shared_ptr<hub::INativeAds> MakeDesktopAdProvider(const std::optional<hub::QXHubSettings>& settings) {
  if (!settings) return nullptr;
  if (settings->DesktopProvider == hub::DesktopAdProvider::BypassAd) return std::make_shared<hub::BypassAd>();
  auto mediator = std::make_shared<hub::DesktopMediator>();
  // The mediator keeps the opener, so a shared_ptr captured in it would form a cycle and the
  // mediator would never be freed.
  std::weak_ptr<hub::DesktopMediator> weak = mediator;
  g_mediator = mediator;
  mediator->SetScreenOpener(
      [weak](const hub::DesktopMediator::AdView& view) { SimulatedAdScreen::Open(weak, view); });
  return std::make_shared<hub::TTAbuAndroidNativeAds>(mediator, "Siege Lines");
}

void InstallAdsRoad() {
  hub::AdsManagerHost host;
  host.showAdLoading = [] {
    if (DialogAlert* d = DialogAlert::Instance()) d->ShowAdLoading();
  };
  host.hideAdLoading = [] {
    if (DialogAlert* d = DialogAlert::Instance()) d->HideAdLoading();
  };
  host.showTip = [](const std::string& text, float seconds) {
    if (DialogAlert* d = DialogAlert::Instance()) d->ShowMainText(text, seconds);
  };
  host.volume = [] {
    engine::AudioPlayer* player = SoundControl::GetAudioPlayer();
    return player ? player->MasterVolume() : 1.0f;
  };
  host.setVolume = [](float v) {
    if (engine::AudioPlayer* player = SoundControl::GetAudioPlayer()) player->SetMasterVolume(v);
  };
  host.countWatchedAd = [] { MergeMain::SetAdsAdd(); };
  hub::ADS_Manager::Install(std::move(host));
}

}  // namespace siege::shell
