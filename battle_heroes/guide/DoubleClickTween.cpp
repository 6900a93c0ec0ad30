/*
 * Derives the scale from elapsed real time alone, so the start moment is the only state.
 */
#include "battle_heroes/guide/DoubleClickTween.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace siege::battle_heroes {

float DoubleClickTween::ScaleAt(double t) {
  static constexpr float kTo[] = {0.8f, 1.2f, 0.8f, 1.2f};
  // For t = 1.8, u = 0.3: halfway through the second leg, 0.8 + 0.4 * 0.5 = 1.0.
  const double u = std::fmod(std::max(0.0, t), kPeriod);
  float from = 1;
  for (int i = 0; i < 4; ++i) {
    const double begin = i * kStepSeconds;
    if (u < begin + kStepSeconds) {
      const float k = static_cast<float>((u - begin) / kStepSeconds);
      return from + (kTo[i] - from) * k;
    }
    from = kTo[i];
  }
  // The rest holds 1.2, then the next period starts from 1.
  return from;
}

float DoubleClickTween::Scale() const { return ScaleAt(GetEngine().Time().UnscaledTime() - startedAt); }

void DoubleClickTween::Start() { startedAt = GetEngine().Time().UnscaledTime(); }

}  // namespace siege::battle_heroes
