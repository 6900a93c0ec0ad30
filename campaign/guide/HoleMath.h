#pragma once

#include <algorithm>
#include <cmath>

#include "engine/ReferenceCanvas.h"
#include "engine/Vec2.h"

namespace siege::campaign {

// The tutorial holes of both guides: how far the hole opens and how it closes.
struct HoleMath {
  // The distance from the centre to the farthest corner of the reference canvas.
  static float FarthestCorner(engine::Vec2 centre) {
    constexpr float W = engine::ReferenceCanvas::kWidth, H = engine::ReferenceCanvas::kHeight;
    float far = 0;
    for (engine::Vec2 corner :
         {engine::Vec2{0, 0}, engine::Vec2{W, 0}, engine::Vec2{0, H}, engine::Vec2{W, H}}) {
      const engine::Vec2 d = corner - centre;
      far = std::max(far, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return far;
  }

  // A critically damped step toward target, never past it.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    const float omega = 2 / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {
      out = target;
      velocity = 0;
    }
    return out;
  }
};

}  // namespace siege::campaign
