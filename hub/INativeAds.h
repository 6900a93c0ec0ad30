#pragma once

#include <string>

namespace siege::hub {

// The native-ad provider behind the hub's ad mediator.
class INativeAds {
 public:
  virtual ~INativeAds() = default;
  virtual void Load(const std::string& slotId) = 0;
  virtual bool IsLoaded(const std::string& slotId) const = 0;
};

}  // namespace siege::hub
