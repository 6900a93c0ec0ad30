/*
 * Copies one tier's level, score bounds and rewards; each reward cell is read as a single item,
 * not a list.
 */
#include "battle/data/records/PassCardData.h"

#include "battle/data/records/CellReaders.h"

namespace siege::battle {

PassCardData::PassCardData(const core::TableRow& row)
    : level(row.Int("level")),
      lowestScore(row.Int("lowestScore")),
      highestScore(row.Int("highestScore")),
      freeReward(ReadReward(row, "freeReward")),
      ADReward(ReadReward(row, "ADReward")) {}

}  // namespace siege::battle
