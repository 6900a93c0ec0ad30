#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/RoutineOwner.h"

namespace siege::engine {
namespace {

// Frame times add up float deltas; without slack a 1 s wait at 1/60 s frames
// could take 61 frames instead of 60.
constexpr double kTimeSlack = 1e-6;

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string OwnerName(const detail::RoutineState& root) {
  return root.owner ? root.owner->RoutineOwnerName() : std::string("(no owner)");
}

}  // namespace

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](const auto& s) {
    return s->status == detail::RoutineStatus::Running;
  }));
}

void RoutineScheduler::Track(const std::shared_ptr<detail::RoutineState>& root) {
  if (root->queued) return;
  root->queued = true;
  running_.push_back(root);
}

void RoutineScheduler::QueueEndOfFrame(detail::RoutineState& root) {
  if (root.queuedAtEnd) return;
  root.queuedAtEnd = true;
  atEnd_.push_back(root.shared_from_this());
}

bool RoutineScheduler::IsDue(detail::RoutineState& root) {
  using detail::WaitKind;
  if (root.status != detail::RoutineStatus::Running || root.executing) return false;
  if (FrameCount() <= root.waitFrame) return false;
  // Most routines wait for a time still to come: that answer needs no look at
  // the owner (another object in memory), and asks nothing of game code.
  if (root.wait == WaitKind::GameSeconds && !(time_.Time() - root.waitStart + kTimeSlack >= root.waitSeconds))
    return false;
  if (root.wait == WaitKind::RealSeconds &&
      !(time_.UnscaledTime() - root.waitStart + kTimeSlack >= root.waitSeconds))
    return false;
  if (root.wait == WaitKind::EndOfFrame) return false;
  if (!root.owner || !root.owner->CanRunRoutines()) return false;
  switch (root.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
      return time_.Time() - root.waitStart + kTimeSlack >= root.waitSeconds;
    case WaitKind::RealSeconds:
      return time_.UnscaledTime() - root.waitStart + kTimeSlack >= root.waitSeconds;
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::Routine:
      return !root.awaited || root.awaited->status == detail::RoutineStatus::Done;
    case WaitKind::Until:
      try {
        return !root.until || root.until();
      } catch (...) {
        Log::Error("Routine of " + OwnerName(root) +
                   " ended by an exception: " + Describe(std::current_exception()));
        End(root);
        return false;
      }
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The list holds the state while it is asked; a copy only to step it, as Step may grow the list.
    if (!IsDue(*running_[i])) continue;
    auto root = running_[i];
    Step(root);
  }
  std::erase_if(running_, [](const auto& s) {
    if (s->status == detail::RoutineStatus::Running) return false;
    s->queued = false;
    return true;
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  endPassed_ = FrameCount();
  // Swapped with a kept buffer: routines waiting again queue into the other
  // one, and neither gives its storage back, so a warm frame allocates nothing.
  endStep_.swap(atEnd_);
  atEnd_.clear();
  for (auto& root : endStep_) {
    root->queuedAtEnd = false;
    if (root->status != detail::RoutineStatus::Running || root->wait != detail::WaitKind::EndOfFrame)
      continue;
    if (root->waitFrame <= FrameCount() && !root->executing && root->owner && root->owner->CanRunRoutines())
      Step(root);
    else
      QueueEndOfFrame(*root);
  }
  endStep_.clear();
}

void RoutineScheduler::Step(const std::shared_ptr<detail::RoutineState>& root) {
  if (root->executing || !root->frame || root->finished) return;
  detail::RoutineState* target = root->current ? root->current : root.get();
  root->wait = detail::WaitKind::None;
  root->until = nullptr;
  root->awaited.reset();
  root->executing = true;
  target->frame.resume();
  root->executing = false;
  if (root->finished)
    Conclude(*root);
  else if (root->endRequested)
    End(*root);
}

void RoutineScheduler::Conclude(detail::RoutineState& root) {
  root.status = detail::RoutineStatus::Done;
  if (root.error)
    Log::Error("Routine of " + OwnerName(root) + " ended by an exception: " + Describe(root.error));
  root.DestroyFrame();
}

void RoutineScheduler::End(detail::RoutineState& root) {
  root.status = detail::RoutineStatus::Done;
  if (root.executing) {
    root.endRequested = true;
    return;
  }
  root.DestroyFrame();
}

}  // namespace siege::engine
