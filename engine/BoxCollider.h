#pragma once

#include "engine/Collider.h"

namespace siege::engine {

// An axis-aligned box of `size` around the collider's centre.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const Vec3& centre, const Vec3& boxSize) : size(boxSize) { center = centre; }

  ColliderShape Shape() const override { return ColliderShape::Box; }
  Aabb WorldBounds() const override;
  std::optional<float> IntersectRay(const Ray& ray, Vec3* normal) const override;
  bool OverlapsSphere(const Vec3& centre, float radius) const override;

  Vec3 size{1, 1, 1};  // negative extents are read as their absolute values
};

}  // namespace siege::engine
