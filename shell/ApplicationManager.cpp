/*
 * Starts the analytics, ad and reporting services once and keeps their owner alive across scene
 * changes. The first instance to wake claims the shared handle, runs Init and then schedules a
 * delayed tracking report. Later instances destroy themselves before reaching any of that.
 */
#include "shell/ApplicationManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "hub/AnalyticsDataRangers.h"
#include "hub/AnalyticsSensors.h"
#include "hub/QXHub.h"
#include "hub/TrackingIOAdReport.h"
#include "hub/settings/QXHubSettings.h"
#include "shell/ads/DesktopAds.h"

namespace siege::shell {

namespace {
engine::Handle<ApplicationManager> g_instance;
}

ApplicationManager* ApplicationManager::Instance() { return g_instance.Get(); }

void ApplicationManager::Awake() {
  if (g_instance && g_instance.Get() != this) {
    GetEngine().Destroy(GetGameObject());
    return;
  }
  g_instance = this;
  GetEngine().DontDestroyOnLoad(GetGameObject());
  Init();
  StartRoutine(ReportLater());
}

void ApplicationManager::OnDestroy() {
  // A duplicate being destroyed must not clear the handle that belongs to the surviving instance.
  if (g_instance.Get() == this) g_instance.Reset();
}

void ApplicationManager::Init() {
  std::vector<std::shared_ptr<hub::IAnalytics>> analytics{std::make_shared<hub::AnalyticsDataRangers>(),
                                                          std::make_shared<hub::AnalyticsSensors>()};
  std::vector<std::shared_ptr<hub::IAdReport>> reports{std::make_shared<hub::TrackingIOAdReport>()};
  std::optional<hub::QXHubSettings> settings;
  // Once ads are initialised the settings are not loaded again, and the optional stays empty, just
  // as it does after a failed load.
  if (!hub::QXHub::IsAdsInitialized()) {
    try {
      settings = hub::QXHubLoader::LoadSettings();
    } catch (const hub::HubSettingsError& e) {
      // The game starts anyway, without ads.
      engine::Log::Error(std::string("[QXHub] ") + e.what() + "; the game starts without ads");
    }
  }
  // The provider has to be made before the next line moves settings away.
  std::shared_ptr<hub::INativeAds> ad = MakeDesktopAdProvider(settings);
  hub::QXHub::Init(std::move(settings), std::move(analytics), std::move(ad), std::move(reports));
  InstallAdsRoad();
}

void ApplicationManager::ReportTracking() {
  // Set ahead of the call, so code reached from the report already sees it as done.
  reported_ = true;
  hub::TrackingIOAdReport::ReportSensor(*this);
}

engine::Routine ApplicationManager::ReportLater() {
  // Counts game time, so the wait follows the engine's clock and not the device's.
  co_await engine::WaitGameSeconds(kReportDelaySeconds);
  ReportTracking();
}

}  // namespace siege::shell
