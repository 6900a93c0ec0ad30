#pragma once

#include "core/TableRow.h"

namespace siege::progression {

// One row of "士兵升级表.csv": soldier power and level-up gold of both soldier kinds.
struct SoldierData {
  int Level = 0;
  int 步兵战力 = 0;      // bubing_Power
  int 步兵升级消耗 = 0;  // bubing_Cost
  int 骑兵战力 = 0;      // qibing_Power
  int 骑兵升级消耗 = 0;  // qibing_Cost

  SoldierData() = default;
  explicit SoldierData(const core::TableRow& row)
      : Level(row.Int("Level")),
        步兵战力(row.Int("bubing_Power")),
        步兵升级消耗(row.Int("bubing_Cost")),
        骑兵战力(row.Int("qibing_Power")),
        骑兵升级消耗(row.Int("qibing_Cost")) {}
};

}  // namespace siege::progression
