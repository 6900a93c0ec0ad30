#include "battle/buildings/WorldTransform.h"

#include "engine/TemplateFields.h"

namespace siege::battle {

void WorldTransform::Deserialize(const nlohmann::json& data) {
  auto p = engine::TemplateFields::Required<std::vector<float>>(data, "position");
  if (p.size() != 3) throw engine::TemplateError("", "/position", "position needs [x, y, z]");
  position = {p[0], p[1], p[2]};
}

}  // namespace siege::battle
