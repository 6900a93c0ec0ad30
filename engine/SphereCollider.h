#pragma once

#include "engine/Collider.h"

namespace siege::engine {

// A ball around the collider's centre; hero defence ranges use these.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const Vec3& centre, float r) : radius(r) { center = centre; }

  ColliderShape Shape() const override { return ColliderShape::Sphere; }
  Aabb WorldBounds() const override;
  std::optional<float> IntersectRay(const Ray& ray, Vec3* normal) const override;
  bool OverlapsSphere(const Vec3& centre, float r) const override;

  float radius = 0.5f;  // a negative radius is read as its absolute value
};

}  // namespace siege::engine
