/*
 * Reads one placing's two reward lists, with the dan's display name kept as plain text.
 */
#include "battle/data/records/PVPRewardData.h"

#include "battle/data/records/CellReaders.h"

namespace siege::battle {

PVPRewardData::PVPRewardData(const core::TableRow& row) : rankDanName(row.Text("rank")) {
  int state = row.Int("state");
  if (state < 1 || state > 3) row.Fail("state", "placing " + std::to_string(state) + " is not 1..3");
  // States 1..3 become enum values 0..2, hence the check first.
  ranking = static_cast<ArenaRanking>(state - 1);
  reward = ReadRewards(row, "reward");
  df_reward = ReadRewards(row, "df_reward");
}

}  // namespace siege::battle
