#pragma once

#include <string>

#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace siege::engine {
class Camera;
}

namespace siege::battle {

// A floating text over a building ("-12", "升到2级"): placed once over its
// building, then it rises for a second and goes back to its pool.
class BuildTips {
 public:
  static constexpr float kHeightAbove = 8.f;  // world units above the building
  static constexpr float kRise = 100.f;       // interface pixels
  static constexpr double kSeconds = 1.0;

  std::string text;
  bool shown = false;            // placed on screen (its point was in view)
  engine::Vec2 screenPos{};      // where it was placed
  engine::Vec3 localPosition{};  // its offset while rising (y up)
  double startedAt = 0;          // game time of UpdateHUD

  // Shows str over the target's world position as the camera sees it; a
  // point outside the view, or no camera, leaves the tip hidden.
  void UpdateHUD(engine::Vec3 target, const std::string& str, const engine::Camera* camera, double now);
  // Moves it on; true once it has risen all the way.
  bool Advance(double now);
  // Back in the pool: empty and at rest.
  void OnDisable();
};

}  // namespace siege::battle
