#pragma once

#include <string>
#include <vector>

#include "core/TableRow.h"

namespace siege::battle {

// One row of "pvp匹配权重表.csv": the weights of opponent grades 1..5 for one
// matching state.
class RankMatchingRuleData {
 public:
  explicit RankMatchingRuleData(const core::TableRow& row) : ID(row.Int("state")) {
    for (int i = 1; i <= 5; ++i) aiLevels.push_back(row.Int("level" + std::to_string(i)));
  }

  int ID = 0;  // a MatchingState value
  std::vector<int> aiLevels;
};

}  // namespace siege::battle
