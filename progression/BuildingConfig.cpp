/*
 * Supplies per-level building numbers and the display names that go with each kind. Level lookups
 * go through Table(), which reads the CSV on first use and then serves the same level-keyed map.
 * The name and icon lookups are plain switches that need no table, so they work before any load.
 */
#include "progression/BuildingConfig.h"

#include <stdexcept>

#include "core/ConfigError.h"
#include "progression/LoadOnce.h"
#include "progression/TableRows.h"

namespace siege::progression {

namespace {

// The function-local static is built on the first call, so no other static's initialisation order
// matters. The lambda runs when the rows are first asked for.
LoadOnce<std::map<int, BuildingData>>& Table() {
  static LoadOnce<std::map<int, BuildingData>> table([] {
    std::map<int, BuildingData> rows;
    ForEachTableRow(BuildingConfig::TableName, 3, [&](const core::TableRow& row) {
      BuildingData data(row);
      // emplace keeps the earlier row and reports false for a repeated level, so the duplicate
      // fails the load instead of being dropped silently.
      if (!rows.emplace(data.Level, data).second)
        row.Fail("Level", "repeated level " + std::to_string(data.Level));
    });
    return rows;
  });
  return table;
}

}  // namespace

const std::map<int, BuildingData>& BuildingConfig::buildingDatas() { return Table().Get(); }

const BuildingData& BuildingConfig::GetData(int level) {
  const auto& rows = Table().Get();
  auto it = rows.find(level);
  if (it == rows.end())
    throw core::ConfigError(std::string(TableName) + ": no row for level " + std::to_string(level));
  return it->second;
}

// Kinds without an upgrade, such as OccupyPoint or None, give nullopt, which a caller can tell
// apart from an empty name.
std::optional<std::string> BuildingConfig::GetBuildName(BuildKind kind) {
  switch (kind) {
    case BuildKind::LowBarracks:
      return std::string("步兵营");
    case BuildKind::HighBarracks:
      return std::string("骑兵营");
    case BuildKind::Turret:
      return std::string("箭塔");
    default:
      return std::nullopt;
  }
}

std::optional<std::string> BuildingConfig::GetPropertyName(BuildKind kind) {
  switch (kind) {
    case BuildKind::LowBarracks:
    case BuildKind::HighBarracks:
      return std::string("产兵速度");
    case BuildKind::Turret:
      return std::string("攻击力");
    default:
      return std::nullopt;
  }
}

float BuildingConfig::GetBuildProperty(HeroLevel level, BuildKind kind) {
  // Checked before the table is touched, so an unsupported kind returns 0 without causing a load.
  if (kind != BuildKind::LowBarracks && kind != BuildKind::HighBarracks && kind != BuildKind::Turret)
    return 0;
  const auto& rows = Table().Get();
  auto it = rows.find(level.Level);
  // Unlike GetData, a missing row is not an error here: a fraction of 0 gives the factor 1 + 0 and
  // leaves the base value unchanged. Only level.Level is used; the grade plays no part.
  if (it == rows.end()) return 0;
  if (kind == BuildKind::LowBarracks) return it->second.bubing_speed;
  if (kind == BuildKind::HighBarracks) return it->second.qibing_speed;
  return it->second.jianta_attack;
}

std::string BuildingConfig::GetIconName(MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowBarracks:
      return "public_icon_bubingying";
    case MilitaryKind::Turret:
      return "public_icon_jianta";
    case MilitaryKind::HighBarracks:
      return "public_icon_qibingying";
    default:
      throw std::out_of_range("kind");
  }
}

// The top is a level with no row after it. With rows 1 to 10, level 9 gives false and 10 gives
// true; so does 15, which is past the table.
bool BuildingConfig::IsMaxLevel(int level) { return Table().Get().count(level + 1) == 0; }

void BuildingConfig::ResetForTests() { Table().Reset(); }

}  // namespace siege::progression
