/*
 * Ties coroutine frames to the RoutineState the scheduler works on. The wait is kept on the root
 * even when a nested frame waits, and the root's current names the frame to resume. BeginNested
 * passes control down to a child; Finish passes it back to the parent, where EndNested unlinks the
 * child and rethrows its exception.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace siege::engine {
namespace detail {

RoutineState::~RoutineState() { DestroyFrame(); }

void RoutineState::DestroyFrame() {
  // Inner frames first: a child may refer to its parent's locals.
  child.reset();
  awaited.reset();
  until = nullptr;
  if (frame) {
    // Cleared before destroy, since destructors of the frame's locals may lead back here and must
    // not destroy it twice.
    auto f = frame;
    frame = {};
    f.destroy();
  }
}

void SetWait(RoutineState& self, WaitKind kind, double seconds, std::function<bool()>&& until) {
  SetWait(self, kind, seconds);
  // Set last, because the call above clears the root's old condition.
  self.root->until = std::move(until);
}

// Most waits have no condition: none is built, moved or dropped for them.
void SetWait(RoutineState& self, WaitKind kind, double seconds) {
  RoutineState& root = *self.root;
  RoutineScheduler& sched = *root.scheduler;
  root.current = &self;
  if (root.until) root.until = nullptr;
  root.wait = kind;
  root.waitSeconds = seconds;
  root.awaited.reset();
  switch (kind) {
    case WaitKind::GameSeconds:
    case WaitKind::GameSecondsWhile:
      root.waitStart = sched.Time().Time();
      break;
    case WaitKind::RealSeconds:
      root.waitStart = sched.Time().UnscaledTime();
      break;
    default:
      root.waitStart = 0;
      break;
  }
  if (kind == WaitKind::EndOfFrame) {
    root.waitFrame = sched.EndOfFrameTarget();
    sched.QueueEndOfFrame(root);
  } else {
    root.waitFrame = sched.FrameCount();
  }
}

std::coroutine_handle<> Finish(RoutineState& self) noexcept {
  self.finished = true;
  if (RoutineState* parent = self.parent) {
    self.root->current = parent;
    self.root->wait = WaitKind::None;
    return parent->frame;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> BeginNested(RoutineState& self, const std::shared_ptr<RoutineState>& child) {
  if (child->status == RoutineStatus::Idle && !child->parent && child.get() != self.root) {
    self.child = child;
    child->parent = &self;
    child->root = self.root;
    child->status = RoutineStatus::Running;
    self.root->current = child.get();
    self.root->wait = WaitKind::None;
    return child->frame;
  }
  // Started on its own (or otherwise busy): wait for it to end.
  SetWait(self, WaitKind::Routine);
  // Must follow SetWait, which resets awaited.
  self.root->awaited = child;
  return std::noop_coroutine();
}

void EndNested(RoutineState* self, const std::shared_ptr<RoutineState>& child) {
  // Only an adopted child gets past this. self is null if the await never suspended, and a routine
  // running on its own was never stored in self->child, so its exception is not rethrown here.
  if (!self || !child || self->child != child) return;
  self->child.reset();
  child->parent = nullptr;
  child->root = child.get();
  child->status = RoutineStatus::Done;
  if (child->error) std::rethrow_exception(child->error);
}

}  // namespace detail

Routine Routine::promise_type::get_return_object() {
  auto s = std::allocate_shared<detail::RoutineState>(StoreAllocator<detail::RoutineState>{});
  s->frame = std::coroutine_handle<promise_type>::from_promise(*this);
  // A raw pointer, because the state owns the frame this promise lives in; a shared one would form
  // a cycle.
  state = s.get();
  return Routine(std::move(s));
}

}  // namespace siege::engine
