#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace siege::hub {

// Which service an analytics or ad-report adaptor talks to.
enum class AnalyticsVendor : int32_t {
  None = 0,
  DataRangers = 1,
  OHayo = 2,
  Sensors = 3,
  TrackingIO = 4,
  FineBoost = 5,
  Dmp = 6,
  VivoUnion = 7,
};

// The enumeration name ("DataRangers"), or the number for an unknown value.
std::string VendorName(AnalyticsVendor vendor);

// The analytics part of the hub settings: one entry per vendor.
struct AnalyticsConfig {
  struct Extra {
    std::string key;
    std::string value;
  };
  struct ConfigItem {
    AnalyticsVendor vendor = AnalyticsVendor::None;
    std::string appId;  // the SensorsData adaptor reads it as its server address
    std::string channel;
    std::string appName;
    bool debug = false;
    std::vector<Extra> extra;  // read by no adaptor
    // Where the attribution query goes (scheme, host and port, no path); empty:
    // no query is sent. Only the TrackingIO entry uses it.
    std::string endpoint;
  };

  std::vector<ConfigItem> entries;

  // The first entry of that vendor, or nullptr.
  const ConfigItem* Find(AnalyticsVendor vendor) const;
};

}  // namespace siege::hub
