#pragma once

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::battle {

// Where a battle object stands on the ground plane (template type "Transform").
class WorldTransform : public engine::Component {
 public:
  void Deserialize(const nlohmann::json& data);

  engine::Vec3 position{};
};

}  // namespace siege::battle
