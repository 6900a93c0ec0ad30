/*
 * Turns one map lane's template data into its two building numbers and a Bezier path, refusing bad
 * data with a TemplateError that names the field.
 */
#include "battle/routes/Lane.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/data/MapPoint.h"
#include "engine/TemplateFields.h"

namespace siege::battle {

void Lane::Deserialize(const nlohmann::json& data) {
  using engine::TemplateFields;
  TemplateFields::Known(data, {"from", "to", "points"});
  from = TemplateFields::Required<int>(data, "from");
  to = TemplateFields::Required<int>(data, "to");
  if (from < 0 || to < 0 || from == to)
    throw engine::TemplateError("", "/from", "a lane joins two different buildings");
  auto points = TemplateFields::Required<std::vector<std::vector<float>>>(data, "points");
  std::vector<engine::Vec3> control;
  for (std::size_t i = 0; i < points.size(); ++i) {
    CheckMapPoint(points[i], 2, "/points/" + std::to_string(i), "[x, z]");
    // Points are [x, z] pairs and the height is 0: [3, 8] becomes (3, 0, 8).
    control.push_back({points[i][0], 0, points[i][1]});
  }
  try {
    // The path is set only once the curve is built; the curve's own complaint is reported under
    // /points.
    path = std::make_shared<engine::BezierPath>(engine::BezierPath::FromControlPoints(std::move(control)));
  } catch (const std::invalid_argument& e) {
    throw engine::TemplateError("", "/points", e.what());
  }
}

}  // namespace siege::battle
