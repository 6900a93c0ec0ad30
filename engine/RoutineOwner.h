#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace siege::engine {

class RoutineScheduler;

// What routines belong to: a component, or an always-active RoutineHost. The
// owner ends its routines when it goes away; it keeps them only weakly, so a
// stopped routine nobody holds a handle to is freed.
class RoutineOwner {
 public:
  explicit RoutineOwner(RoutineScheduler* scheduler = nullptr) : scheduler_(scheduler) {}
  virtual ~RoutineOwner();
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;

  // Starts a new routine, or resumes a stopped (or waiting) one at once with
  // the rest of its wait dropped. Runs it synchronously up to its next wait.
  // An owner that cannot run routines (inactive, being destroyed) logs an
  // error and leaves the routine unstarted. A routine that ended stays ended.
  Routine StartRoutine(Routine routine);
  // Suspends the routine where it stands; it keeps its place for a restart.
  void StopRoutine(const Routine& routine);
  void StopAllRoutines();
  int RunningRoutineCount() const;

  virtual std::string RoutineOwnerName() const = 0;
  virtual bool CanRunRoutines() const { return true; }

 protected:
  // Ends every routine of this owner for good.
  void EndAllRoutines();
  void SetScheduler(RoutineScheduler* scheduler) { scheduler_ = scheduler; }

 private:
  RoutineScheduler* scheduler_;
  // From the block store: an owner's first routine takes no heap call once a battle has reserved room.
  std::vector<std::weak_ptr<detail::RoutineState>, StoreAllocator<std::weak_ptr<detail::RoutineState>>> routines_;
};

}  // namespace siege::engine
