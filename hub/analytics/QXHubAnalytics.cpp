/*
 * Keeps the process-wide analytics state, logs each event and forwards it to the composite of
 * started adaptors. Init has to come first: an event sent earlier is only logged, and a property
 * set earlier is lost, since nothing is queued here. At app start the launch count and enter times
 * are read from and written to the settings store, then reported as properties ahead of the
 * "app_enter" event.
 */
#include "hub/analytics/QXHubAnalytics.h"

#include <exception>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/analytics/AnalyticsTime.h"
#include "hub/analytics/CompositeAnalytics.h"

namespace siege::hub {

namespace {

struct State {
  // True once Init was called, even without a config, so IsInitiated can hold while IsEnabled does
  // not.
  bool initiated = false;
  std::unique_ptr<CompositeAnalytics> implementation;
};

State& S() {
  static State state;
  return state;
}

engine::ISettingsStore* Store() { return engine::Services::Current().store; }

// Properties that hold a device identifier: sent, but never written to the log.
bool IsDeviceId(const std::string& item) { return item.rfind("reyun_id:", 0) == 0; }

}  // namespace

void QXHubAnalytics::Init(std::vector<std::shared_ptr<IAnalytics>> analytics, const AnalyticsConfig* config) {
  State& s = S();
  if (s.initiated) return;
  // Set before anything can fail, so a start that failed is not tried again.
  s.initiated = true;
  if (!config) {
    engine::Log::Error("[QXHub]analytics is null! Analytics stays off.");
    return;
  }
  auto composite = std::make_unique<CompositeAnalytics>();
  for (auto& adaptor : analytics) {
    if (!adaptor) continue;
    try {
      // The adaptor is started before it is added, so one that throws never receives an event.
      adaptor->Init(config->Find(adaptor->Vendor()));
    } catch (const std::exception& e) {
      engine::Log::Error("[QXHub]analytics " + VendorName(adaptor->Vendor()) + " is off: " + e.what());
      continue;
    }
    composite->Add(std::move(adaptor));
  }
  // Installed even when no adaptor started: IsEnabled is then true and events go to an empty list.
  // Until this line events are only logged.
  s.implementation = std::move(composite);
}

bool QXHubAnalytics::IsInitiated() { return S().initiated; }

bool QXHubAnalytics::IsEnabled() { return S().implementation != nullptr; }

void QXHubAnalytics::TrackCustomEvent(const std::string& eventId, const IAnalytics::Info& info) {
  std::string joined = "null";
  if (info) {
    joined.clear();
    for (size_t i = 0; i < info->size(); ++i) {
      if (i > 0) joined += ",";
      // Only the log text is masked; the adaptors get info unchanged.
      joined += IsDeviceId((*info)[i]) ? std::string("reyun_id:<hidden>") : (*info)[i];
    }
  }
  engine::Log::Info("[QXHub]统计-自定义：" + eventId + " - (" + joined + ")");
  if (S().implementation) S().implementation->CustomEvent(eventId, info);
}

void QXHubAnalytics::UpdateCommonProperty(const std::string& key, const std::string& value) {
  if (S().implementation) S().implementation->UpdateCommonProperty(key, value);
}

void QXHubAnalytics::UpdateUserProperty(const std::string& key, const std::string& value) {
  if (S().implementation) S().implementation->UpdateUserProperty(key, value);
}

void QXHubAnalytics::OnAppStarted() {
  engine::ISettingsStore* store = Store();
  // The first launch counts as 1. Without a store nothing is counted.
  if (store) store->SetInt(KEY_LAUNCH_COUNT, store->GetInt(KEY_LAUNCH_COUNT, 0) + 1);
  UpdateCommonProperty("AppName", kProductName);
  UpdateCommonProperty("package_name", kPackageName);
  UpdateCommonProperty("game_version", engine::Application::Version());
  // One reading serves all the times below, so on a first launch register_time and recent_enter
  // are the same text.
  const std::string now = NowDateTimeText();
  // Written only while empty, so later launches keep the time of the first.
  if (store && RegisterTime().empty()) store->SetString(kRegisterTimeKey, now);
  // Without a store the present time stands in for the registration time.
  UpdateUserProperty("register_time", store ? RegisterTime() : now);
  UpdateUserProperty("recent_enter", now);
  // Must be read before the store is given the new time at the end, or it would report this launch
  // instead of the one before. It is empty on the first launch.
  UpdateUserProperty("last_enter", LastEnter());
  // Sent after the properties so that adaptors which attach them have the current values.
  TrackCustomEvent("app_enter", std::vector<std::string>{});
  if (store) store->SetString(kLastEnterKey, now);
}

int QXHubAnalytics::GetAppLaunchCount() {
  engine::ISettingsStore* store = Store();
  return store ? store->GetInt(KEY_LAUNCH_COUNT, 0) : 0;
}

std::string QXHubAnalytics::RegisterTime() {
  engine::ISettingsStore* store = Store();
  return store ? store->GetString(kRegisterTimeKey, "") : "";
}

std::string QXHubAnalytics::LastEnter() {
  engine::ISettingsStore* store = Store();
  return store ? store->GetString(kLastEnterKey, "") : "";
}

const AnalyticsConfig& QXHubAnalytics::DesktopConfig() {
  // Built on the first call and kept for the rest of the process, so the returned reference stays
  // valid.
  static const AnalyticsConfig config = [] {
    AnalyticsConfig c;
    c.entries = {{AnalyticsVendor::DataRangers, "desktop-datarangers", "desktop", kProductName},
                 {AnalyticsVendor::Sensors, "", "desktop", kProductName},
                 {AnalyticsVendor::TrackingIO, "desktop-trackingio", "desktop", kProductName}};
    return c;
  }();
  return config;
}

// Destroys the composite and lets Init run again. The launch count and the times in the settings
// store stay as they are.
void QXHubAnalytics::ResetForTests() { S() = State{}; }

}  // namespace siege::hub
