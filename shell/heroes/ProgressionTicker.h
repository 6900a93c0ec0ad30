#pragma once

#include "engine/Component.h"

namespace siege::engine {
class Engine;
}

namespace siege::shell {

// The kept object that runs the progression managers once a frame: the ad
// unlocks of the line-up slots run out (and their slots close) and running
// breakthrough ads are settled, whatever screen shows.
class ProgressionTicker : public engine::Component {
 public:
  // Makes the kept object on engine unless it has one.
  static void Ensure(engine::Engine& engine);
  void Update() override;
};

}  // namespace siege::shell
