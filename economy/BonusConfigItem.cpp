/*
 * Reads a shop row field by field and refuses it by exception, so an item built from a row holds a
 * two-number level range and a weight of 0 or more.
 */
#include "economy/BonusConfigItem.h"

#include <stdexcept>

#include "core/NumberParse.h"

namespace siege::economy {

BonusConfigItem::BonusConfigItem(const core::TableRow& row)
    : BonusItemBase(row),
      Id(row.Int("jackpottype")),
      Position(row.Int("rewardpos")),
      Weight(row.Int("groupprop")) {
  auto range = row.Parse("stage_id", [](const std::string& cell) {
    std::vector<std::string> parts = core::SplitText(cell, ',');
    auto lo = parts.size() == 2 ? core::NumberParse::Int32(parts[0]) : std::nullopt;
    auto hi = parts.size() == 2 ? core::NumberParse::Int32(parts[1]) : std::nullopt;
    if (!lo || !hi) throw std::invalid_argument("stage_id is not min,max");
    return std::pair<int, int>(*lo, *hi);
  });
  stageMin = range.first;
  stageMax = range.second;
  // Draws run over rising totals of these weights, which a negative one would break.
  if (Weight < 0) row.Fail("groupprop", "negative weight " + std::to_string(Weight));
}

}  // namespace siege::economy
