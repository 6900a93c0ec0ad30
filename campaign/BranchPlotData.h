#pragma once

#include <string>
#include <vector>

#include "campaign/HeroType.h"
#include "core/TableRow.h"

namespace siege::campaign {

// One row of "支线剧情.csv": the dialogue before one branch level. Each
// non-empty plot cell is "hero type|line"; an empty cell is an empty line (the
// dialogue ends there) and adds no hero type.
class BranchPlotData {
 public:
  explicit BranchPlotData(const core::TableRow& row);

  int ID = 0;
  std::string name;
  std::vector<std::string> plots;
  std::vector<HeroType> heroTypes;
};

}  // namespace siege::campaign
