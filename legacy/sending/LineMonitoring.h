#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::legacy {

// The probe of one lane from a base onto the field: whether a wall
// ("Respawn") or a buff obstacle ("GameController") stands on it.
class LineMonitoring : public engine::Component {
 public:
  static constexpr const char* WallTag = "Respawn";
  static constexpr const char* BuffTag = "GameController";

  engine::Vec3 TransformFrom{}, TransformTo{}, TransformWall{};
  engine::GameObject* TransformSoldierSendWay = nullptr;

  std::string LiveOrDead() const { return RayCastCheckThrough(TransformFrom, TransformTo); }
  // A thin box swept from `from` to `to` on the first physics layer: the tag
  // of what it meets when it is a wall or a buff obstacle, else empty.
  static std::string RayCastCheckThrough(const engine::Vec3& from, const engine::Vec3& to);
  // Where the sweep meets a wall, else the zero vector.
  engine::Vec3 RayCastCheckDeadPoint() const;
};

}  // namespace siege::legacy
