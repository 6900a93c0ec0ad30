/*
 * Moves a hint's hand by adding frame time to elapsed and folding that into one pass of the path.
 * PositionAt then finds the leg and the fraction of it covered.
 */
#include "battle_heroes/guide/HandMove.h"

#include <cmath>

#include "engine/Engine.h"

namespace siege::battle_heroes {

double HandMove::Period() const {
  double total = 0;
  for (const MovePath& leg : pointPath) total += std::max(0.f, leg.time);
  return total;
}

engine::Vec2 HandMove::PositionAt(double t, const GuidePointResolver& resolve) const {
  engine::Vec2 from = resolve(startPos);
  const double period = Period();
  if (pointPath.empty() || !(period > 0)) return pointPath.empty() ? from : resolve(pointPath.back().rect);
  // With legs of 1 s and 2 s, t = 4 folds to 1, uses up the first leg and lands at the start of
  // the second. A leg of zero time is passed over, so the division below never meets zero.
  t = std::fmod(std::max(0.0, t), period);
  for (const MovePath& leg : pointPath) {
    const engine::Vec2 to = resolve(leg.rect);
    const double time = std::max(0.f, leg.time);
    if (t < time) {
      const float k = static_cast<float>(t / time);
      return {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
    }
    t -= time;
    from = to;
  }
  return from;
}

void HandMove::Update() { elapsed += GetEngine().Time().DeltaTime(); }

}  // namespace siege::battle_heroes
