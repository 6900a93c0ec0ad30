/*
 * Keeps the soldier table in memory after the first lookup and answers by level. Exact lookups go
 * through Find and report a missing row, while GetSoldierPower falls back to a nearby row so that
 * a level outside the table still has a power.
 */
#include "progression/SoldierConfig.h"

#include "core/ConfigError.h"
#include "progression/LoadOnce.h"
#include "progression/TableRows.h"

namespace siege::progression {

namespace {

LoadOnce<std::vector<SoldierData>>& Table() {
  static LoadOnce<std::vector<SoldierData>> table([] {
    std::vector<SoldierData> rows;
    ForEachTableRow(SoldierConfig::TableName, 3, [&](const core::TableRow& row) { rows.emplace_back(row); });
    return rows;
  });
  return table;
}

const SoldierData* Find(int level) {
  for (const SoldierData& row : Table().Get())
    if (row.Level == level) return &row;
  return nullptr;
}

}  // namespace

const std::vector<SoldierData>& SoldierConfig::soldierDatas() { return Table().Get(); }

// Returns a copy, which stays valid after ResetForTests.
std::optional<SoldierData> SoldierConfig::GetSoldierData(int level) {
  const SoldierData* row = Find(level);
  if (row == nullptr) return std::nullopt;
  return *row;
}

int SoldierConfig::GetSoldierPower(HeroLevel level, MilitaryKind kind) {
  // Kinds other than the two soldiers have no column here and get a power of 1.
  if (kind != MilitaryKind::LowSoldier && kind != MilitaryKind::HighSoldier) return 1;
  const SoldierData* row = Find(level.Level);
  if (row == nullptr) {
    const std::vector<SoldierData>& rows = Table().Get();
    if (rows.empty()) throw core::ConfigError(std::string(TableName) + ": no rows");
    // The highest row not above the level; below the first row, the lowest row.
    const SoldierData* below = nullptr;
    const SoldierData* lowest = &rows.front();
    for (const SoldierData& r : rows) {
      // One pass finds both candidates whatever the row order. With rows 1, 5 and 10, level 7 uses
      // row 5, level 12 uses row 10 and level 0 uses row 1.
      if (r.Level <= level.Level && (below == nullptr || r.Level > below->Level)) below = &r;
      if (r.Level < lowest->Level) lowest = &r;
    }
    const SoldierData* best = below != nullptr ? below : lowest;
    row = best;
  }
  return kind == MilitaryKind::HighSoldier ? row->骑兵战力 : row->步兵战力;
}

std::optional<std::string> SoldierConfig::GetSoldierName(MilitaryKind kind) {
  if (kind == MilitaryKind::LowSoldier) return std::string("步兵");
  if (kind == MilitaryKind::HighSoldier) return std::string("骑兵");
  return std::nullopt;
}

// Only the next level is looked up, so a level before a gap or beyond the table also counts as the
// top.
bool SoldierConfig::IsMaxLevel(int level) { return Find(level + 1) == nullptr; }

void SoldierConfig::ResetForTests() { Table().Reset(); }

}  // namespace siege::progression
