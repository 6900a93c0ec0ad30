/*
 * Reads one dan's bounds, names and rewards. The rank cell must parse as a dan, while rankName is
 * taken as any text.
 */
#include "battle/data/records/RankDanData.h"

#include "battle/data/records/CellReaders.h"

namespace siege::battle {

RankDanData::RankDanData(const core::TableRow& row)
    : RankDan(ReadRankDan(row, "rank")),
      rankName(row.Text("rankName")),
      lowestScore(row.Int("lowestScore")),
      highestScore(row.Int("highestScore")),
      lowestWarpower(row.Int("lowestWarpower")),
      highestWarpower(row.Int("highestWarpower")),
      rankWard(ReadRewards(row, "rankWard")) {}

}  // namespace siege::battle
