#pragma once

#include <optional>

#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace siege::engine {
class Camera;
class Engine;
}  // namespace siege::engine
namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

// What a ray from the camera through a touch point meets on the battle map,
// as a skill drag reads it: area skills look for the ground among all hits,
// building skills take the first hit only. Points are lifted to y = 5, where
// the drag arrow and the detectors hang.
struct AimHit {
  static constexpr const char* kGroundName = "对象023";
  static constexpr float kAimHeight = 5;

  enum class First { None, Ground, Building, Other };
  First first = First::None;
  battle::BuildBaseMgr* build = nullptr;  // the building, when first is Building
  engine::Vec3 firstPoint{};
  std::optional<engine::Vec3> groundPoint;  // the first hit on the ground, if any

  bool HitsAnything() const { return first != First::None; }

  static AimHit Nothing() { return {}; }
  static AimHit Ground(engine::Vec3 at);
  static AimHit Building(battle::BuildBaseMgr& build);

  // Ray cast against the colliders of the engine (triggers ignored).
  static AimHit Pick(engine::Engine& engine, const engine::Camera& camera, engine::Vec2 screen);
};

}  // namespace siege::battle_heroes
