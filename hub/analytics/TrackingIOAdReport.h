#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hub/IAdReport.h"
#include "hub/settings/QXHubSettings.h"

namespace siege::engine {
class RoutineOwner;
}

namespace siege::hub {

// The TrackingIO SDK calls the attribution report makes.
class ITrackingIo {
 public:
  virtual ~ITrackingIo() = default;
  virtual void SetDebug(bool on) = 0;
  virtual void Init(const std::string& appKey, const std::string& channel) = 0;
  virtual void Register(const std::string& account) = 0;
  virtual void Login(const std::string& account) = 0;
  virtual void CustomEvent(const std::string& name) = 0;
  virtual std::string DeviceId() = 0;
};

// The desktop's TrackingIO: its events go to the analytics file; there is
// no device id here.
class DesktopTrackingIo : public ITrackingIo {
 public:
  void SetDebug(bool) override {}
  void Init(const std::string&, const std::string&) override {}
  void Register(const std::string&) override {}
  void Login(const std::string&) override {}
  void CustomEvent(const std::string& name) override;
  std::string DeviceId() override { return ""; }
};

// One read attribution answer (the "info" member of the JSON answer).
struct AttributionAnswer {
  std::string result, spreadname, channel, ua, uip, planid, groupid, creativeid;
  int64_t clicktime = 0;  // milliseconds since 1970-01-01 00:00:00

  // Nothing when the text is not JSON, has no "info" object or no text
  // "result"; members of another type read as empty (clicktime as 0).
  static std::optional<AttributionAnswer> Parse(const std::string& text);
};

// The install-attribution report: forwards the hub's ad clicks, shows and
// completions to TrackingIO, and once per install asks the attribution
// endpoint where the install came from.
class TrackingIOAdReport : public IAdReport {
 public:
  static constexpr const char* ReportedKey = "TrackingIOAdReport.Reported";
  // "reyun_activation" went out; it is not repeated while the query is retried.
  static constexpr const char* ActivationSentKey = "TrackingIOAdReport.ActivationSent";
  static constexpr const char* kAccount = "tessalindDefaultUser";
  static constexpr const char* kQueryPath = "/tkio/attributionquery";
  // The desktop build stands in for the Android one.
  static constexpr const char* kOs = "android";
  // The extra of the TrackingIO entry naming where the query goes (scheme,
  // host and port, no path); none or empty: no query is sent.
  static constexpr const char* kEndpointExtra = "attribution_endpoint";

  // With the desktop SDK.
  TrackingIOAdReport();
  explicit TrackingIOAdReport(std::shared_ptr<ITrackingIo> sdk);

  std::string Name() const override { return "TrackingIO"; }
  AnalyticsVendor Vendor() const override { return AnalyticsVendor::TrackingIO; }
  // Keeps config for the attribution query and starts the SDK.
  void Init(const AnalyticsConfig::ConfigItem& config) override;
  // "event_1" (click), "event_2" (shown), "event_3" (complete); the rest of
  // the report is not used.
  void ReportAd(ReportAction action, const std::string& provider, const std::string& adId,
                bool success) override;

  // Once per install, from the start-up: sets "reyun_id", sends
  // "reyun_activation" (once) and starts the attribution query as a routine
  // of host. The install counts as reported only once an answer was read;
  // until then a later launch asks again.
  static void ReportSensor(engine::RoutineOwner& host);
  static bool Reported();
  // Whether a query of this process is still under way.
  static bool QueryPending();

  static void SetRequestTimeout(std::chrono::milliseconds timeout);
  // The query address, every value percent-encoded; "" when the endpoint is
  // empty or may not carry a device id (only https, or http to this machine).
  static std::string QueryUrl(const std::string& endpoint, const std::string& appKey,
                              const std::string& deviceId);

  static void ResetForTests();
};

}  // namespace siege::hub
