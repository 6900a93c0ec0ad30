#include "battle/routes/Lane.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TemplateFields.h"

namespace siege::battle {

void Lane::Deserialize(const nlohmann::json& data) {
  using engine::TemplateFields;
  from = TemplateFields::Required<int>(data, "from");
  to = TemplateFields::Required<int>(data, "to");
  if (from < 0 || to < 0 || from == to)
    throw engine::TemplateError("", "/from", "a lane joins two different buildings");
  auto points = TemplateFields::Required<std::vector<std::vector<float>>>(data, "points");
  std::vector<engine::Vec3> control;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].size() != 2)
      throw engine::TemplateError("", "/points/" + std::to_string(i), "a lane point is [x, z]");
    control.push_back({points[i][0], 0, points[i][1]});
  }
  try {
    path = std::make_shared<engine::BezierPath>(engine::BezierPath::FromControlPoints(std::move(control)));
  } catch (const std::invalid_argument& e) {
    throw engine::TemplateError("", "/points", e.what());
  }
}

}  // namespace siege::battle
