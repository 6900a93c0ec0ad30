#pragma once

#include <vector>

#include "core/TableRow.h"

namespace siege::battle {

// One row of "AI攻击权重表.csv": the first weight is the chance that an
// attacking building of this AI level attacks the player.
class AIAttackWeightData {
 public:
  explicit AIAttackWeightData(const core::TableRow& row);

  int AItype = 0;
  std::vector<float> attackPercent;
};

}  // namespace siege::battle
