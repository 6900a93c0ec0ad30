#pragma once

#include <optional>
#include <string>
#include <vector>

namespace siege::core {

// core cannot see the publisher hub above it; the hub plugs its analytics in
// here when it starts, and core code sends custom events through it.
class AnalyticsGate {
 public:
  using Info = std::optional<std::vector<std::string>>;
  using EnabledFn = bool (*)();
  using TrackFn = void (*)(const std::string& eventId, const Info& info);

  static void Install(EnabledFn enabled, TrackFn track);
  static void Uninstall();

  // False while nothing is installed.
  static bool IsEnabled();
  static void Track(const std::string& eventId, const Info& info);
};

}  // namespace siege::core
