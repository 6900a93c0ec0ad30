#pragma once

#include "battle_heroes/guide/GuidePoint.h"
#include "engine/Component.h"

namespace siege::battle_heroes {

// The pulsing double-tap hint over a building: it shrinks and grows twice
// (0.8, 1.2, 0.8, 1.2, 0.2 s each), rests 0.7 s and starts again, in real
// time, so it keeps pulsing while the battle is slowed or paused.
class DoubleClickTween : public engine::Component {
 public:
  static constexpr double kStepSeconds = 0.2, kRestSeconds = 0.7;
  static constexpr double kPeriod = 4 * kStepSeconds + kRestSeconds;

  GuidePoint target;
  double startedAt = 0;  // real seconds

  // The scale t real seconds after the pulse began.
  static float ScaleAt(double t);
  float Scale() const;

  void Start() override;
};

}  // namespace siege::battle_heroes
