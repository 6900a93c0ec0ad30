/*
 * Fills the collision box from template data, which is checked against the known field names
 * first; centre and size are each read as x, y, z.
 */
#include "battle/buildings/BoxCollider.h"

#include "battle/data/MapPoint.h"
#include "engine/TemplateFields.h"

namespace siege::battle {

namespace {

engine::Vec3 ReadVec3(const nlohmann::json& data, const char* key) {
  auto p = ReadMapPoint(data, key, 3, "[x, y, z]");
  return {p[0], p[1], p[2]};
}

}  // namespace

void BoxCollider::Deserialize(const nlohmann::json& data) {
  engine::TemplateFields::Known(data, {"center", "size"});
  center = ReadVec3(data, "center");
  size = ReadVec3(data, "size");
}

}  // namespace siege::battle
