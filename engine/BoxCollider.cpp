/*
 * Answers sphere and ray queries against an axis-aligned box. Each query rebuilds the box through
 * WorldBounds, so a changed size counts from the next call. The sphere test measures to the box's
 * nearest point, the ray test narrows one interval of t axis by axis.
 */
#include "engine/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace siege::engine {
namespace {

float SquaredDistanceToBox(const Vec3& p, const Aabb& b) {
  auto axis = [](float v, float lo, float hi) {
    float d = v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
    return d * d;
  };
  return axis(p.x, b.min.x, b.max.x) + axis(p.y, b.min.y, b.max.y) + axis(p.z, b.min.z, b.max.z);
}

}  // namespace

Aabb BoxCollider::WorldBounds() const {
  Vec3 c = WorldCenter();
  // Absolute extents keep min at or below max, which both queries need: a size.x of -4 gives a
  // half extent of 2.
  Vec3 h{std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
  return {c - h, c + h};
}

bool BoxCollider::OverlapsSphere(const Vec3& centre, float radius) const {
  float r = std::fabs(radius);
  return SquaredDistanceToBox(centre, WorldBounds()) <= r * r;
}

std::optional<float> BoxCollider::IntersectRay(const Ray& ray, Vec3* normal) const {
  Aabb b = WorldBounds();
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {b.min.x, b.min.y, b.min.z};
  const float hi[3] = {b.max.x, b.max.y, b.max.z};
  float tNear = -INFINITY, tFar = INFINITY;
  int axisNear = -1;
  float signNear = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      // Parallel to this slab: inside it or never.
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    float s = -1;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The last axis entered gives the hit face. With x from -1 to 1, origin -5 and direction 1, t1
    // is 4 and the normal points to -x.
    if (t1 > tNear) {
      tNear = t1;
      axisNear = i;
      signNear = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return std::nullopt;
  }
  // A ray that starts inside (or on the far side) does not hit, as picking expects.
  if (axisNear < 0 || tNear < 0) return std::nullopt;
  if (normal) {
    Vec3 n{};
    (axisNear == 0 ? n.x : axisNear == 1 ? n.y : n.z) = signNear;
    *normal = n;
  }
  // In multiples of ray.direction, so a distance just when that has unit length.
  return tNear;
}

}  // namespace siege::engine
