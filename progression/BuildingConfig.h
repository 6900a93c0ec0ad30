#pragma once

#include <map>
#include <optional>
#include <string>

#include "progression/BuildKind.h"
#include "progression/BuildingData.h"
#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"

namespace siege::progression {

// "建筑升级.csv", read on first use and keyed by level; a repeated level fails the load.
class BuildingConfig {
 public:
  static constexpr const char* TableName = "建筑升级.csv";

  // Throws core::ConfigError for a level without a row.
  static const BuildingData& GetData(int level);
  static std::optional<std::string> GetBuildName(BuildKind kind);
  static std::optional<std::string> GetPropertyName(BuildKind kind);
  // The bonus fraction at level.Level; 0 for other kinds or a missing row.
  static float GetBuildProperty(HeroLevel level, BuildKind kind);
  // Sprite name of the kind's card icon; throws std::out_of_range ("kind") for soldier kinds.
  static std::string GetIconName(MilitaryKind kind);
  static bool IsMaxLevel(int level);

  static const std::map<int, BuildingData>& buildingDatas();
  static void ResetForTests();
};

}  // namespace siege::progression
