#pragma once

#include <cstdint>
#include <string>

#include "hub/settings/QXHubSettings.h"

namespace siege::hub {

enum class ReportAction : std::int32_t { Click = 0, Shown = 1, Complete = 2 };

// An ad-report adaptor (install attribution): told about ad clicks, shows and
// completions. Vendor picks its configuration entry in the settings.
class IAdReport {
 public:
  virtual ~IAdReport() = default;
  virtual AnalyticsVendor Vendor() const = 0;
  virtual void Init(const AnalyticsConfig::ConfigItem& config) = 0;
  virtual void OnUserGuideComplete() {}
  virtual void OnApplicationFocusChanged(bool /*focus*/) {}
  virtual void ReportAd(ReportAction /*action*/, const std::string& /*provider*/, const std::string& /*adId*/,
                        bool /*success*/) {}
  // The type name the composite logs when it adds the adaptor.
  virtual std::string Name() const = 0;
};

}  // namespace siege::hub
