#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hub/settings/QXHubSettings.h"

namespace siege::hub {

// Where the desktop build puts what the analytics vendors would be sent:
// one JSON object a line, {"time", "vendor", "event", "properties"}, in the
// data folder. Nothing leaves the machine. Main thread only.
class AnalyticsEventFile {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Appends to path from now on. A file that cannot be opened is logged and
  // the lines go nowhere; false then.
  static bool Open(const std::filesystem::path& path);
  static void Close();
  static bool IsOpen();

  // properties: an object (or, for a vendor that takes a raw list, an array).
  static void Write(AnalyticsVendor vendor, const std::string& event, nlohmann::ordered_json properties);
};

// Keeps every line written while it lives (tests).
class AnalyticsLinesCapture {
 public:
  AnalyticsLinesCapture();
  ~AnalyticsLinesCapture();
  AnalyticsLinesCapture(const AnalyticsLinesCapture&) = delete;
  AnalyticsLinesCapture& operator=(const AnalyticsLinesCapture&) = delete;

  const std::vector<nlohmann::ordered_json>& Lines() const { return lines_; }
  // The lines of one vendor, in order.
  std::vector<nlohmann::ordered_json> Of(AnalyticsVendor vendor) const;

 private:
  friend class AnalyticsEventFile;
  std::vector<nlohmann::ordered_json> lines_;
  AnalyticsLinesCapture* previous_;
};

}  // namespace siege::hub
