#pragma once

#include <map>

#include "core/TableRow.h"
#include "progression/Hero/HeroPropertyData.h"

namespace siege::progression {

// One row of "武将升级.csv": the stats of every hero at one level. Every column
// but "Level" is a hero id holding "para1|para2|para3|para4".
struct HeroLevelData {
  int Level = 0;
  std::map<int, Hero::HeroPropertyData> heroPropertyDict;

  HeroLevelData() = default;
  explicit HeroLevelData(const core::TableRow& row);
};

}  // namespace siege::progression
