#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/BlockStore.h"

namespace siege::engine {

class RoutineOwner;
class RoutineScheduler;

// Timed routines on C++20 coroutines.
//
//   Routine Grow() { while (true) { co_await WaitGameSeconds(interval()); ... } }
//   Routine handle = StartRoutine(Grow());   // runs at once up to its first wait
//   StopRoutine(handle);                     // suspends it where it stands
//   StartRoutine(handle);                    // resumes at once, the rest of the wait dropped
//
// A routine made from a lambda must not capture: the lambda object dies when
// the call returns, the coroutine frame keeps only the parameters.
//
// Rules every wait follows:
// - A wait never ends in the frame it began: the earliest is the next frame's
//   routine step (end-of-frame waits: this frame's end, if it has not passed).
// - Time is the frame clock, sampled once per frame. A wait of d seconds ends
//   in the first frame whose clock has advanced d since the wait began. The
//   overshoot is dropped: the next wait counts from that frame's clock, so a
//   loop of 1 s waits at 0.4 s frames ends at 1.2, 2.4, 3.6 ...
// - Game seconds follow the time scale (frozen at 0); real seconds do not.
namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Routine, GameSecondsWhile };
enum class RoutineStatus { Idle, Running, Stopped, Done };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  virtual ~RoutineState();
  void DestroyFrame();

  std::coroutine_handle<> frame;
  bool finished = false;  // this frame ran to its end
  std::exception_ptr error;
  RoutineState* parent = nullptr;  // set while nested in another routine
  RoutineState* root = this;
  std::shared_ptr<RoutineState> child;  // nested routine this frame awaits

  // Meaningful on a root only.
  RoutineStatus status = RoutineStatus::Idle;
  RoutineScheduler* scheduler = nullptr;
  RoutineOwner* owner = nullptr;
  RoutineState* current = this;  // innermost frame: the one that waits
  WaitKind wait = WaitKind::None;
  int64_t waitFrame = 0;  // frame the wait began (end-of-frame: frame it targets)
  double waitStart = 0;
  double waitSeconds = 0;
  std::function<bool()> until;
  std::shared_ptr<RoutineState> awaited;  // an independently running routine
  bool executing = false;
  bool endRequested = false;
  bool queued = false;       // in the scheduler's running list
  uint32_t slot = 0;         // while queued: the scheduler's slot for it
  uint32_t lane = 0;         // the scheduler's queue its last timed wait went to: a loop waits alike
  bool queuedAtEnd = false;  // in the scheduler's end-of-frame list
};

template <class T>
struct ValueState : RoutineState {
  std::optional<T> value;
};

void SetWait(RoutineState& self, WaitKind kind, double seconds = 0);
void SetWait(RoutineState& self, WaitKind kind, double seconds, std::function<bool()>&& until);
std::coroutine_handle<> Finish(RoutineState& self) noexcept;
std::coroutine_handle<> BeginNested(RoutineState& self, const std::shared_ptr<RoutineState>& child);
// Rethrows what a nested routine threw.
void EndNested(RoutineState* self, const std::shared_ptr<RoutineState>& child);

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    return Finish(*h.promise().state);
  }
  void await_resume() const noexcept {}
};

struct PromiseBase {
  // Frames come from this thread's block store: a routine started once warm allocates nothing.
  static void* operator new(std::size_t size) { return BlockStore::AllocateLocal(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { BlockStore::FreeLocal(frame, size); }

  RoutineState* state = nullptr;
  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

// What co_await on a wait gives.
struct Wait {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;

  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    if (until)
      SetWait(*h.promise().state, kind, seconds, std::move(until));
    else
      SetWait(*h.promise().state, kind, seconds);
  }
  void await_resume() const noexcept {}
};

template <class T>
struct NestedAwaiter {
  std::shared_ptr<RoutineState> child;
  RoutineState* self = nullptr;

  bool await_ready() const noexcept {
    return !child || child->finished || child->status == RoutineStatus::Done;
  }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) {
    self = h.promise().state;
    return BeginNested(*self, child);
  }
  auto await_resume() {
    EndNested(self, child);
    if constexpr (!std::is_void_v<T>) {
      if (!child) return std::optional<T>{};
      return static_cast<ValueState<T>&>(*child).value;
    }
  }
};

}  // namespace detail

// A routine: both the coroutine's return type and a shared handle to it. Copies
// name the same routine. A routine made but not started does nothing; dropping
// every handle of a routine that is not running frees it.
class Routine {
 public:
  struct promise_type : detail::PromiseBase {
    Routine get_return_object();
    void return_void() const noexcept {}
  };

  Routine() = default;

  bool IsValid() const { return state_ != nullptr; }
  bool IsStarted() const { return state_ && state_->status != detail::RoutineStatus::Idle; }
  bool IsRunning() const { return state_ && state_->status == detail::RoutineStatus::Running; }
  bool IsStopped() const { return state_ && state_->status == detail::RoutineStatus::Stopped; }
  // Ended: ran to its end, threw, or its owner went away.
  bool IsDone() const { return state_ && state_->status == detail::RoutineStatus::Done; }
  void Reset() { state_.reset(); }

  friend bool operator==(const Routine& a, const Routine& b) { return a.state_ == b.state_; }

  // co_await Child(): runs the child at once inside this routine and goes on
  // when it ends (the same frame if it never waits). Awaiting a routine that
  // was started on its own waits, frame by frame, until it is done.
  detail::NestedAwaiter<void> operator co_await() const { return {state_}; }

 protected:
  explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;

  friend class RoutineOwner;
  friend class RoutineScheduler;
};

// A routine that hands values to whoever runs it. co_yield v stores v and
// waits for the next frame (a poll); the caller reads Value() at any time, and
// co_await gives the last value once the routine has ended.
template <class T>
class ValueRoutine : public Routine {
 public:
  struct promise_type : detail::PromiseBase {
    ValueRoutine get_return_object() {
      auto s = std::allocate_shared<detail::ValueState<T>>(StoreAllocator<detail::ValueState<T>>{});
      s->frame = std::coroutine_handle<promise_type>::from_promise(*this);
      state = s.get();
      return ValueRoutine(std::move(s));
    }
    detail::Wait yield_value(T v) {
      static_cast<detail::ValueState<T>*>(state)->value = std::move(v);
      return detail::Wait{detail::WaitKind::NextFrame};
    }
    void return_void() const noexcept {}
  };

  ValueRoutine() = default;

  // The last value yielded, if any.
  const std::optional<T>& Value() const {
    static const std::optional<T> none;
    return state_ ? static_cast<detail::ValueState<T>&>(*state_).value : none;
  }

  detail::NestedAwaiter<T> operator co_await() const { return {state_}; }

 private:
  explicit ValueRoutine(std::shared_ptr<detail::RoutineState> s) : Routine(std::move(s)) {}
};

// Waits, each used as co_await Wait...(...).
inline detail::Wait WaitGameSeconds(double seconds) { return {detail::WaitKind::GameSeconds, seconds}; }
inline detail::Wait WaitRealSeconds(double seconds) { return {detail::WaitKind::RealSeconds, seconds}; }
inline detail::Wait NextFrame() { return {detail::WaitKind::NextFrame}; }
// Resumes after every LateUpdate of the frame, before destructions.
inline detail::Wait WaitEndOfFrame() { return {detail::WaitKind::EndOfFrame}; }
// Asks pred once per frame, from the next frame on, and goes on when it holds.
inline detail::Wait WaitUntil(std::function<bool()> pred) {
  return {detail::WaitKind::Until, 0, std::move(pred)};
}
inline detail::Wait WaitWhile(std::function<bool()> pred) {
  return WaitUntil([p = std::move(pred)] { return !p(); });
}
// Waits seconds of game time, again and again while pred holds when a wait
// ends: `do co_await WaitGameSeconds(seconds); while (pred());` without
// resuming the routine for the waits that change nothing. pred is asked where
// the routine would have been resumed, so it must only read state.
inline detail::Wait WaitGameSecondsWhile(double seconds, std::function<bool()> pred) {
  return {detail::WaitKind::GameSecondsWhile, seconds, std::move(pred)};
}

}  // namespace siege::engine
