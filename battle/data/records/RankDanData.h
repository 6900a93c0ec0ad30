#pragma once

#include <string>
#include <vector>

#include "battle/data/records/ArenaTypes.h"
#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

// One row of "pvp段位表.csv": one dan and its score band (both ends included).
class RankDanData {
 public:
  explicit RankDanData(const core::TableRow& row);

  battle::RankDan RankDan = battle::RankDan::青铜1;
  // Display name, badge sprite name and key of the arena reward rows.
  std::string rankName;
  int lowestScore = 0;
  int highestScore = 0;
  int lowestWarpower = 0;
  int highestWarpower = 0;
  // One-time reward for reaching the dan.
  std::vector<economy::ArenaRewardItem> rankWard;
};

}  // namespace siege::battle
