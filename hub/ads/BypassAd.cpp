/*
 * Stands in for an ad provider by raising ad bus events itself. Loads and shows go through Delay,
 * which picks an end-of-frame routine or an unscaled timer.
 */
#include "hub/ads/BypassAd.h"

#include "engine/Log.h"
#include "engine/Routine.h"
#include "hub/ads/AdEventDefine.h"
#include "hub/settings/QXHubBehaviour.h"

namespace siege::hub {

namespace {
// Takes action by value, so the coroutine owns it after Delay has returned.
engine::Routine AtEndOfFrame(std::function<void()> action) {
  co_await engine::WaitEndOfFrame();
  action();
}
}  // namespace

void BypassAd::Init(const AdSlots& adSlots) { _providerName = ProviderName(adSlots.Provider); }

void BypassAd::Delay(std::function<void()> action, double time) {
  // A time of 0 takes the end-of-frame path below; 0.01 and 0.02 use the timer.
  if (time > 0.001) {
    QXHubBehaviour::InvokeAfterUnscaled(std::move(action), time);
    return;
  }
  if (QXHubBehaviour* host = QXHubBehaviour::Instance())
    host->StartRoutine(AtEndOfFrame(std::move(action)));
  else
    engine::Log::Error("[QXHub] BypassAd: no engine runs, the answer was dropped");
}

void BypassAd::LoadRewardAd(const std::string& adId, bool) {
  Delay([adId] { AdEventDefine::RaiseRewardedVideoLoadedEvent(adId); }, 0);
}

void BypassAd::ShowRewardAd(const std::string& adId, const std::string& extra) {
  auto shown = [adId, extra] { AdEventDefine::RaiseRewardedVideoShownEvent(adId, extra); };
  Delay(shown, 0);
  Delay(shown, 0.01);
  Delay([adId, extra] { AdEventDefine::RaiseRewardedVideoGotRewardEvent(adId, extra); }, 0.02);
}

}  // namespace siege::hub
