#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Tween.h"

namespace siege::engine {

// Owns running tweens and steps them once per frame: scaled ones with game
// time, unscaled ones with real time.
class TweenManager {
 public:
  // The manager the front end steps every frame; interface code tweens through it.
  static TweenManager& Default();

  std::shared_ptr<FloatTween> To(std::function<float()> getter, std::function<void(float)> setter, float end,
                                 float duration);
  std::shared_ptr<Sequence> NewSequence();
  // Starts a tween made elsewhere (not one inside a sequence).
  void Play(TweenPtr tween);

  void Update(const FrameTime& time) { Update(time.DeltaTime(), time.UnscaledDeltaTime()); }
  void Update(float scaledDelta, float unscaledDelta);

  // Tweens whose target is target; complete: jump to the end first. Returns how many.
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target) { return Kill(target, true); }
  void KillAll(bool complete = false);
  int ActiveCount() const;
  bool IsTweening(const void* target) const;

 private:
  std::vector<TweenPtr> tweens_;
  std::vector<TweenPtr> added_;  // started during an update
  bool updating_ = false;
};

}  // namespace siege::engine
