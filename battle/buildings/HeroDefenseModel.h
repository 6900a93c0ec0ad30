#pragma once

#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Vec3.h"

namespace siege::battle {

// A hero model standing or walking before a building, as the view draws it.
// yaw is the turn about the vertical axis in degrees: 0 faces +z, and the
// model's right is then +x.
struct HeroDefenseModel {
  int heroId = 0;
  std::string name;
  engine::Vec3 position{};
  float yaw = 0;
  float scale = 1.7f;
  AIState state = AIState::Idle;

  engine::Vec3 Forward() const;
  engine::Vec3 Right() const;
  // Turns the model to face a point on the ground plane.
  void LookAt(engine::Vec3 point);
};

}  // namespace siege::battle
