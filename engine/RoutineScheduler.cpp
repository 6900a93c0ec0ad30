#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/RoutineOwner.h"

namespace siege::engine {
namespace {

// Frame times add up float deltas; without slack a 1 s wait at 1/60 s frames
// could take 61 frames instead of 60.
constexpr double kTimeSlack = 1e-6;
// Timed waits leave their heap this much before they end; the exact check decides.
constexpr double kTakeEarly = 1e-3;

// Separate queues kept per wait length before the rest share a heap.
constexpr std::size_t kLanes = 16;

// Orders a heap by the earliest due on top.
struct LaterDue {
  template <class T>
  bool operator()(const T& a, const T& b) const { return a.due > b.due; }
} constexpr Later;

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

bool IsTimed(detail::WaitKind kind) {
  using detail::WaitKind;
  return kind == WaitKind::GameSeconds || kind == WaitKind::RealSeconds || kind == WaitKind::GameSecondsWhile;
}

bool OnRealClock(detail::WaitKind kind) { return kind == detail::WaitKind::RealSeconds; }

// A full queue first drops what it has handed out: it grows only for waits
// still pending.
template <class Lane, class Entry>
void Append(Lane& lane, const Entry& entry) {
  if (lane.queue.size() == lane.queue.capacity() && lane.head > 0) {
    lane.queue.erase(lane.queue.begin(), lane.queue.begin() + static_cast<std::ptrdiff_t>(lane.head));
    lane.head = 0;
  }
  lane.queue.push_back(entry);
}

}  // namespace

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](const auto& s) {
    return s && s->status == detail::RoutineStatus::Running;
  }));
}

void RoutineScheduler::Reserve(std::size_t routines) {
  running_.reserve(routines);
  slots_.reserve(routines);
  freeSlots_.reserve(routines);
  poll_.reserve(routines);
  asking_.reserve((routines + 63) / 64);
  leaving_.reserve(routines);
  atEnd_.reserve(routines);
  endStep_.reserve(routines);
  // Most waits share a few lengths (a loop's tick, a look's time).
  laneRoom_ = std::max(laneRoom_, routines / 4);
  for (TimedWaits* waits : {&game_, &real_}) {
    waits->lanes.reserve(kLanes);
    waits->heap.reserve(routines);
    for (Lane& lane : waits->lanes) lane.queue.reserve(laneRoom_);
  }
}

void RoutineScheduler::Track(const std::shared_ptr<detail::RoutineState>& root) {
  if (root->queued) return;
  root->queued = true;
  if (freeSlots_.empty()) {
    root->slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    root->slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[root->slot] = {static_cast<uint32_t>(running_.size()), ++nextStamp_};
  running_.push_back(root);
}

void RoutineScheduler::File(detail::RoutineState& root) {
  using detail::WaitKind;
  if (!root.queued || root.status != detail::RoutineStatus::Running) return;
  slots_[root.slot].stamp = ++nextStamp_;
  switch (root.wait) {
    case WaitKind::GameSeconds:
    case WaitKind::RealSeconds:
    case WaitKind::GameSecondsWhile:
      FileTimed(root, root.slot, true);
      break;
    case WaitKind::EndOfFrame:
      break;  // in the end-of-frame list
    default:
      poll_.push_back({root.slot, slots_[root.slot].stamp});
      break;
  }
}

void RoutineScheduler::Refile(detail::RoutineState& root, uint32_t slot) {
  using detail::WaitKind;
  if (root.status != detail::RoutineStatus::Running || root.wait == WaitKind::EndOfFrame) return;
  if (IsTimed(root.wait) && !TimeHasCome(root))
    FileTimed(root, slot, false);
  else  // its time has come but it could not go on (the wait began this frame, its owner cannot run)
    poll_.push_back({slot, slots_[slot].stamp});
}

RoutineScheduler::Lane* RoutineScheduler::LaneFor(TimedWaits& waits, detail::RoutineState& root) {
  const double seconds = root.waitSeconds;
  Lane* lane = nullptr;
  if (root.lane < waits.lanes.size() && waits.lanes[root.lane].seconds == seconds) {
    lane = &waits.lanes[root.lane];
  } else {
    // No two lanes share a length, so the first match is the only one.
    for (Lane& l : waits.lanes) {
      if (l.seconds == seconds) {
        lane = &l;
        break;
      }
      if (!lane && l.Empty()) lane = &l;
    }
    if (!lane && waits.lanes.size() < kLanes) {
      lane = &waits.lanes.emplace_back();
      lane->queue.reserve(laneRoom_);
    }
    if (!lane || (lane->seconds != seconds && !lane->Empty())) return nullptr;
    root.lane = static_cast<uint32_t>(lane - waits.lanes.data());
  }
  if (lane->Empty()) {
    lane->seconds = seconds;
    lane->queue.clear();
    lane->head = 0;
  }
  return lane;
}

void RoutineScheduler::FileTimed(detail::RoutineState& root, uint32_t slot, bool inOrder) {
  TimedWaits& waits = OnRealClock(root.wait) ? real_ : game_;
  double due = root.waitStart + root.waitSeconds - kTakeEarly;
  if (std::isnan(due)) due = std::numeric_limits<double>::infinity();  // never ends; keeps the order sound
  const Timed entry{due, slot, slots_[slot].stamp};
  ++timedCount_;
  waits.earliest = std::min(waits.earliest, due);
  Lane* lane = nullptr;
  if (inOrder) {
    // Mostly a loop waiting as long again: the lane it was taken from, taken up still.
    lane = root.lane < waits.lanes.size() ? &waits.lanes[root.lane] : nullptr;
    if (!lane || lane->seconds != root.waitSeconds || lane->Empty()) lane = LaneFor(waits, root);
  }
  if (lane && (lane->queue.empty() || lane->queue.back().due <= due)) {
    Append(*lane, entry);
  } else {
    waits.heap.push_back(entry);
    std::push_heap(waits.heap.begin(), waits.heap.end(), Later);
  }
  if (timedCount_ > 2 * (running_.size() - holes_) + 64) SweepStale();
}

// Routines that waited anew or left keep stale entries until their time; they
// are swept before they outnumber the live ones.
void RoutineScheduler::SweepStale() {
  auto stale = [this](const Timed& t) { return !Live(t.slot, t.stamp); };
  timedCount_ = 0;
  for (TimedWaits* waits : {&game_, &real_}) {
    for (Lane& lane : waits->lanes) {
      lane.queue.erase(lane.queue.begin(), lane.queue.begin() + static_cast<std::ptrdiff_t>(lane.head));
      lane.head = 0;
      std::erase_if(lane.queue, stale);
      timedCount_ += lane.queue.size();
    }
    std::erase_if(waits->heap, stale);
    std::make_heap(waits->heap.begin(), waits->heap.end(), Later);
    timedCount_ += waits->heap.size();
  }
}

void RoutineScheduler::Ask(uint32_t slot) {
  const uint32_t pos = slots_[slot].pos;
  asking_[pos / 64] |= uint64_t{1} << (pos % 64);
}

void RoutineScheduler::TakeDue(TimedWaits& waits, double now) {
  if (now < waits.earliest) return;
  double earliest = std::numeric_limits<double>::infinity();
  for (Lane& lane : waits.lanes) {
    if (lane.Empty()) continue;  // cleared when it ran dry, or when taken up again
    while (!lane.Empty() && lane.queue[lane.head].due <= now) {
      const Timed& t = lane.queue[lane.head++];
      --timedCount_;
      if (Live(t.slot, t.stamp)) Ask(t.slot);
    }
    if (lane.Empty()) {
      lane.queue.clear();
      lane.head = 0;
    } else if (lane.head > 64 && lane.head * 2 > lane.queue.size()) {
      // A lane that never runs dry drops what it has handed out, in place.
      lane.queue.erase(lane.queue.begin(), lane.queue.begin() + static_cast<std::ptrdiff_t>(lane.head));
      lane.head = 0;
    }
    if (!lane.Empty()) earliest = std::min(earliest, lane.queue[lane.head].due);
  }
  while (!waits.heap.empty() && waits.heap.front().due <= now) {
    std::pop_heap(waits.heap.begin(), waits.heap.end(), Later);
    const Timed t = waits.heap.back();
    waits.heap.pop_back();
    --timedCount_;
    if (Live(t.slot, t.stamp)) Ask(t.slot);
  }
  if (!waits.heap.empty()) earliest = std::min(earliest, waits.heap.front().due);
  waits.earliest = earliest;
}

void RoutineScheduler::NoteLeaving(const detail::RoutineState& root) {
  if (root.queued) leaving_.push_back(root.slot);
}

void RoutineScheduler::Compact() {
  // In place order, as a sweep of the whole list would free them.
  std::sort(leaving_.begin(), leaving_.end(), [this](uint32_t a, uint32_t b) { return slots_[a].pos < slots_[b].pos; });
  // By index: a frame torn down here may stop or end more routines.
  for (std::size_t i = 0; i < leaving_.size(); ++i) {
    const uint32_t slot = leaving_[i];
    const uint32_t pos = slots_[slot].pos;
    if (pos >= running_.size() || !running_[pos] || running_[pos]->slot != slot) continue;  // left already
    if (running_[pos]->status == detail::RoutineStatus::Running) continue;                // restarted
    std::shared_ptr<detail::RoutineState> gone = std::move(running_[pos]);
    gone->queued = false;
    slots_[slot].stamp = ++nextStamp_;
    freeSlots_.push_back(slot);
    ++holes_;
  }
  leaving_.clear();
  if (holes_ * 4 <= running_.size()) return;
  std::erase(running_, nullptr);
  holes_ = 0;
  for (std::size_t i = 0; i < running_.size(); ++i) slots_[running_[i]->slot].pos = static_cast<uint32_t>(i);
}

void RoutineScheduler::QueueEndOfFrame(detail::RoutineState& root) {
  if (root.queuedAtEnd) return;
  root.queuedAtEnd = true;
  atEnd_.push_back(root.shared_from_this());
}

bool RoutineScheduler::TimeHasCome(const detail::RoutineState& root) const {
  const double now = OnRealClock(root.wait) ? time_.UnscaledTime() : time_.Time();
  return now - root.waitStart + kTimeSlack >= root.waitSeconds;
}

bool RoutineScheduler::IsDue(detail::RoutineState& root) {
  using detail::WaitKind;
  if (root.status != detail::RoutineStatus::Running || root.executing) return false;
  if (FrameCount() <= root.waitFrame) return false;
  if (root.wait == WaitKind::EndOfFrame) return false;
  if (!root.owner || !root.owner->CanRunRoutines()) return false;
  switch (root.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
    case WaitKind::RealSeconds:
    case WaitKind::GameSecondsWhile:
      return TimeHasCome(root);
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::Routine:
      return !root.awaited || root.awaited->status == detail::RoutineStatus::Done;
    case WaitKind::Until:
      return !root.until || Holds(root);
  }
  return false;
}

bool RoutineScheduler::Holds(detail::RoutineState& root) {
  try {
    return root.until();
  } catch (...) {
    Log::Error("Routine of " + OwnerName(root) + " ended by an exception: " + Describe(std::current_exception()));
    End(root);
    return false;
  }
}

bool RoutineScheduler::WaitsAgain(detail::RoutineState& root) {
  if (resumeAtEveryEnd_ || !root.until) return false;
  if (!Holds(root)) return root.status != detail::RoutineStatus::Running;  // ended by its condition: nothing to resume
  // What the routine would do on waking: wait anew from this frame's clock.
  root.waitStart = time_.Time();
  root.waitFrame = FrameCount();
  if (!root.queued || root.status != detail::RoutineStatus::Running) return true;
  slots_[root.slot].stamp = ++nextStamp_;
  FileTimed(root, root.slot, true);
  return true;
}

void RoutineScheduler::ResumeDue() {
  // Who to ask is settled before anyone steps: routines started or waiting
  // anew during the step are filed for later frames.
  const std::size_t n = running_.size();
  asking_.assign((n + 63) / 64, 0);
  for (const Polled& p : poll_)
    if (Live(p.slot, p.stamp)) Ask(p.slot);
  poll_.clear();
  TakeDue(game_, time_.Time());
  TakeDue(real_, time_.UnscaledTime());
  const uint64_t passStamp = nextStamp_;
  for (std::size_t word = 0; word < asking_.size(); ++word) {
    for (uint64_t bits = asking_[word]; bits != 0; bits &= bits - 1) {
      const std::size_t pos = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      detail::RoutineState& root = *running_[pos];
      // Stepped earlier in this pass (restarted by another routine): it waits anew.
      if (slots_[root.slot].stamp > passStamp) continue;
      if (!IsDue(root)) {
        Refile(root, root.slot);
        continue;
      }
      if (root.wait == detail::WaitKind::GameSecondsWhile && WaitsAgain(root)) continue;
      // The list keeps it alive: nothing leaves the list before the pass ends.
      Step(root);
    }
  }
  if (!leaving_.empty()) Compact();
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
      Step(*root);
    else
      QueueEndOfFrame(*root);
  }
  endStep_.clear();
}

void RoutineScheduler::Step(detail::RoutineState& root) {
  if (root.executing || !root.frame || root.finished) return;
  detail::RoutineState* target = root.current ? root.current : &root;
  root.wait = detail::WaitKind::None;
  if (root.until) root.until = nullptr;
  root.awaited.reset();
  root.executing = true;
  target->frame.resume();
  root.executing = false;
  if (root.finished)
    Conclude(root);
  else if (root.endRequested)
    End(root);
  File(root);
}

void RoutineScheduler::Conclude(detail::RoutineState& root) {
  root.status = detail::RoutineStatus::Done;
  NoteLeaving(root);
  if (root.error)
    Log::Error("Routine of " + OwnerName(root) + " ended by an exception: " + Describe(root.error));
  root.DestroyFrame();
}

void RoutineScheduler::End(detail::RoutineState& root) {
  root.status = detail::RoutineStatus::Done;
  NoteLeaving(root);
  if (root.executing) {
    root.endRequested = true;
    return;
  }
  root.DestroyFrame();
}

}  // namespace siege::engine
