/*
 * Places shapes in the world, tests pairs for overlap and ties a collider's PhysicsWorld
 * registration to its life cycle. OnEnable adds it to its engine's world, OnDisable and OnDestroy
 * remove it, and the destructor makes a world it still points to forget it. WorldCenter asks
 * Origin on each call, so a new position source takes effect at once.
 */
#include "engine/Collider.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/IWorldPosition.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/SphereCollider.h"

namespace siege::engine {
namespace {

bool BoxesOverlap(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace

Collider::~Collider() {
  if (world_) world_->Forget(this);
}

Vec3 Collider::Origin() const {
  // The source wins over any IWorldPosition and runs on each call, so whatever it captures must
  // live as long as it is set.
  if (positionSource_) return positionSource_();
  if (GameObject* o = GetGameObject())
    if (auto* p = o->GetComponentInParent<IWorldPosition>()) return p->GetWorldPosition();
  return {};
}

Vec3 Collider::WorldCenter() const { return Origin() + center; }

bool Collider::SetLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    Log::Error("Collider " + Name() + ": layer " + std::to_string(layer) + " is not in 0..31");
    return false;
  }
  layer_ = layer;
  return true;
}

bool Collider::SetLayerRecursively(GameObject* object, int layer) {
  if (layer < 0 || layer >= 32) {
    Log::Error("SetLayerRecursively: layer " + std::to_string(layer) + " is not in 0..31");
    return false;
  }
  if (!object) return false;
  // The range was checked once above, so layer_ is written directly instead of through SetLayer.
  for (Collider* c : object->GetComponentsInChildren<Collider>(true)) c->layer_ = layer;
  return true;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetEngine()).Add(this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider::OnDestroy() {
  if (world_) world_->Remove(this);
}

bool Collider::Overlap(const Collider& a, const Collider& b) {
  bool aSphere = a.Shape() == ColliderShape::Sphere, bSphere = b.Shape() == ColliderShape::Sphere;
  if (aSphere && bSphere) {
    const auto& sa = static_cast<const SphereCollider&>(a);
    const auto& sb = static_cast<const SphereCollider&>(b);
    // fabs stops a negative radius from shrinking the reach: -1 and 2 give 3, not 1. Comparing
    // squares avoids a square root.
    float r = std::fabs(sa.radius) + std::fabs(sb.radius);
    return (sa.WorldCenter() - sb.WorldCenter()).LengthSquared() <= r * r;
  }
  if (aSphere || bSphere) {
    const auto& s = static_cast<const SphereCollider&>(aSphere ? a : b);
    // Whichever argument is the sphere, the box does the test, so the order of a and b does not
    // matter.
    const Collider& box = aSphere ? b : a;
    return box.OverlapsSphere(s.WorldCenter(), s.radius);
  }
  return BoxesOverlap(a.WorldBounds(), b.WorldBounds());
}

}  // namespace siege::engine
