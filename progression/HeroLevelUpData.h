#pragma once

#include "core/TableRow.h"

namespace siege::progression {

// One row of "WJ武将升级表.csv": gold to reach a level from the one below.
struct HeroLevelUpData {
  int Rare = 0;
  int Level = 0;
  int RequiredGold = 0;

  HeroLevelUpData() = default;
  explicit HeroLevelUpData(const core::TableRow& row)
      : Rare(row.Int("rare")), Level(row.Int("level")), RequiredGold(row.Int("gold")) {}
};

}  // namespace siege::progression
