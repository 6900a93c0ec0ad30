/*
 * Reports the activation once per settings store: a stored flag is checked and set, then the
 * device id goes to the current sensors adaptor, if there is one, and out as an event through
 * QXHub.
 */
#include "hub/TrackingIOAdReport.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/AnalyticsSensors.h"
#include "hub/QXHub.h"

namespace siege::hub {

std::string TrackingIOAdReport::DeviceId() { return ""; }

bool TrackingIOAdReport::SendsAttributionQuery() { return false; }

void TrackingIOAdReport::ReportSensor(engine::RoutineOwner&) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) {
    engine::Log::Error("[QXHub]TrackingIO: no settings store, attribution not reported");
    return;
  }
  if (store->GetInt(ReportedKey, 0) == 1) return;
  // Set before anything is sent, so a later call returns early even if the reporting below did not
  // finish.
  store->SetInt(ReportedKey, 1);

  const std::string id = DeviceId();
  if (AnalyticsSensors* sensors = AnalyticsSensors::Current()) {
    sensors->SetCommonProperty("reyun_id", id);
    sensors->SetUserProperty("reyun_id", id);
  }
  QXHub::TrackCustomEvents("reyun_activation", std::vector<std::string>{"reyun_id:" + id});
  // The attribution query would start here as a routine of the context; this
  // platform sends none.
  if (!SendsAttributionQuery()) engine::Log::Info("[QXHub]TrackingIO: no attribution query on desktop");
}

}  // namespace siege::hub
