#pragma once

#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "engine/Camera.h"
#include "engine/Vec2.h"

namespace siege::battle {

// The pointer's ray on the battle ground: the building under the screen
// point (nearest centre within its footprint on the ground), else the ground.
class BattlePick {
 public:
  // Ground distance from a building's centre that still counts as on it
  // (its collider is 12 units wide).
  static constexpr float kPickRadius = 7;

  static PointerHit Pick(const engine::Camera& camera, engine::Vec2 screen,
                         const std::vector<BuildBaseMgr*>& builds);
};

}  // namespace siege::battle
