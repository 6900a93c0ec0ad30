#pragma once

#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

// One row of "通行证奖励表.csv": one pass-card tier, reached at lowestScore.
class PassCardData {
 public:
  explicit PassCardData(const core::TableRow& row);

  int level = 0;
  int lowestScore = 0;
  int highestScore = 0;
  economy::ArenaRewardItem freeReward;
  economy::ArenaRewardItem ADReward;
};

}  // namespace siege::battle
