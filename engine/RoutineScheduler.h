#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Routine.h"

namespace siege::engine {

// Resumes the routines whose waits have ended. The engine calls ResumeDue after
// Update and ResumeEndOfFrame after LateUpdate; both read the frame clock.
//
// Timed waits sit in heaps by their end, so a frame asks only the routines
// whose time has come and those that must be asked every frame (next frame,
// a condition, another routine), in the order they were started.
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
  // Room in its lists for this many routines at once, and for a share of
  // them in each wait lane made from now on: a battle's crowd then files its
  // routines without growing a list mid-battle.
  void Reserve(std::size_t routines);

  // Used by owners and waits.
  void Track(const std::shared_ptr<detail::RoutineState>& root);
  void QueueEndOfFrame(detail::RoutineState& root);
  int64_t EndOfFrameTarget() const { return endPassed_ == FrameCount() ? FrameCount() + 1 : FrameCount(); }
  // The caller keeps root alive while it runs.
  void Step(detail::RoutineState& root);
  void End(detail::RoutineState& root);
  // A routine stopped: it leaves the running list at this or the next routine step.
  void NoteStopped(detail::RoutineState& root) { NoteLeaving(root); }
  // For checks against the plain loop: a WaitGameSecondsWhile resumes its
  // routine whenever a wait ends, as one WaitGameSeconds would, so the
  // routine's own test after the wait decides.
  void ResumeAtEveryEnd(bool on) { resumeAtEveryEnd_ = on; }

 private:
  // A tracked routine. Its stamp changes whenever the routine waits anew or
  // leaves the running list, so older entries filed for it are ignored.
  struct Slot {
    uint32_t pos = 0;  // its place in running_
    uint64_t stamp = 0;
  };
  struct Timed {
    double due;  // a little before the wait ends; the exact check stays in IsDue
    uint32_t slot;
    uint64_t stamp;
  };
  struct Polled {
    uint32_t slot;
    uint64_t stamp;
  };
  // Waits of one length, filed as the clock goes on, end in the order filed:
  // a queue per length keeps them sorted at no cost. Other waits go to a heap.
  struct Lane {
    double seconds = 0;
    std::vector<Timed> queue;
    std::size_t head = 0;
    bool Empty() const { return head == queue.size(); }
  };
  struct TimedWaits {
    std::vector<Lane> lanes;
    std::vector<Timed> heap;  // min-heap by due
    // No entry is due before this: a frame that ends no wait looks at nothing else.
    double earliest = std::numeric_limits<double>::infinity();
  };

  bool IsDue(detail::RoutineState& root);
  // Asks root's condition; one that throws ends the routine.
  bool Holds(detail::RoutineState& root);
  // A timed wait with a condition that still holds begins again, the routine
  // left asleep. True when there is nothing to resume.
  bool WaitsAgain(detail::RoutineState& root);
  bool TimeHasCome(const detail::RoutineState& root) const;
  void Conclude(detail::RoutineState& root);
  // Files a routine by what it waits for.
  void File(detail::RoutineState& root);
  // A routine asked and not resumed waits on.
  void Refile(detail::RoutineState& root, uint32_t slot);
  void FileTimed(detail::RoutineState& root, uint32_t slot, bool inOrder);
  // The queue a timed wait of root's length joins, or nullptr for the heap.
  Lane* LaneFor(TimedWaits& waits, detail::RoutineState& root);
  void TakeDue(TimedWaits& waits, double now);
  void Ask(uint32_t slot);
  void SweepStale();
  // Routines that stopped or ended since the last step leave the running list
  // (a restart files them anew, after the others); their places stay empty
  // until the empty ones pass a share of the list.
  void NoteLeaving(const detail::RoutineState& root);
  void Compact();
  bool Live(uint32_t slot, uint64_t stamp) const { return slots_[slot].stamp == stamp; }

  const FrameTime& time_;
  std::vector<std::shared_ptr<detail::RoutineState>> running_;  // start order; null: a routine that left
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  TimedWaits game_, real_;
  std::size_t timedCount_ = 0;  // entries in game_ and real_, stale ones included
  std::vector<Polled> poll_;      // asked every frame
  std::vector<uint64_t> asking_;  // this frame's routines to ask: a bit per place in running_
  uint64_t nextStamp_ = 0;
  std::vector<uint32_t> leaving_;  // slots of routines that may leave at the step's end
  std::size_t holes_ = 0;          // emptied places in running_
  bool resumeAtEveryEnd_ = false;
  std::size_t laneRoom_ = 0;  // entries a new lane's queue starts with room for
  std::vector<std::shared_ptr<detail::RoutineState>> atEnd_;
  std::vector<std::shared_ptr<detail::RoutineState>> endStep_;  // the list being stepped
  int64_t endPassed_ = -1;  // last frame whose end-of-frame step has begun
};

}  // namespace siege::engine
