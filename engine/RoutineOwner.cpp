/*
 * Starts, stops and ends routines for one owner, leaving the stepping to the scheduler. The list
 * holds weak entries and may still name a routine that another owner has since started, so a
 * routine's own owner field decides whom it belongs to, and each walk over the list checks it.
 */
#include "engine/RoutineOwner.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/RoutineScheduler.h"

namespace siege::engine {

using detail::RoutineStatus;

RoutineOwner::~RoutineOwner() { EndAllRoutines(); }

Routine RoutineOwner::StartRoutine(Routine routine) {
  auto s = routine.state_;
  if (!s) {
    Log::Error("StartRoutine on " + RoutineOwnerName() + ": empty routine");
    return routine;
  }
  if (s->status == RoutineStatus::Done) return routine;
  if (s->parent) {
    Log::Error("StartRoutine on " + RoutineOwnerName() + ": routine is nested in another");
    return routine;
  }
  if (s->executing) {
    Log::Error("StartRoutine on " + RoutineOwnerName() + ": routine restarted from inside itself");
    return routine;
  }
  if (!scheduler_) {
    Log::Error("StartRoutine on " + RoutineOwnerName() + ": no engine");
    return routine;
  }
  if (s->owner != this) {
    s->owner = this;
    // Entries of routines gone for good go first: the list grows only for
    // routines alive at once, and an entry left would keep its routine's
    // block from the block store.
    std::erase_if(routines_, [](const auto& w) { return w.expired(); });
    if (routines_.capacity() == 0) routines_.reserve(8);  // room for the few an owner runs at once, in one go
    routines_.push_back(s);
  }
  // Checked after the routine is claimed: a refused one keeps its status but still ends with this
  // owner.
  if (!CanRunRoutines()) {
    Log::Error("Routine not started: " + RoutineOwnerName() + " is inactive");
    return routine;
  }
  // All of this comes before Step: the first wait reads the scheduler's clock, and Step's closing
  // File skips a routine that is not Running or not tracked.
  s->scheduler = scheduler_;
  s->status = RoutineStatus::Running;
  scheduler_->Track(s);
  scheduler_->Step(*s);
  return routine;
}

void RoutineOwner::StopRoutine(const Routine& routine) {
  auto& s = routine.state_;
  if (s && s->owner == this && s->status == RoutineStatus::Running) {
    // A routine that stops itself runs on to its next wait; after that, its status keeps the
    // scheduler from resuming it.
    s->status = RoutineStatus::Stopped;
    if (s->scheduler) s->scheduler->NoteStopped(*s);
  }
}

void RoutineOwner::StopAllRoutines() {
  for (auto& w : routines_)
    if (auto s = w.lock(); s && s->owner == this && s->status == RoutineStatus::Running) {
      s->status = RoutineStatus::Stopped;
      if (s->scheduler) s->scheduler->NoteStopped(*s);
    }
}

int RoutineOwner::RunningRoutineCount() const {
  int n = 0;
  for (auto& w : routines_)
    if (auto s = w.lock(); s && s->owner == this && s->status == RoutineStatus::Running) ++n;
  return n;
}

void RoutineOwner::EndAllRoutines() {
  // Moved out first, since tearing down a frame runs destructors that may call back and change
  // routines_.
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& w : list) {
    auto s = w.lock();
    if (!s || s->owner != this) continue;
    s->owner = nullptr;
    if (s->status == RoutineStatus::Done) continue;
    if (s->scheduler)
      s->scheduler->End(*s);
    else {
      // No scheduler means StartRoutine claimed the routine but refused to run it, so its frame is
      // freed here.
      s->status = RoutineStatus::Done;
      s->DestroyFrame();
    }
  }
}

}  // namespace siege::engine
