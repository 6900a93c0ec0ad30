#pragma once

#include "economy/BonusItemBase.h"

namespace siege::economy {

// One row of the shop table "商城表.csv": a reward of pool Id, slot Position,
// valid for main levels stageMin..stageMax, drawn by Weight.
struct BonusConfigItem : BonusItemBase {
  int stageMin = 0;
  int stageMax = 0;
  int Id = 0;
  int Position = 0;
  int Weight = 0;

  BonusConfigItem() = default;
  // Throws core::ConfigError naming the cell: a bad number, a "stage_id" that
  // is not "min,max", or a negative weight.
  explicit BonusConfigItem(const core::TableRow& row);
};

}  // namespace siege::economy
