/*
 * Gives analytics vendors a printable name and looks up their entry in the hub settings.
 */
#include "hub/analytics/AnalyticsConfig.h"

namespace siege::hub {

std::string VendorName(AnalyticsVendor vendor) {
  switch (vendor) {
    case AnalyticsVendor::None:
      return "None";
    case AnalyticsVendor::DataRangers:
      return "DataRangers";
    case AnalyticsVendor::OHayo:
      return "OHayo";
    case AnalyticsVendor::Sensors:
      return "Sensors";
    case AnalyticsVendor::TrackingIO:
      return "TrackingIO";
    case AnalyticsVendor::FineBoost:
      return "FineBoost";
    case AnalyticsVendor::Dmp:
      return "Dmp";
    case AnalyticsVendor::VivoUnion:
      return "VivoUnion";
  }
  // An unknown value such as 9 gives "9".
  return std::to_string(static_cast<int32_t>(vendor));
}

const AnalyticsConfig::ConfigItem* AnalyticsConfig::Find(AnalyticsVendor vendor) const {
  // The result points into entries, so it is valid only until that vector changes.
  for (const ConfigItem& item : entries)
    if (item.vendor == vendor) return &item;
  return nullptr;
}

}  // namespace siege::hub
