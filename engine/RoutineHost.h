#pragma once

#include <string>

#include "engine/RoutineOwner.h"

namespace siege::engine {

// Owner of routines that must run whatever objects are active or alive: the
// engine keeps one (Engine::Host) across scene loads; a manager may keep its
// own. Its routines end when the host is destroyed.
class RoutineHost : public RoutineOwner {
 public:
  explicit RoutineHost(RoutineScheduler& scheduler, std::string name = "RoutineHost")
      : RoutineOwner(&scheduler), name_(std::move(name)) {}
  ~RoutineHost() override { EndAllRoutines(); }

  std::string RoutineOwnerName() const override { return name_; }

  // The current engine's host.
  static RoutineHost& Global();

 private:
  std::string name_;
};

}  // namespace siege::engine
