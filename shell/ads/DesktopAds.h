#pragma once

#include <memory>
#include <optional>

#include "hub/INativeAds.h"
#include "hub/bridge/DesktopMediator.h"
#include "hub/settings/QXHubSettings.h"

namespace siege::shell {

// The desktop's ad provider as the hub settings choose it: the Java-mediator
// provider over the desktop mediator (ads shown on the simulated ad screen),
// or BypassAd. nullptr without settings.
std::shared_ptr<hub::INativeAds> MakeDesktopAdProvider(const std::optional<hub::QXHubSettings>& settings);
// The mediator made last while it lives (tests wait on its thread), or nullptr.
std::shared_ptr<hub::DesktopMediator> CurrentDesktopMediator();

// Connects the rewarded-ad road to the screens: the dialog host's overlay and
// tips, the sound's listener volume and the watched-ad count.
void InstallAdsRoad();

}  // namespace siege::shell
