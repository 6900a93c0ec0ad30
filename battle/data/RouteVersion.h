#pragma once

#include <cstdint>

namespace siege::battle {

// Changes whenever a lane route could: a building joins or leaves the
// registry, changes side, or gains a lane. Remembered routes are good while
// it stands still; one counter for the process, so a change anywhere forgets
// them all.
class RouteVersion {
 public:
  static std::uint64_t Current() { return value_; }
  static void Bump() { ++value_; }

 private:
  static inline std::uint64_t value_ = 0;
};

}  // namespace siege::battle
