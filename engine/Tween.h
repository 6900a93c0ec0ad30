#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Ease.h"

namespace siege::engine {

enum class LoopType { Restart, Yoyo };

// A value animation stepped by a TweenManager. Settings chain:
//   mgr.To(get, set, 1.2f, 0.2f).SetEase(Ease::OutExpo).SetTarget(this).OnComplete(f);
// The start value is read when the tween starts (after its delay).
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  static constexpr float kInfinite = std::numeric_limits<float>::infinity();

  virtual ~Tween() = default;

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
  }
  // count -1: forever. Yoyo plays every second loop backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart) {
    loops_ = count == 0 ? 1 : count;
    loopType_ = type;
    return *this;
  }
  // true: real time, not slowed by the time scale.
  Tween& SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  Tween& SetTarget(const void* target) {
    target_ = target;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  Tween& OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }

  // Stops it where it is (complete: jumps to the end and runs OnComplete first).
  void Kill(bool complete = false);
  // Jumps to the end, runs OnComplete and ends.
  void Complete() { Kill(true); }
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && !paused_; }
  bool IsUnscaled() const { return unscaled_; }
  const void* Target() const { return target_; }
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  // One loop.
  virtual float Duration() const = 0;
  // Every loop, without the delay; infinite for endless loops.
  float FullDuration() const;
  float Elapsed() const { return elapsed_; }

  // Moves time on; false once it has ended. Called by the manager or the owning sequence.
  bool Advance(float dt);
  // Places it at a time after its delay (starting it if needed).
  void Goto(float time);
  // Back to before its start (for sequence loops).
  virtual void Rewind();

 protected:
  virtual void OnStart() {}
  // local: time within one loop, already turned for yoyo; forward: time runs forwards.
  virtual void ApplyAt(float local, bool forward) = 0;
  Ease EaseOf() const { return ease_; }

 private:
  friend class Sequence;
  friend class TweenManager;
  void Finish();

  Ease ease_ = Ease::OutQuad;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  const void* target_ = nullptr;
  std::function<void()> onComplete_, onUpdate_;

  bool active_ = true, paused_ = false, started_ = false, finished_ = false;
  bool inSequence_ = false;  // stepped by its sequence, not by the manager
  float delayLeft_ = -1;     // < 0: not yet set from delay_
  float elapsed_ = 0;
  int lastLoop_ = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

// Animates one float through a getter and a setter.
class FloatTween : public Tween {
 public:
  FloatTween(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        duration_(duration > 0 ? duration : 0) {}

  float Duration() const override { return duration_; }
  // Starts from this value instead of the current one.
  FloatTween& From(float from) {
    from_ = from;
    fixedFrom_ = true;
    return *this;
  }

 protected:
  void OnStart() override;
  void ApplyAt(float local, bool forward) override;

 private:
  std::function<float()> getter_;
  std::function<void(float)> setter_;
  float from_ = 0, end_;
  float duration_;
  bool fixedFrom_ = false, captured_ = false;
};

// Tweens, intervals and callbacks on one time line.
class Sequence : public Tween {
 public:
  Sequence() { SetEase(Ease::Linear); }
  // After everything added so far.
  Sequence& Append(TweenPtr tween);
  // At the same start as the last appended item.
  Sequence& Join(TweenPtr tween);
  Sequence& Insert(float at, TweenPtr tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

  float Duration() const override { return duration_; }
  void Rewind() override;

 protected:
  void ApplyAt(float local, bool forward) override;

 private:
  struct Item {
    float start;
    TweenPtr tween;              // or
    std::function<void()> call;  // a callback at start
    bool fired = false;
  };
  void Add(float start, TweenPtr tween);

  std::vector<Item> items_;
  float duration_ = 0, lastStart_ = 0, lastLocal_ = -1;
};

}  // namespace siege::engine
