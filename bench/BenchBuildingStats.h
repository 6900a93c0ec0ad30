/*
 * Serves building figures from memory, so code that asks for stats through the interface can run
 * without loading any table. The constructor writes 25 rows as text cells and turns each into
 * build data by way of a table row. GetBuild then looks rows up, and the other queries answer with
 * constants or the extra given at construction. Rows are not touched after that, so returned
 * pointers hold as long as this object lives.
 */
#pragma once

#include <map>
#include <string>
#include <utility>

#include "battle/data/ExpeditionBuildData.h"
#include "battle/data/IBuildingStats.h"
#include "core/CsvReader.h"
#include "core/TableRow.h"

namespace siege::bench {

// One building row per kind and level with fixed numbers, so a benchmark
// needs no stored progress. Large "recoveryspeed" and "debuff" cells keep
// growth and decay out of the way.
class BenchBuildingStats : public battle::IBuildingStats {
 public:
  BenchBuildingStats(const std::string& recoverySpeed, const std::string& debuff, float buildExtra,
                     const std::string& attackRadius = "1")
      : buildExtra_(buildExtra) {
    for (int kind = 1; kind <= 5; ++kind)
      for (int level = 1; level <= 5; ++level) {
        // Only buildid and level differ between rows: cost is 10 at level 1 and still 10 at level
        // 5.
        core::RowMap cells{{"buildid", std::to_string(kind)},
                           {"level", std::to_string(level)},
                           {"cost", "10"},
                           {"Upgrade time", "2"},
                           {"recoveryspeed", recoverySpeed},
                           {"limit", "20"},
                           {"debuff", debuff},
                           {"attackradius", attackRadius},
                           {"bulletspeed", "1"}};
        rows_.insert_or_assign({kind, level}, battle::ExpeditionBuildData(core::TableRow(cells)));
      }
  }
  const battle::ExpeditionBuildData* GetBuild(battle::BuildKind kind, int level) const override {
    auto it = rows_.find({static_cast<int>(kind), level});
    // A kind or level outside 1 to 5, such as level 6, gives null.
    return it == rows_.end() ? nullptr : &it->second;
  }
  int GetBuildMaxLevel(battle::BuildKind) const override { return 5; }
  float SoldierPower(battle::BuildKind, battle::BuildBelong, const battle::SectionData*) const override {
    return 10;
  }
  progression::HeroPropertyData HeroExtra(battle::BuildBelong, const battle::SectionData*) const override {
    return {};
  }
  float BuildExtra(battle::BuildBelong, const battle::SectionData*, battle::BuildKind) const override {
    return buildExtra_;
  }

 private:
  std::map<std::pair<int, int>, battle::ExpeditionBuildData> rows_;
  float buildExtra_;
};

}  // namespace siege::bench
