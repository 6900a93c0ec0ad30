#pragma once

#include <array>
#include <cstdint>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

// Changes whenever a lane route could: a building joins or leaves the
// registry, changes side, or gains or loses a lane. Remembered routes are
// good while it stands still. The counters are the process's, so a change in
// any battle forgets them all; a capture between two sides leaves the routes
// through a third side's buildings good.
class RouteVersion {
 public:
  // What a route through one side's buildings was found under.
  struct Stamp {
    std::uint64_t shared = 0, side = 0;
    bool operator==(const Stamp&) const = default;
  };

  static std::uint64_t Current() { return value_; }
  // A building joined or left, or a lane came or went: every side's routes can change.
  static void Bump() {
    ++value_;
    ++shared_;
  }
  // A building went over from one side to another: only routes through
  // those two sides' buildings can change.
  static void SideChanged(BuildBelong from, BuildBelong to) {
    ++value_;
    ++sides_[Slot(from)];
    ++sides_[Slot(to)];
  }
  // Changes when a building joins or leaves or a lane comes or goes.
  static std::uint64_t Shared() { return shared_; }
  // Changes whenever a route through side's buildings (and the empty points) could.
  static Stamp Of(BuildBelong side) { return {shared_, sides_[Slot(side)]}; }

 private:
  static std::size_t Slot(BuildBelong side) { return static_cast<std::size_t>(static_cast<int>(side) + 1); }

  static inline std::uint64_t value_ = 0;
  static inline std::uint64_t shared_ = 0;
  // By side, None first.
  static inline std::array<std::uint64_t, 5> sides_{};
};

}  // namespace siege::battle
