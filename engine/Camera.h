#pragma once

#include <optional>

#include "engine/RectF.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace siege::engine {

struct Ray {
  Vec3 origin, direction;
};

// Orthographic camera over the battle ground (the x–z plane). Straight down
// (pitch 90°) screen up is +z and screen right +x; a smaller pitch tilts the
// view towards +z. Screen points are in the pixels of `viewport` (by default
// the 1080×1920 reference canvas), y down.
class Camera {
 public:
  Vec3 focus{};             // ground point at the viewport centre
  float orthoSize = 10;     // half the visible height, world units
  float pitchDegrees = 90;  // angle below the horizon
  float distance = 50;      // from the focus back along the view, for depth
  RectF viewport{0, 0, 1080, 1920};

  Vec3 Forward() const;
  Vec3 Right() const { return {1, 0, 0}; }
  Vec3 Up() const;  // screen up
  // Pixels per world unit.
  float PixelsPerUnit() const { return viewport.h / (2 * orthoSize); }

  Vec2 WorldToScreen(const Vec3& world) const;
  // x, y in [0, 1] across the viewport (y up), z the depth in front of the camera.
  Vec3 WorldToViewport(const Vec3& world) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  // Where the ray through the screen point meets the plane y = groundY; none
  // when the view runs parallel to it.
  std::optional<Vec3> ScreenToGround(Vec2 screen, float groundY = 0) const;
};

}  // namespace siege::engine
