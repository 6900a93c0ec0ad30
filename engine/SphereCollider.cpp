/*
 * Bounds, overlap and ray tests for a sphere, all taking the radius by absolute value. Touching
 * spheres count as overlapping.
 */
#include "engine/SphereCollider.h"

#include <cmath>

namespace siege::engine {

Aabb SphereCollider::WorldBounds() const {
  Vec3 c = WorldCenter();
  float r = std::fabs(radius);
  return {c - Vec3{r, r, r}, c + Vec3{r, r, r}};
}

bool SphereCollider::OverlapsSphere(const Vec3& centre, float r) const {
  float sum = std::fabs(radius) + std::fabs(r);
  return (WorldCenter() - centre).LengthSquared() <= sum * sum;
}

std::optional<float> SphereCollider::IntersectRay(const Ray& ray, Vec3* normal) const {
  Vec3 c = WorldCenter();
  float r = std::fabs(radius);
  Vec3 oc = ray.origin - c;
  float cc = oc.LengthSquared() - r * r;
  if (cc < 0) return std::nullopt;  // starts inside
  float b = Dot(oc, ray.direction);
  if (b > 0) return std::nullopt;  // points away
  // The quadratic's leading term is left out, so ray.direction must have unit length. From 5 away
  // straight at a radius of 1: cc = 24, b = -5, disc = 1, t = 4.
  float disc = b * b - cc;
  if (!(disc >= 0)) return std::nullopt;  // a miss, or a ray with NaNs
  float t = -b - std::sqrt(disc);
  if (t < 0) t = 0;
  if (normal) *normal = (ray.origin + ray.direction * t - c).Normalized();
  return t;
}

}  // namespace siege::engine
