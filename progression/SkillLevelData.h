#pragma once

#include <map>
#include <string>

#include "core/CsvReader.h"
#include "progression/SkillPropertyData.h"

namespace siege::progression {

// One row of "Tavrik-技能升级.csv": every skill at one level.
struct SkillLevelData {
  int Level = 0;
  std::string SkillContent;  // never filled
  std::map<int, SkillPropertyData> SkillDict;

  SkillLevelData() = default;
  // A cell that does not parse costs the rest of its row: "错误," + the level
  // cell is logged and the columns after it are skipped.
  explicit SkillLevelData(const core::RowMap& row);
};

}  // namespace siege::progression
