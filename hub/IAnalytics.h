#pragma once

#include <optional>
#include <string>
#include <vector>

namespace siege::hub {

// One analytics service behind the hub.
class IAnalytics {
 public:
  using Info = std::optional<std::vector<std::string>>;

  virtual ~IAnalytics() = default;
  virtual void Init() {}
  // info is nothing when the caller passed none.
  virtual void TrackCustomEvents(const std::string& eventId, const Info& info) = 0;
};

}  // namespace siege::hub
