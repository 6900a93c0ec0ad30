#pragma once

#include "core/TableRow.h"

namespace siege::progression {

// One row of "建筑升级.csv". A bonus fraction is applied as the factor (1 + value).
struct BuildingData {
  int Level = 0;
  float bubing_speed = 0;
  int bubing_Cost = 0;
  float qibing_speed = 0;
  int qibing_Cost = 0;
  float jianta_attack = 0;
  int jianta_Cost = 0;

  BuildingData() = default;
  explicit BuildingData(const core::TableRow& row)
      : Level(row.Int("Level")),
        bubing_speed(row.Float("bubing_speed")),
        bubing_Cost(row.Int("bubing_Cost")),
        qibing_speed(row.Float("qibing_speed")),
        qibing_Cost(row.Int("qibing_Cost")),
        jianta_attack(row.Float("jianta_attack")),
        jianta_Cost(row.Int("jianta_Cost")) {}
};

}  // namespace siege::progression
