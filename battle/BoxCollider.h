#pragma once

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::battle {

// A box that taps and ray casts hit; the ground "对象023" and every building
// carry one. Picking itself belongs to the view layer.
class BoxCollider : public engine::Component {
 public:
  void Deserialize(const nlohmann::json& data);

  engine::Vec3 center{};
  engine::Vec3 size{1, 1, 1};
  bool enabled = true;
};

}  // namespace siege::battle
