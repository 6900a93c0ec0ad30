/*
 * Collects common and user properties and passes them, with the events, to an SDK object that
 * exists only once Init has run. Properties set earlier wait in commonProps_ and userProps_; a
 * later change sends the whole set again, not just the changed key. Events are not kept back:
 * before Init they are logged as an error and dropped. The desktop SDK turns the calls into lines
 * of the analytics file.
 */
#include "hub/analytics/AnalyticsSensors.h"

#include <stdexcept>

#include "engine/Log.h"
#include "hub/analytics/AnalyticsEventFile.h"

namespace siege::hub {

AnalyticsSensors::AnalyticsSensors()
    : AnalyticsSensors(
          [](const std::string&, bool, int, int) { return std::make_unique<DesktopSensorsSdk>(); }) {}

AnalyticsSensors::AnalyticsSensors(SensorsSdkFactory factory) : factory_(std::move(factory)) {}

void AnalyticsSensors::Init(const AnalyticsConfig::ConfigItem* config) {
  if (!config) throw std::invalid_argument("SensorsData has no analytics entry in the hub settings");
  // The entry's appId is what the factory receives as the server address.
  analyticsWrapper_ = factory_(config->appId, config->debug, kAllBits, kAllBits);
  // The common properties go first because the install event carries them: on the desktop
  // TrackInstallation writes whatever was registered up to then.
  analyticsWrapper_->RegisterSuperProperties(commonProps_);
  analyticsWrapper_->ProfileSet(userProps_);
  analyticsWrapper_->TrackInstallation();
}

ISensorsSdk::Properties AnalyticsSensors::ParseInfo(const std::vector<std::string>& info) {
  ISensorsSdk::Properties props = ISensorsSdk::Properties::object();
  for (const std::string& item : info) {
    const size_t colon = item.find(':');
    if (colon == std::string::npos) continue;
    props[item.substr(0, colon)] = item.substr(colon + 1);
  }
  return props;
}

void AnalyticsSensors::CustomEvent(const std::string& eventId, const Info& info) {
  // No info and an empty list differ: an empty list passes this check and the event is sent
  // without properties of its own.
  if (!info) {
    engine::Log::Error("info = null!");
    return;
  }
  ISensorsSdk::Properties props = ParseInfo(*info);
  if (!analyticsWrapper_) {
    engine::Log::Error("_analyticsWrapper = null!");
    return;
  }
  analyticsWrapper_->Track(eventId, props);
}

void AnalyticsSensors::UpdateCommonProperty(const std::string& key, const std::string& value) {
  commonProps_[key] = value;
  if (analyticsWrapper_) analyticsWrapper_->RegisterSuperProperties(commonProps_);
}

void AnalyticsSensors::UpdateUserProperty(const std::string& key, const std::string& value) {
  userProps_[key] = value;
  if (analyticsWrapper_) analyticsWrapper_->ProfileSet(userProps_);
}

void DesktopSensorsSdk::ProfileSet(const Properties& properties) {
  AnalyticsEventFile::Write(AnalyticsVendor::Sensors, "$profile_set", properties);
}

void DesktopSensorsSdk::TrackInstallation() {
  AnalyticsEventFile::Write(AnalyticsVendor::Sensors, "$AppInstall", super_);
}

void DesktopSensorsSdk::Track(const std::string& eventId, const Properties& properties) {
  Properties all = super_;
  // The event's own value wins over a super property of the same name, which keeps its place in
  // the order: {"a":"1"} with the event's {"a":"2","b":"3"} is written as {"a":"2","b":"3"}.
  for (const auto& [key, value] : properties.items()) all[key] = value;
  AnalyticsEventFile::Write(AnalyticsVendor::Sensors, eventId, std::move(all));
}

}  // namespace siege::hub
