#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/IAnalytics.h"
#include "hub/bridge/JavaBridge.h"

namespace siege::hub {

// The DataRangers wrapper's Java contract: an object of the wrapper class is
// made at start, then its static "Init" and "CustomEvent" are called.
class DataRangersAndroid {
 public:
  static constexpr const char* kClassName = "com.tessalind.hub.datarangers.SdkWrapper";

  explicit DataRangersAndroid(std::shared_ptr<bridge::IBridge> bridge) : bridge_(std::move(bridge)) {}

  void Init(const std::string& appId, const std::string& appName, const std::string& channel);
  void CustomEvent(const std::string& eventId, const std::vector<std::string>& info);

 private:
  std::shared_ptr<bridge::IBridge> bridge_;
  bridge::Object sdkWrapper_;
};

// Events only: DataRangers takes no common or user properties.
class AnalyticsDataRangers : public IAnalytics {
 public:
  // On the desktop the wrapper is served by DesktopDataRangers.
  AnalyticsDataRangers();
  explicit AnalyticsDataRangers(std::shared_ptr<bridge::IBridge> bridge);

  AnalyticsVendor Vendor() const override { return AnalyticsVendor::DataRangers; }
  // Throws std::invalid_argument without a settings entry.
  void Init(const AnalyticsConfig::ConfigItem* config) override;
  void CustomEvent(const std::string& eventId, const Info& info) override;

 private:
  DataRangersAndroid android_;
};

// The desktop's side of the DataRangers wrapper class: every event it is
// handed goes to the analytics file as the raw list of "name:value" texts.
// Any other class or call is refused the way the Java side would refuse it.
class DesktopDataRangers : public bridge::IBridge {
 public:
  bridge::Object NewObject(std::string_view className) override;
  void CallVoid(bridge::Object target, std::string_view method, std::span<const bridge::Arg> args) override;
  std::string CallString(bridge::Object target, std::string_view method,
                         std::span<const bridge::Arg> args) override;
  void CallStaticVoid(std::string_view className, std::string_view method,
                      std::span<const bridge::Arg> args) override;

 private:
  bool started_ = false;
  std::uint32_t nextId_ = 1;
};

}  // namespace siege::hub
