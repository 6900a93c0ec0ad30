#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Routine.h"

namespace siege::engine {

// Resumes the routines whose waits have ended. The engine calls ResumeDue after
// Update and ResumeEndOfFrame after LateUpdate; both read the frame clock.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time) : time_(time) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void ResumeDue();
  void ResumeEndOfFrame();

  const FrameTime& Time() const { return time_; }
  int64_t FrameCount() const { return time_.FrameCount(); }
  // Routines started and not stopped or ended.
  std::size_t RunningCount() const;

  // Used by owners and waits.
  void Track(const std::shared_ptr<detail::RoutineState>& root);
  void QueueEndOfFrame(detail::RoutineState& root);
  int64_t EndOfFrameTarget() const { return endPassed_ == FrameCount() ? FrameCount() + 1 : FrameCount(); }
  void Step(const std::shared_ptr<detail::RoutineState>& root);
  void End(detail::RoutineState& root);

 private:
  bool IsDue(detail::RoutineState& root);
  void Conclude(detail::RoutineState& root);

  const FrameTime& time_;
  std::vector<std::shared_ptr<detail::RoutineState>> running_;
  std::vector<std::shared_ptr<detail::RoutineState>> atEnd_;
  std::vector<std::shared_ptr<detail::RoutineState>> endStep_;  // the list being stepped
  int64_t endPassed_ = -1;  // last frame whose end-of-frame step has begun
};

}  // namespace siege::engine
