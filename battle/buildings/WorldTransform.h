#pragma once

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/IWorldPosition.h"
#include "engine/Vec3.h"

namespace siege::battle {

// Where a battle object stands on the ground plane (template type "Transform").
// Colliders on the object and its children stand there too.
class WorldTransform : public engine::Component, public engine::IWorldPosition {
 public:
  void Deserialize(const nlohmann::json& data);

  engine::Vec3 GetWorldPosition() const override { return position; }
  void SetWorldPosition(const engine::Vec3& p) override { position = p; }

  engine::Vec3 position{};
};

}  // namespace siege::battle
