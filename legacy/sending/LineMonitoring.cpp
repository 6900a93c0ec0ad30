/*
 * Sweeps one small box along a lane and reads the tag of what it meets; both queries share that
 * sweep, so they agree on the same end points.
 */
#include "legacy/sending/LineMonitoring.h"

#include "engine/PhysicsWorld.h"

namespace siege::legacy {
namespace {

constexpr engine::Vec3 kHalfExtents{0.005f, 0.005f, 0.005f};

std::optional<engine::BoxCastHit> Sweep(const engine::Vec3& from, const engine::Vec3& to) {
  return engine::PhysicsWorld::Current().BoxCast(from, kHalfExtents, to - from, engine::Distance(from, to), 1u);
}

}  // namespace

std::string LineMonitoring::RayCastCheckThrough(const engine::Vec3& from, const engine::Vec3& to) {
  auto hit = Sweep(from, to);
  // A hit with another tag counts as no obstacle.
  if (hit && (hit->tag == WallTag || hit->tag == BuffTag)) return hit->tag;
  return "";
}

engine::Vec3 LineMonitoring::RayCastCheckDeadPoint() const {
  auto hit = Sweep(TransformFrom, TransformTo);
  return hit && hit->tag == WallTag ? hit->point : engine::Vec3{};
}

}  // namespace siege::legacy
