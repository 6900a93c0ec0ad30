/*
 * Plays values along a time line. Advance uses up the delay, then Goto clamps the time, works out
 * the loop and the time within it, and hands that to ApplyAt. There a FloatTween sets its value,
 * while a Sequence calls Goto on its children and resets their state flags directly so that they
 * can play again. Finish ends a tween and runs its completion callback once per play.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

namespace siege::engine {

float Tween::FullDuration() const { return loops_ < 0 ? kInfinite : Duration() * float(loops_); }

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete) {
    // The endless branch below calls ApplyAt without Goto, so the start value has to be read here.
    if (!started_) {
      started_ = true;
      OnStart();
    }
    // Endless loops complete at the end of one forward loop.
    if (loops_ < 0) {
      ApplyAt(Duration(), true);
    } else {
      Goto(FullDuration());
      return;
    }
    Finish();
    return;
  }
  active_ = false;
}

bool Tween::Advance(float dt) {
  if (!active_) return false;
  if (paused_) return true;
  if (!started_) {
    if (delayLeft_ < 0) delayLeft_ = delay_;
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return true;
    // Time beyond the delay is not lost: with a delay of 0.5 and steps of 0.3, the second step
    // starts the tween at 0.1.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  Goto(elapsed_ + dt);
  return active_;
}

void Tween::Goto(float time) {
  if (!started_) {
    started_ = true;
    OnStart();
  }
  float full = FullDuration();
  elapsed_ = std::min(std::max(0.0f, time), full);
  float d = Duration();
  // The defaults serve zero durations and the very end, where the last loop must show its end and
  // not wrap to 0: three loops of 1 s at time 3 give loop 2, local 1.
  float local = d;
  int loop = 0;
  if (d > 0 && elapsed_ < full) {
    loop = int(elapsed_ / d);
    local = elapsed_ - float(loop) * d;
  } else if (d > 0) {
    loop = loops_ - 1;
  }
  auto backwards = [this](int k) { return loopType_ == LoopType::Yoyo && k % 2 == 1; };
  // Loops passed over in one step still end (callbacks fire) and start again.
  for (int k = std::max(lastLoop_, loop - 64); d > 0 && k < loop; ++k) {
    ApplyAt(backwards(k) ? 0 : d, !backwards(k));
    ApplyAt(backwards(k + 1) ? d : 0, !backwards(k + 1));
  }
  lastLoop_ = loop;
  bool forward = true;
  // For a yoyo of 1 s at time 1.25, loop 1 runs backwards and local 0.25 becomes 0.75.
  if (backwards(loop)) {
    local = d - local;
    forward = false;
  }
  ApplyAt(local, forward);
  if (onUpdate_) onUpdate_();
  if (elapsed_ >= full) Finish();
}

void Tween::Finish() {
  if (finished_) return;
  finished_ = true;
  active_ = false;
  if (onComplete_) {
    auto fn = onComplete_;  // the callback may replace or free it
    fn();
  }
}

void Tween::Rewind() {
  started_ = finished_ = false;
  active_ = true;
  elapsed_ = 0;
  delayLeft_ = -1;
  lastLoop_ = 0;
}

void FloatTween::OnStart() {
  // Rewind leaves captured_ set, so a repeat starts from the value first read and not from where
  // the last loop ended.
  if (!captured_) {
    if (!fixedFrom_ && getter_) from_ = getter_();
    captured_ = true;
  }
}

void FloatTween::ApplyAt(float local, bool) {
  float t = duration_ > 0 ? local / duration_ : 1.0f;
  float value = from_ + (end_ - from_) * EaseValue(EaseOf(), t);
  if (t >= 1) value = end_;
  if (setter_) setter_(value);
}

void Sequence::Add(float start, TweenPtr tween) {
  if (!tween) return;
  tween->inSequence_ = true;
  if (tween->loops_ < 0) tween->loops_ = 1;  // an endless child would never let the sequence end
  lastStart_ = start;
  // The delay and all loops count: start 1, delay 0.5 and two loops of 1 s reach 3.5.
  duration_ = std::max(duration_, start + tween->Delay() + tween->FullDuration());
  items_.push_back({start, std::move(tween), nullptr});
}

Sequence& Sequence::Append(TweenPtr tween) {
  Add(duration_, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
  Add(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
  Add(std::max(0.0f, at), std::move(tween));
  return *this;
}

// lastStart_ stays as it was, so a Join after an interval still lines up with the last tween
// added.
Sequence& Sequence::AppendInterval(float seconds) {
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(duration_, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  at = std::max(0.0f, at);
  duration_ = std::max(duration_, at);
  items_.push_back({at, nullptr, std::move(fn)});
  return *this;
}

void Sequence::Rewind() {
  Tween::Rewind();
  for (Item& item : items_) {
    item.fired = false;
    if (item.tween) item.tween->Rewind();
  }
  lastLocal_ = -1;
}

void Sequence::ApplyAt(float local, bool forward) {
  float t = duration_ > 0 ? EaseValue(EaseOf(), local / duration_) * duration_ : local;
  if (forward && t < lastLocal_) {
    // A restarted loop: everything plays again from its start.
    for (Item& item : items_) {
      item.fired = false;
      if (item.tween && item.tween->started_) {
        // Puts the value back to its start first, since Rewind only resets the state and sets
        // nothing.
        item.tween->Goto(0);
        item.tween->Rewind();
      }
    }
  }
  for (Item& item : items_) {
    if (item.call) {
      if (forward && !item.fired && t >= item.start) {
        item.fired = true;
        item.call();
      }
      continue;
    }
    Tween& tw = *item.tween;
    float rel = t - item.start - tw.Delay();
    // The time line moved back before this child's start: it shows its start value and is active
    // again for the next pass.
    if (rel < 0) {
      if (tw.started_) {
        tw.finished_ = false;
        tw.active_ = true;
        tw.Goto(0);
      }
      continue;
    }
    // Skipping a child that is done keeps its completion callback from running on every later
    // step.
    if (tw.finished_ && rel >= tw.FullDuration()) continue;
    // Child starts are float sums, so at the sequence's end the last child can
    // fall a hair short of its own end; it must still finish (and call back).
    if (forward && local >= duration_ && std::isfinite(tw.FullDuration()))
      rel = std::max(rel, tw.FullDuration());
    // Finish returns early while finished_ is set, so it is cleared to let the child end again.
    tw.finished_ = false;
    tw.active_ = true;
    tw.Goto(rel);
  }
  lastLocal_ = t;
}

}  // namespace siege::engine
