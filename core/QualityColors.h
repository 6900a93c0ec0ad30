#pragma once

#include <vector>

#include "engine/Color.h"

namespace siege::core {

// Colours by rarity or quality, from "settings/QualityColors.json" in the
// packaged assets ({"colors": ["#RRGGBB" or "#RRGGBBAA", ...]}).
class QualityColors {
 public:
  static constexpr const char* AssetPath = "settings/QualityColors.json";

  std::vector<engine::Color> colors;

  // Loaded anew on every call; an unreadable file is logged and gives no colours.
  static QualityColors Get();
  // White for a rarity outside the list.
  static engine::Color GetColor(int rare);
};

}  // namespace siege::core
