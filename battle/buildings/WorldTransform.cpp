/*
 * Reads an object's world position from its template, where "position" is a list of three numbers:
 * x, y, z.
 */
#include "battle/buildings/WorldTransform.h"

#include "battle/data/MapPoint.h"
#include "engine/TemplateFields.h"

namespace siege::battle {

void WorldTransform::Deserialize(const nlohmann::json& data) {
  engine::TemplateFields::Known(data, {"position"});
  auto p = ReadMapPoint(data, "position", 3, "[x, y, z]");
  position = {p[0], p[1], p[2]};
}

}  // namespace siege::battle
