#pragma once

#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"

namespace siege::campaign {

// One row of "支线通关奖励表.csv": the reward of one branch level, which is
// also the number of stars it needs.
class BranchStarRewardData {
 public:
  explicit BranchStarRewardData(const core::TableRow& row);

  int star = 0;
  economy::ArenaRewardItem free_reward;
  economy::ArenaRewardItem ad_reward;
};

}  // namespace siege::campaign
