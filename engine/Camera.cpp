/*
 * Converts between world points and viewport pixels by measuring offsets from focus along Right
 * and Up and scaling them by PixelsPerUnit.
 */
#include "engine/Camera.h"

#include <cmath>

namespace siege::engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

Vec3 Camera::Forward() const {
  float p = pitchDegrees * kDegToRad;
  return {0, -std::sin(p), std::cos(p)};
}

Vec3 Camera::Up() const {
  float p = pitchDegrees * kDegToRad;
  return {0, std::cos(p), std::sin(p)};
}

Vec2 Camera::WorldToScreen(const Vec3& world) const {
  Vec3 d = world - focus;
  float k = PixelsPerUnit();
  // Screen y runs down, so the Up part is subtracted. With the defaults k is 96, and a point one
  // unit right of focus lands at (636, 960).
  return {viewport.x + viewport.w / 2 + Dot(d, Right()) * k, viewport.y + viewport.h / 2 - Dot(d, Up()) * k};
}

Vec3 Camera::WorldToViewport(const Vec3& world) const {
  Vec3 d = world - focus;
  float k = PixelsPerUnit();
  return {(Dot(d, Right()) * k + viewport.w / 2) / viewport.w,
          (Dot(d, Up()) * k + viewport.h / 2) / viewport.h, Dot(d, Forward()) + distance};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  float k = PixelsPerUnit();
  float sx = (screen.x - viewport.x - viewport.w / 2) / k;
  float sy = (viewport.y + viewport.h / 2 - screen.y) / k;
  Vec3 f = Forward();
  // Starting distance behind the focus plane gives the ray's origin depth 0 in WorldToViewport.
  return {focus + Right() * sx + Up() * sy - f * distance, f};
}

std::optional<Vec3> Camera::ScreenToGround(Vec2 screen, float groundY) const {
  Ray ray = ScreenPointToRay(screen);
  // A pitch near 0 makes direction.y almost zero, and the division below would blow up.
  if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
  float t = (groundY - ray.origin.y) / ray.direction.y;
  return ray.origin + ray.direction * t;
}

}  // namespace siege::engine
