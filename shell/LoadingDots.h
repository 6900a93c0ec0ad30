#pragma once

#include "engine/Component.h"

namespace siege::shell {

// A waiting mark: its child images light up one after another, on real
// time, so it moves while the game is frozen for an ad.
class LoadingDots : public engine::Component {
 public:
  float stepSeconds = 0.25f;
  float dimAlpha = 0.35f;

  void Update() override;
};

}  // namespace siege::shell
