#include "battle/buildings/HeroDefenseModel.h"

#include <cmath>
#include <numbers>

namespace siege::battle {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
}

engine::Vec3 HeroDefenseModel::Forward() const {
  return {std::sin(yaw * kDegToRad), 0, std::cos(yaw * kDegToRad)};
}

engine::Vec3 HeroDefenseModel::Right() const {
  return {std::cos(yaw * kDegToRad), 0, -std::sin(yaw * kDegToRad)};
}

void HeroDefenseModel::LookAt(engine::Vec3 point) {
  engine::Vec3 d = point - position;
  // Looking at its own spot leaves the model as it was.
  if (d.x == 0 && d.z == 0) return;
  yaw = std::atan2(d.x, d.z) / kDegToRad;
}

}  // namespace siege::battle
