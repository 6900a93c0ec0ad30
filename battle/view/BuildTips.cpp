/*
 * Places a floating text once from its world target, then derives its rise from elapsed time, so
 * frame rate does not change its speed.
 */
#include "battle/view/BuildTips.h"

#include <algorithm>

#include "engine/Camera.h"

namespace siege::battle {

void BuildTips::UpdateHUD(engine::Vec3 target, const std::string& str, const engine::Camera* camera,
                          double now) {
  text = str;
  startedAt = now;
  shown = false;
  if (camera != nullptr) {
    const engine::Vec3 point = target + engine::Vec3{0, kHeightAbove, 0};
    const engine::Vec3 v = camera->WorldToViewport(point);
    if (v.z >= 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) {
      shown = true;
      screenPos = camera->WorldToScreen(point);
    }
  }
}

bool BuildTips::Advance(double now) {
  // A quarter second in, the offset is 25 pixels; from one second on it stays at 100.
  const double t = std::clamp((now - startedAt) / kSeconds, 0.0, 1.0);
  localPosition.y = static_cast<float>(kRise * t);
  return t >= 1;
}

void BuildTips::OnDisable() {
  text.clear();
  shown = false;
  localPosition = {};
}

}  // namespace siege::battle
