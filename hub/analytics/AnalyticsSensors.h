#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "hub/IAnalytics.h"

namespace siege::hub {

// The SensorsData SDK calls the adaptor makes. Properties are a JSON object
// of texts in the order they were first set.
class ISensorsSdk {
 public:
  using Properties = nlohmann::ordered_json;
  virtual ~ISensorsSdk() = default;
  virtual void RegisterSuperProperties(const Properties& properties) = 0;
  virtual void ProfileSet(const Properties& properties) = 0;
  virtual void TrackInstallation() = 0;
  virtual void Track(const std::string& eventId, const Properties& properties) = 0;
};

// Makes the SDK instance: server address, own log switch, automatic-event
// mask, network-type mask.
using SensorsSdkFactory = std::function<std::unique_ptr<ISensorsSdk>(const std::string& server, bool debug,
                                                                     int autoTrack, int network)>;

// Events and both kinds of properties go to SensorsData; properties set
// before the SDK starts are handed over when it starts.
class AnalyticsSensors : public IAnalytics {
 public:
  static constexpr int kAllBits = 255;

  // On the desktop the SDK is DesktopSensorsSdk.
  AnalyticsSensors();
  explicit AnalyticsSensors(SensorsSdkFactory factory);

  AnalyticsVendor Vendor() const override { return AnalyticsVendor::Sensors; }
  // Throws std::invalid_argument without a settings entry.
  void Init(const AnalyticsConfig::ConfigItem* config) override;
  void CustomEvent(const std::string& eventId, const Info& info) override;
  void UpdateCommonProperty(const std::string& key, const std::string& value) override;
  void UpdateUserProperty(const std::string& key, const std::string& value) override;

  const ISensorsSdk::Properties& CommonProperties() const { return commonProps_; }
  const ISensorsSdk::Properties& UserProperties() const { return userProps_; }

  // "name:value" texts as a property object: split at the first ':', texts
  // without one skipped, a later name replacing the earlier value.
  static ISensorsSdk::Properties ParseInfo(const std::vector<std::string>& info);

 private:
  ISensorsSdk::Properties commonProps_ = ISensorsSdk::Properties::object();
  ISensorsSdk::Properties userProps_ = ISensorsSdk::Properties::object();
  SensorsSdkFactory factory_;
  std::unique_ptr<ISensorsSdk> analyticsWrapper_;
};

// The desktop's SensorsData: what the SDK would upload goes to the analytics
// file instead. An event carries the super properties and then its own; a
// profile update is the line "$profile_set" with the whole profile; the
// install is "$AppInstall".
class DesktopSensorsSdk : public ISensorsSdk {
 public:
  void RegisterSuperProperties(const Properties& properties) override { super_ = properties; }
  void ProfileSet(const Properties& properties) override;
  void TrackInstallation() override;
  void Track(const std::string& eventId, const Properties& properties) override;

 private:
  Properties super_ = Properties::object();
};

}  // namespace siege::hub
