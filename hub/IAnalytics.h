#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/settings/QXHubSettings.h"

namespace siege::hub {

// One analytics service behind the hub.
class IAnalytics {
 public:
  using Info = std::optional<std::vector<std::string>>;

  virtual ~IAnalytics() = default;
  virtual AnalyticsVendor Vendor() const { return AnalyticsVendor::None; }
  // config: the settings entry of this adaptor's vendor, nullptr when there is none.
  virtual void Init(const AnalyticsConfig::ConfigItem* config) { (void)config; }
  // info holds "name:value" texts; nothing when the caller passed none.
  virtual void CustomEvent(const std::string& eventId, const Info& info) = 0;
  virtual void UpdateCommonProperty(const std::string& key, const std::string& value) {
    (void)key;
    (void)value;
  }
  virtual void UpdateUserProperty(const std::string& key, const std::string& value) {
    (void)key;
    (void)value;
  }
};

}  // namespace siege::hub
