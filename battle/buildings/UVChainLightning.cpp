/*
 * Rebuilds the arrow's point list by halving the line and shifting each midpoint at random. Redraw
 * lifts both ends by yOffset, and Subdivide appends points in order from start to target.
 */
#include "battle/buildings/UVChainLightning.h"

namespace siege::battle {

void UVChainLightning::OnUpdateLinePos(engine::Vec3 pos, bool isSelf) { start = isSelf ? target : pos; }

void UVChainLightning::OnClearLinePos() {
  start = origin;
  target = origin;
}

void UVChainLightning::Redraw(float timeScale) {
  if (timeScale == 0) return;
  linePoints.clear();
  const engine::Vec3 up{0, yOffset, 0};
  const engine::Vec3 from = start + up;
  const engine::Vec3 to = target + up;
  Subdivide(from, to, displacement);
  linePoints.push_back(to);
}

// Appends the first point of a finished piece; Redraw adds the far end. Amplitude 3 with detail
// 0.6 halves down to 0.375, giving 8 pieces and 9 points.
void UVChainLightning::Subdivide(engine::Vec3 from, engine::Vec3 to, float amplitude) {
  // A non-positive detail would never stop halving.
  if (amplitude < detail || amplitude <= 1e-4f) {
    linePoints.push_back(from);
    return;
  }
  engine::Vec3 mid = (from + to) * 0.5f;
  mid.x += (random_.Value() - 0.5f) * amplitude;
  mid.y += (random_.Value() - 0.5f) * amplitude;
  mid.z += (random_.Value() - 0.5f) * amplitude;
  Subdivide(from, mid, amplitude / 2);
  Subdivide(mid, to, amplitude / 2);
}

}  // namespace siege::battle
