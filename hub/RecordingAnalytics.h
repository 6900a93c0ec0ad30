#pragma once

#include "hub/IAnalytics.h"

namespace siege::hub {

// Keeps every event it is sent, in order (tests and the desktop build).
class RecordingAnalytics : public IAnalytics {
 public:
  struct Event {
    std::string eventId;
    Info info;
  };

  void Init() override { ++initCount; }
  void TrackCustomEvents(const std::string& eventId, const Info& info) override {
    events.push_back({eventId, info});
  }

  std::vector<Event> events;
  int initCount = 0;
};

}  // namespace siege::hub
