/*
 * Turns a touch or a given target into the aim that skills read. Ground and Building make an aim
 * directly, while Pick derives one from the ray's hits.
 */
#include "battle_heroes/skills/AimHit.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"

namespace siege::battle_heroes {

namespace {

engine::Vec3 Lift(engine::Vec3 p) { return {p.x, AimHit::kAimHeight, p.z}; }

}  // namespace

AimHit AimHit::Ground(engine::Vec3 at) {
  AimHit hit;
  hit.first = First::Ground;
  hit.firstPoint = Lift(at);
  hit.groundPoint = hit.firstPoint;
  return hit;
}

AimHit AimHit::Building(battle::BuildBaseMgr& build) {
  AimHit hit;
  hit.first = First::Building;
  hit.build = &build;
  hit.firstPoint = Lift(build.Position());
  return hit;
}

AimHit AimHit::Pick(engine::Engine& engine, const engine::Camera& camera, engine::Vec2 screen) {
  AimHit hit;
  auto hits = engine::PhysicsWorld::Of(engine).PickScreenAll(camera, screen);
  // Triggers must go before the loop, because index 0 is taken as the first hit.
  std::erase_if(hits, [](const engine::RaycastHit& h) { return h.collider == nullptr || h.collider->isTrigger; });
  for (std::size_t i = 0; i < hits.size(); ++i) {
    engine::GameObject* object = hits[i].collider->GetGameObject();
    const bool ground = object->Name() == kGroundName;
    if (ground && !hit.groundPoint) hit.groundPoint = Lift(hits[i].point);
    // Later hits serve only to find the ground: with a building first and ground second, first is
    // Building and groundPoint is still filled.
    if (i != 0) continue;
    hit.firstPoint = Lift(hits[i].point);
    if (ground) {
      hit.first = First::Ground;
    } else if (auto* build = object->GetComponentInParent<battle::BuildBaseMgr>()) {
      hit.first = First::Building;
      hit.build = build;
      // The aim snaps to the building's own position, wherever on it the touch landed.
      hit.firstPoint = Lift(build->Position());
    } else {
      hit.first = First::Other;
    }
  }
  return hit;
}

}  // namespace siege::battle_heroes
