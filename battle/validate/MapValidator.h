#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "core/TableProblem.h"

namespace siege::battle {

// What a level asks of its map.
struct MapNeeds {
  // Sides that must own at least one building (empty points not counted).
  std::vector<BuildBelong> sides{BuildBelong::Player, BuildBelong::Enemy};
  MissionType mission = MissionType::OccupyAll;
  // OwnLevelBuild: buildings (empty points not counted) the player must own,
  // and the level they must reach.
  int ownLevelCount = 0;
  int ownLevel = 0;
};

// (buildid, level) pairs of the building table "远征建筑表.csv".
using BuildingLevels = std::set<std::pair<int, int>>;

// Checks of the battle maps (assets/maps/*.json) against the level tables.
// A map is first loaded the way the game loads it (the same reader and
// BattleMap::Check, so whatever the game refuses is reported, as that one
// problem), then held to the rules a playable map keeps. Problems name the
// file as seen from the assets root ("maps/Main_001.json",
// "tables/关卡表.csv"); in a map the column is the JSON pointer of the value.
// None of these throws: every failure is a problem naming its file.
class MapValidator {
 public:
  // The route search only settles stops whose route costs less than this;
  // a lane costs its length plus kLaneCost.
  static constexpr float kRouteBound = 1000.0f;
  static constexpr float kLaneCost = 10.0f;
  // Building colliders are 12 x 12 on the ground.
  static constexpr float kMinSpacing = 12.0f;
  // How far a lane end may sit from its building's centre.
  static constexpr float kLaneEndSlack = 0.5f;

  // Every map named by the three level tables exists and passes
  // ValidateMap with what its level asks; the arena's drawn maps
  // "1v1_level1".."1v1_level7" exist; maps no level names are checked too.
  static core::Problems ValidateMaps(const std::filesystem::path& assetsRoot);

  // The rows of an assets folder's building table, read by the game's own
  // table loader; nullopt when it cannot be loaded (the table checks say why).
  static std::optional<BuildingLevels> ReadBuildingLevels(const std::filesystem::path& assetsRoot);

  // One parsed map; needs may be null (no level names it). rows are the
  // building table the start levels must name; null takes every level >= 1.
  static core::Problems ValidateMap(const nlohmann::json& doc, const std::string& file, const MapNeeds* needs,
                                    const BuildingLevels* rows = nullptr);
  // The text of one map file, parsed as the game parses it.
  static core::Problems ValidateMapText(std::string_view text, const std::string& file,
                                        const MapNeeds* needs = nullptr,
                                        const BuildingLevels* rows = nullptr);
  // Reads and checks one map file; file is its name in the problems.
  static core::Problems ValidateMapFile(const std::filesystem::path& path, const std::string& file,
                                        const MapNeeds* needs = nullptr,
                                        const BuildingLevels* rows = nullptr);
};

// The hook the content validator calls.
inline core::Problems ValidateMaps(const std::filesystem::path& assetsRoot) {
  return MapValidator::ValidateMaps(assetsRoot);
}

}  // namespace siege::battle
