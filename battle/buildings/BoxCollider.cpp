#include "battle/buildings/BoxCollider.h"

#include <string>
#include <vector>

#include "engine/TemplateFields.h"

namespace siege::battle {
namespace {

engine::Vec3 ReadVec3(const nlohmann::json& data, const char* key) {
  auto p = engine::TemplateFields::Required<std::vector<float>>(data, key);
  if (p.size() != 3) throw engine::TemplateError("", std::string("/") + key, "needs [x, y, z]");
  return {p[0], p[1], p[2]};
}

}  // namespace

void BoxCollider::Deserialize(const nlohmann::json& data) {
  center = ReadVec3(data, "center");
  size = ReadVec3(data, "size");
}

}  // namespace siege::battle
