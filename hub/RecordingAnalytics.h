/*
 * Stores what an adaptor is sent in public lists, so that a test can read it back. Events and
 * properties are appended and never merged, which keeps repeated keys visible.
 */
#pragma once

#include <utility>

#include "hub/IAnalytics.h"

namespace siege::hub {

// Keeps every event and property it is sent, in order (tests).
class RecordingAnalytics : public IAnalytics {
 public:
  struct Event {
    std::string eventId;
    Info info;
  };
  using Property = std::pair<std::string, std::string>;

  void Init(const AnalyticsConfig::ConfigItem*) override { ++initCount; }
  void CustomEvent(const std::string& eventId, const Info& info) override {
    events.push_back({eventId, info});
  }
  void UpdateCommonProperty(const std::string& key, const std::string& value) override {
    commonProperties.emplace_back(key, value);
  }
  void UpdateUserProperty(const std::string& key, const std::string& value) override {
    userProperties.emplace_back(key, value);
  }

  // The last value set for key, or nothing.
  static std::optional<std::string> Last(const std::vector<Property>& list, const std::string& key) {
    // Searches from the back because a key can occur more than once: after a=1, b=2, a=3, asking
    // for "a" gives "3".
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->first == key) return it->second;
    return std::nullopt;
  }

  std::vector<Event> events;
  std::vector<Property> commonProperties;
  std::vector<Property> userProperties;
  // Counts the Init calls; the config passed to them is not kept.
  int initCount = 0;
};

}  // namespace siege::hub
