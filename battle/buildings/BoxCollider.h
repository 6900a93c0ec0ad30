#pragma once

#include <nlohmann/json.hpp>

#include "engine/BoxCollider.h"
#include "engine/Vec3.h"

namespace siege::battle {

// A box that taps and ray casts hit; the ground "对象023" and every building
// carry one. It is the engine's box, so the engine's physics picks it.
class BoxCollider : public engine::BoxCollider {
 public:
  void Deserialize(const nlohmann::json& data);
};

}  // namespace siege::battle
