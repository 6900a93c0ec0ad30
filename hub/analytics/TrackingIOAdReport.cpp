/*
 * Forwards ad clicks, shows and completions to an SDK object as named events, and runs the
 * install-attribution query until one answer has been read. Construction and Init fill one
 * process-wide state with the SDK and the config; the static ReportSensor reads it later, so both
 * must come first. ReportSensor sets the device id properties, sends the activation event, builds
 * the address and hands a routine to its host. The routine waits for a blocking GET on a worker
 * thread, then turns the answer into a custom event and user properties. Two stored flags carry
 * the progress from one launch to the next.
 */
#include "hub/analytics/TrackingIOAdReport.h"

#include <future>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/RoutineOwner.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/QXHub.h"
#include "hub/analytics/AnalyticsEventFile.h"
#include "hub/analytics/AnalyticsTime.h"
#include "hub/analytics/HttpGet.h"

namespace siege::hub {

namespace {

constexpr const char* kLabel = "attributionquery";

// Shared by all instances and the static methods. config stays unset until Init, which is how
// ReportSensor tells that nothing was started. There is no lock: the worker thread gets copies of
// the address and the timeout and does not touch this state.
struct State {
  std::optional<AnalyticsConfig::ConfigItem> config;
  std::shared_ptr<ITrackingIo> sdk;
  bool pending = false;
  std::chrono::milliseconds timeout{10000};
};

State& S() {
  static State state;
  return state;
}

// Clears the pending mark however the routine ends (also when its host goes).
struct PendingGuard {
  PendingGuard() { S().pending = true; }
  ~PendingGuard() { S().pending = false; }
  // A copy would clear the mark when it died, while the query was still running.
  PendingGuard(const PendingGuard&) = delete;
  PendingGuard& operator=(const PendingGuard&) = delete;
};

// The device id never reaches the log, even echoed back by the server.
std::string Scrub(std::string text, const std::string& deviceId) {
  // The query carries the id percent-encoded, so an echo can hold either form.
  for (const std::string& id : {deviceId, UrlEncode(deviceId)}) {
    // An empty text is found at every position, so the loop below would insert the mark without
    // end.
    if (id.empty()) continue;
    // The mark is 11 characters long; the search goes on behind it, so text already replaced is
    // not scanned again.
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 11))
      text.replace(at, id.size(), "<device id>");
  }
  return text;
}

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Both early returns leave ReportedKey unset, which is what lets a later launch ask again. The
// HTTP status appears only in the log: a body that parses counts as the answer.
void HandleAnswer(const HttpAnswer& answer, const std::string& deviceId) {
  if (answer.networkError) {
    engine::Log::Warning(std::string(kLabel) + ": Error: " + Scrub(answer.errorText, deviceId));
    return;
  }
  engine::Log::Info(std::string(kLabel) + ":\nReceived: " + Scrub(answer.body, deviceId));
  std::optional<AttributionAnswer> read = AttributionAnswer::Parse(answer.body);
  if (!read) {
    engine::Log::Warning(std::string(kLabel) + ": the answer cannot be read (HTTP " +
                         std::to_string(answer.status) + "); asked again at a later launch");
    return;
  }
  AttributionAnswer& info = *read;
  if (info.result == "organic") {
    // Replaces whatever channel the answer held, so the event and the user property carry the same
    // fixed text.
    info.channel = "自然量";
    QXHub::TrackCustomEvents("reyun_callback",
                             std::vector<std::string>{"result:" + info.result, "ry_channel:" + info.channel});
    QXHub::UpdateUserProperty("ry_channel", info.channel);
  } else {
    const std::string clicktime = DateTimeText(info.clicktime, 0);
    QXHub::TrackCustomEvents(
        "reyun_callback",
        std::vector<std::string>{"result:" + info.result, "ry_spreadname:" + info.spreadname,
                                 "ry_channel:" + info.channel, "ry_clicktime:" + clicktime,
                                 "ry_ua:" + info.ua, "ry_uip:" + info.uip, "ry_planid:" + info.planid,
                                 "ry_groupid:" + info.groupid, "ry_creativeid:" + info.creativeid});
    QXHub::UpdateUserProperty("ry_clicktime", clicktime);
    QXHub::UpdateUserProperty("ry_channel", info.channel);
    QXHub::UpdateUserProperty("ry_spreadname", info.spreadname);
    QXHub::UpdateUserProperty("ry_planid", info.planid);
    QXHub::UpdateUserProperty("ry_groupid", info.groupid);
    QXHub::UpdateUserProperty("ry_creativeid", info.creativeid);
  }
  // Set last, once the event and the properties were handed over; from then on Reported() is true
  // and ReportSensor returns early.
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->SetInt(TrackingIOAdReport::ReportedKey, 1);
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
engine::Routine GetRequest(std::string url, std::string deviceId, std::chrono::milliseconds timeout) {
  // Declared before the future and so destroyed after it. A future from std::async waits for its
  // worker when destroyed, so the mark stays set until the GET has ended, even when the host drops
  // the routine early.
  PendingGuard pending;
  // The GET blocks, so it runs on a worker; the answer is handled here, on the main thread.
  std::future<HttpAnswer> answer =
      std::async(std::launch::async, [url, timeout] { return HttpGet(url, timeout); });
  // Gives up one frame before the first look, then polls with a zero wait so that the main thread
  // is not held up.
  do {
    co_await engine::NextFrame();
  } while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
  HandleAnswer(answer.get(), deviceId);
}

// A number is turned into its JSON text, so a planid of 12345 and one of "12345" read the same.
std::string Text(const nlohmann::json& info, const char* key) {
  auto it = info.find(key);
  if (it == info.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return "";
}

int64_t Millis(const nlohmann::json& info) {
  auto it = info.find("clicktime");
  if (it == info.end()) return 0;
  // Must come before the integer test, which is also true for unsigned numbers. A value above the
  // int64_t maximum reads as 0 here instead of turning negative.
  if (it->is_number_unsigned()) {
    const uint64_t v = it->get<uint64_t>();
    return v > uint64_t(std::numeric_limits<int64_t>::max()) ? 0 : int64_t(v);
  }
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    try {
      size_t used = 0;
      const long long v = std::stoll(s, &used);
      // The whole string has to be the number: "123abc" stops after 3 of 6 characters and gives 0.
      // An empty or too large text makes stoll throw and ends as 0 too.
      return used == s.size() ? int64_t(v) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

std::optional<AttributionAnswer> AttributionAnswer::Parse(const std::string& text) {
  // With false as the last argument, bad JSON gives a discarded value instead of an exception.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto info = j.find("info");
  if (info == j.end() || !info->is_object()) return std::nullopt;
  auto result = info->find("result");
  if (result == info->end() || !result->is_string()) return std::nullopt;
  AttributionAnswer a;
  a.result = result->get<std::string>();
  a.spreadname = Text(*info, "spreadname");
  a.channel = Text(*info, "channel");
  a.ua = Text(*info, "ua");
  a.uip = Text(*info, "uip");
  a.planid = Text(*info, "planid");
  a.groupid = Text(*info, "groupid");
  a.creativeid = Text(*info, "creativeid");
  a.clicktime = Millis(*info);
  return a;
}

void DesktopTrackingIo::CustomEvent(const std::string& name) {
  AnalyticsEventFile::Write(AnalyticsVendor::TrackingIO, name, nlohmann::ordered_json::object());
}

TrackingIOAdReport::TrackingIOAdReport() : TrackingIOAdReport(std::make_shared<DesktopTrackingIo>()) {}

// Replaces the SDK for the static methods as well, so the report built last decides which one they
// use.
TrackingIOAdReport::TrackingIOAdReport(std::shared_ptr<ITrackingIo> sdk) { S().sdk = std::move(sdk); }

void TrackingIOAdReport::Init(const AnalyticsConfig::ConfigItem& config) {
  State& s = S();
  s.config = config;
  s.sdk->SetDebug(config.debug);
  s.sdk->Init(config.appId, config.channel);
  s.sdk->Register(kAccount);
  s.sdk->Login(kAccount);
}

void TrackingIOAdReport::ReportAd(ReportAction action, const std::string&, const std::string&, bool) {
  State& s = S();
  switch (action) {
    case ReportAction::Click:
      s.sdk->CustomEvent("event_1");
      return;
    case ReportAction::Shown:
      s.sdk->CustomEvent("event_2");
      return;
    case ReportAction::Complete:
      s.sdk->CustomEvent("event_3");
      return;
  }
  // Reached by a value without a case above; it is logged and sends no event.
  engine::Log::Info("不支持的action:" + std::to_string(static_cast<int32_t>(action)));
}

void TrackingIOAdReport::ReportSensor(engine::RoutineOwner& host) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) {
    engine::Log::Error("[QXHub]TrackingIO: no settings store, attribution not reported");
    return;
  }
  State& s = S();
  // The stored flag covers earlier launches, the pending mark a second call while this launch's
  // query still runs.
  if (Reported() || s.pending) return;
  if (!s.config || !s.sdk) {
    engine::Log::Error("[QXHub]TrackingIO was not started: attribution not reported");
    return;
  }
  const std::string id = s.sdk->DeviceId();
  QXHub::UpdateCommonProperty("reyun_id", id);
  QXHub::UpdateUserProperty("reyun_id", id);
  // Kept apart from ReportedKey, so a launch that repeats the query does not repeat this event.
  if (store->GetInt(ActivationSentKey, 0) != 1) {
    QXHub::TrackCustomEvents("reyun_activation", std::vector<std::string>{"reyun_id:" + id});
    store->SetInt(ActivationSentKey, 1);
  }

  std::string endpoint;
  // There is no break, so the last extra with this key wins.
  for (const AnalyticsConfig::Extra& extra : s.config->extra)
    if (extra.key == kEndpointExtra) endpoint = extra.value;
  if (endpoint.empty()) {
    engine::Log::Info("[QXHub]TrackingIO: no attribution endpoint set, no query sent");
    return;
  }
  const std::string url = QueryUrl(endpoint, s.config->appId, s.sdk->DeviceId());
  if (url.empty()) {
    engine::Log::Error(
        "[QXHub]TrackingIO: the attribution endpoint must be https (or this machine): no query sent");
    return;
  }
  // The id goes along beside the address so that the answer's log lines can be scrubbed of it.
  host.StartRoutine(GetRequest(url, id, s.timeout));
}

bool TrackingIOAdReport::Reported() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  return store != nullptr && store->GetInt(ReportedKey, 0) == 1;
}

bool TrackingIOAdReport::QueryPending() { return S().pending; }

// A query already started keeps the timeout it was given.
void TrackingIOAdReport::SetRequestTimeout(std::chrono::milliseconds timeout) { S().timeout = timeout; }

std::string TrackingIOAdReport::QueryUrl(const std::string& endpoint, const std::string& appKey,
                                         const std::string& deviceId) {
  std::string base = endpoint;
  while (!base.empty() && base.back() == '/') base.pop_back();
  const size_t schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos) return "";
  const std::string scheme = base.substr(0, schemeEnd);
  std::string host = base.substr(schemeEnd + 3);
  // Besides a path, this refuses '@': in "localhost:1@other" the part before the colon reads as
  // localhost, while the request would go to other.
  if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) return "";
  // An IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:8080" becomes
  // "[::1]", as IsLoopback expects, while "localhost:8080" is cut at the colon.
  if (host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (scheme != "https" && !(scheme == "http" && IsLoopback(host))) return "";
  const std::string id = UrlEncode(deviceId);
  return base + kQueryPath + "?appkey=" + UrlEncode(appKey) + "&os=" + UrlEncode(kOs) + "&idfa=" + id +
         "&imei=" + id + "&oaid=" + id;
}

// Leaves the SDK, the pending mark and the stored flags as they are.
void TrackingIOAdReport::ResetForTests() {
  State& s = S();
  s.config.reset();
  s.timeout = std::chrono::milliseconds(10000);
}

}  // namespace siege::hub
