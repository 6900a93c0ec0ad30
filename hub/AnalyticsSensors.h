#pragma once

#include <map>
#include <string>

#include "hub/RecordingAnalytics.h"

namespace siege::hub {

// Desktop stand-in for the SensorsData analytics adaptor: records events and
// keeps the common and user properties (both empty at first). Like the SDK it
// fronts, the latest one made is reachable process-wide.
class AnalyticsSensors : public RecordingAnalytics {
 public:
  AnalyticsSensors();
  ~AnalyticsSensors() override;
  AnalyticsSensors(const AnalyticsSensors&) = delete;
  AnalyticsSensors& operator=(const AnalyticsSensors&) = delete;

  // The living adaptor made last, or nullptr.
  static AnalyticsSensors* Current();

  void SetCommonProperty(const std::string& key, const std::string& value) { commonProperties[key] = value; }
  void SetUserProperty(const std::string& key, const std::string& value) { userProperties[key] = value; }

  std::map<std::string, std::string> commonProperties;
  std::map<std::string, std::string> userProperties;

 private:
  AnalyticsSensors* previous_;
};

}  // namespace siege::hub
