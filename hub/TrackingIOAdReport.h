#pragma once

#include <string>

#include "hub/IAdReport.h"

namespace siege::engine {
class RoutineOwner;
}

namespace siege::hub {

// The install-attribution report. On this desktop build there is no
// attribution SDK and no device identifier is read, and the attribution
// query is never sent (it is only sent on Android and iOS).
class TrackingIOAdReport : public IAdReport {
 public:
  static constexpr const char* ReportedKey = "TrackingIOAdReport.Reported";

  std::string Name() const override { return "TrackingIO"; }
  AnalyticsVendor Vendor() const override { return AnalyticsVendor::TrackingIO; }
  void Init(const AnalyticsConfig::ConfigItem& config) override { _config = config; }

  AnalyticsConfig::ConfigItem _config;

  // Once per install (the stored flag is set first, so a failure on the way
  // does not report twice): sets "reyun_id" as common and user property and
  // sends "reyun_activation". context would host the attribution query.
  static void ReportSensor(engine::RoutineOwner& context);

  // The attribution service's device id; empty on desktop.
  static std::string DeviceId();
  // Whether an attribution query is sent on this platform.
  static bool SendsAttributionQuery();
};

}  // namespace siege::hub
