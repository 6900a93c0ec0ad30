#pragma once

#include <string>

#include "core/TableRow.h"

namespace siege::battle {

// One row of "竞技场排行榜.csv": a computer entry of the seed leaderboard.
class RankData {
 public:
  explicit RankData(const core::TableRow& row)
      : placing(row.Int("placing")),
        name(row.Text("name")),
        score(row.Int("score")),
        power(row.Int("power")) {}

  int placing = 0;  // read but not used
  std::string name;
  int score = 0;
  int power = 0;
};

}  // namespace siege::battle
