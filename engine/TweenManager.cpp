/*
 * Steps a list of shared tweens once per update and answers kills and queries by target. A started
 * tween goes into the running list, or into a waiting list while an update is in progress, and the
 * waiting list is merged once stepping ends. Tweens that have ended or joined a sequence are
 * skipped everywhere and swept out at the end of each update. Kills only mark tweens inactive, so
 * they are allowed from callbacks in mid-update.
 */
#include "engine/TweenManager.h"

#include <algorithm>

namespace siege::engine {

TweenManager& TweenManager::Default() {
  static TweenManager manager;
  return manager;
}

std::shared_ptr<FloatTween> TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                                             float end, float duration) {
  auto t = std::make_shared<FloatTween>(std::move(getter), std::move(setter), end, duration);
  Play(t);
  return t;
}

std::shared_ptr<Sequence> TweenManager::NewSequence() {
  auto s = std::make_shared<Sequence>();
  Play(s);
  return s;
}

void TweenManager::Play(TweenPtr tween) {
  if (!tween) return;
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  updating_ = true;
  // Index loop: callbacks may start tweens (they wait in added_).
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // The copied pointer keeps the tween alive while its callbacks run.
    TweenPtr t = tweens_[i];
    if (t->inSequence_ || !t->IsActive()) continue;
    t->Advance(t->IsUnscaled() ? unscaledDelta : scaledDelta);
  }
  updating_ = false;
  // Swept only after the loop, so indices stay valid while tweens are being stepped.
  std::erase_if(tweens_, [](const TweenPtr& t) { return t->inSequence_ || !t->IsActive(); });
  // These get their first step in the next update, not in this one.
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

int TweenManager::Kill(const void* target, bool complete) {
  int n = 0;
  // Copy: completing may run callbacks that start or kill tweens.
  auto all = tweens_;
  // Tweens started during the current update count too, so a kill right after a start finds them.
  all.insert(all.end(), added_.begin(), added_.end());
  for (auto& t : all) {
    if (t->IsActive() && !t->inSequence_ && t->Target() == target) {
      t->Kill(complete);
      // Forced off whatever Kill did, so the next sweep drops the tween.
      t->active_ = false;
      ++n;
    }
  }
  return n;
}

void TweenManager::KillAll(bool complete) {
  auto all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  for (auto& t : all) {
    if (t->inSequence_) continue;
    t->Kill(complete);
    t->active_ = false;
  }
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_) n += t->IsActive() && !t->inSequence_;
  for (auto& t : added_) n += t->IsActive() && !t->inSequence_;
  return n;
}

bool TweenManager::IsTweening(const void* target) const {
  for (auto& t : tweens_)
    if (t->IsActive() && !t->inSequence_ && t->Target() == target) return true;
  for (auto& t : added_)
    if (t->IsActive() && !t->inSequence_ && t->Target() == target) return true;
  return false;
}

}  // namespace siege::engine
