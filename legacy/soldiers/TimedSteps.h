#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace siege::legacy {

// Steps due a number of game seconds from now, run by Tick in the frame
// their time is reached (the field steps at a fixed step, so this replays
// the same for the same seed). A step may add further steps.
class TimedSteps {
 public:
  void After(float seconds, std::function<void()> step) { pending_.push_back({seconds, std::move(step)}); }
  void Tick(float dt) {
    for (auto& p : pending_) p.left -= dt;
    std::vector<Pending> due;
    std::erase_if(pending_, [&due](Pending& p) {
      if (p.left > 1e-4f) return false;
      due.push_back(std::move(p));
      return true;
    });
    for (auto& p : due) p.step();
  }
  bool Empty() const { return pending_.empty(); }
  void Clear() { pending_.clear(); }

 private:
  struct Pending {
    float left;
    std::function<void()> step;
  };
  std::vector<Pending> pending_;
};

}  // namespace siege::legacy
