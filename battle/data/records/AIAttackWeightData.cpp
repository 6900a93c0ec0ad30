/*
 * Fills the record from a table row, turning its percent weights into fractions in cell order.
 */
#include "battle/data/records/AIAttackWeightData.h"

#include "battle/data/records/CellReaders.h"

namespace siege::battle {

AIAttackWeightData::AIAttackWeightData(const core::TableRow& row)
    : AItype(row.Int("AItype")), attackPercent(ReadPercents(row, "Weight")) {}

}  // namespace siege::battle
