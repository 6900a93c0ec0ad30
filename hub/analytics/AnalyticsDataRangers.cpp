/*
 * Sends analytics events to the DataRangers Java class through a bridge. AnalyticsDataRangers
 * passes its calls to DataRangersAndroid, which packs them into typed arguments for static Java
 * methods. The default constructor plugs in DesktopDataRangers, a bridge that accepts just the
 * calls this adaptor makes and writes the events to the analytics event file. Init has to come
 * before CustomEvent, or the desktop bridge throws.
 */
#include "hub/analytics/AnalyticsDataRangers.h"

#include <stdexcept>

#include "hub/analytics/AnalyticsEventFile.h"

namespace siege::hub {

void DataRangersAndroid::Init(const std::string& appId, const std::string& appName,
                              const std::string& channel) {
  sdkWrapper_ = bridge_->NewObject(kClassName);
  // Order and types must match the Java method: three strings, then a bool. The desktop bridge
  // checks the same.
  const bridge::Arg args[] = {appId, appName, channel, false};
  bridge_->CallStaticVoid(kClassName, "Init", args);
}

void DataRangersAndroid::CustomEvent(const std::string& eventId, const std::vector<std::string>& info) {
  const bridge::Arg args[] = {eventId, info};
  bridge_->CallStaticVoid(kClassName, "CustomEvent", args);
}

AnalyticsDataRangers::AnalyticsDataRangers() : AnalyticsDataRangers(std::make_shared<DesktopDataRangers>()) {}

AnalyticsDataRangers::AnalyticsDataRangers(std::shared_ptr<bridge::IBridge> bridge)
    : android_(std::move(bridge)) {}

void AnalyticsDataRangers::Init(const AnalyticsConfig::ConfigItem* config) {
  // Find gives null for a vendor without an entry, which ends here instead of being dereferenced
  // below.
  if (!config) throw std::invalid_argument("DataRangers has no analytics entry in the hub settings");
  android_.Init(config->appId, config->appName, config->channel);
}

void AnalyticsDataRangers::CustomEvent(const std::string& eventId, const Info& info) {
  // The Java side takes a String[]; a missing list goes as an empty one.
  android_.CustomEvent(eventId, info.value_or(std::vector<std::string>{}));
}

namespace {

// Imitates the Java error for a method that does not exist, so a wrong call fails on the desktop
// too.
[[noreturn]] void Refuse(std::string_view what) {
  throw std::runtime_error("java.lang.NoSuchMethodError: " + std::string(what));
}

// Refuses a missing argument or one of another type. The reference points into args and lives no
// longer than they do.
template <typename T>
const T& ArgAt(std::span<const bridge::Arg> args, size_t i, std::string_view method) {
  if (i >= args.size() || !std::holds_alternative<T>(args[i]))
    Refuse(std::string(DataRangersAndroid::kClassName) + "." + std::string(method) +
           bridge::JniSignature(args, false));
  return std::get<T>(args[i]);
}

}  // namespace

bridge::Object DesktopDataRangers::NewObject(std::string_view className) {
  if (className != DataRangersAndroid::kClassName)
    throw std::runtime_error("java.lang.ClassNotFoundException: " + std::string(className));
  // Each object gets a new number as its handle.
  return bridge::Object{nextId_++};
}

void DesktopDataRangers::CallVoid(bridge::Object, std::string_view method, std::span<const bridge::Arg>) {
  // The adaptor makes static calls only, so instance calls are refused.
  Refuse(method);
}

std::string DesktopDataRangers::CallString(bridge::Object, std::string_view method,
                                           std::span<const bridge::Arg>) {
  Refuse(method);
}

void DesktopDataRangers::CallStaticVoid(std::string_view className, std::string_view method,
                                        std::span<const bridge::Arg> args) {
  if (className != DataRangersAndroid::kClassName)
    throw std::runtime_error("java.lang.ClassNotFoundException: " + std::string(className));
  if (method == "Init" && args.size() == 4) {
    // The values are not used; the calls only check the types.
    ArgAt<std::string>(args, 0, method);
    ArgAt<std::string>(args, 1, method);
    ArgAt<std::string>(args, 2, method);
    ArgAt<bool>(args, 3, method);
    started_ = true;
    return;
  }
  if (method == "CustomEvent" && args.size() == 2) {
    const std::string& eventId = ArgAt<std::string>(args, 0, method);
    const auto& info = ArgAt<std::vector<std::string>>(args, 1, method);
    if (!started_) throw std::runtime_error("DataRangers: CustomEvent before Init");
    // The list becomes a JSON array: "a", "b" is written as ["a","b"], and an empty list as [].
    AnalyticsEventFile::Write(AnalyticsVendor::DataRangers, eventId, nlohmann::ordered_json(info));
    return;
  }
  // A wrong name or argument count ends here, with the signature in the message.
  Refuse(std::string(className) + "." + std::string(method) + bridge::JniSignature(args, false));
}

}  // namespace siege::hub
