#pragma once

#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

// One row of "pvp奖励表.csv": the reward of one placing in the dans of one
// display name.
class PVPRewardData {
 public:
  explicit PVPRewardData(const core::TableRow& row);

  std::string rankDanName;
  // "state" minus 1.
  ArenaRanking ranking = ArenaRanking::第一;
  std::vector<economy::ArenaRewardItem> reward;
  // Paid instead when the battle ended on the clock.
  std::vector<economy::ArenaRewardItem> df_reward;
};

}  // namespace siege::battle
