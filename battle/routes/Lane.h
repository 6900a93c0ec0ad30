#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/BezierPath.h"
#include "engine/Component.h"

namespace siege::battle {

// A lane of the map between the buildings numbered from and to; the map
// loader lists it on both of them.
class Lane : public engine::Component {
 public:
  void Deserialize(const nlohmann::json& data);

  int from = -1;
  int to = -1;
  std::shared_ptr<const engine::BezierPath> path;
};

}  // namespace siege::battle
