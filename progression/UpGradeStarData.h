/*
 * Turns one table row into plain numbers, so that later lookups touch no text. Each of the five
 * unit kinds owns three values, a skill, a level and a cost, and UpGradeStarConfig picks the trio
 * matching the kind it is asked about.
 */
#pragma once

#include "core/TableRow.h"

namespace siege::progression {

// One row of "军事升星表.csv", keyed by the awakening grade. A W_awaken_Level of 0
// offers no further awakening for that kind.
struct UpGradeStarData {
  int Level = 0;
  // A percentage as shown to the player: 5 means 5%, not 0.05.
  float bubing_skill = 0;
  // Lowest unit level at which the awakening from this grade is allowed.
  int bubing_awaken_Level = 0;
  int bubing_awaken_Cost = 0;
  float qibing_skill = 0;
  int qibing_awaken_Level = 0;
  int qibing_awaken_Cost = 0;
  float bubingying_skill = 0;
  int bubingying_awaken_Level = 0;
  int bubingying_awaken_Cost = 0;
  float qibingying_skill = 0;
  int qibingying_awaken_Level = 0;
  int qibingying_awaken_Cost = 0;
  float jianta_skill = 0;
  int jianta_awaken_Level = 0;
  int jianta_awaken_Cost = 0;

  UpGradeStarData() = default;
  // Cells are found by column name, so a renamed column must change here too, while reordered
  // columns do no harm. A bad cell throws, which leaves no half-read row behind.
  explicit UpGradeStarData(const core::TableRow& row)
      : Level(row.Int("Level")),
        bubing_skill(row.Float("bubing_skill")),
        bubing_awaken_Level(row.Int("bubing_awaken_Level")),
        bubing_awaken_Cost(row.Int("bubing_awaken_Cost")),
        qibing_skill(row.Float("qibing_skill")),
        qibing_awaken_Level(row.Int("qibing_awaken_Level")),
        qibing_awaken_Cost(row.Int("qibing_awaken_Cost")),
        bubingying_skill(row.Float("bubingying_skill")),
        bubingying_awaken_Level(row.Int("bubingying_awaken_Level")),
        bubingying_awaken_Cost(row.Int("bubingying_awaken_Cost")),
        qibingying_skill(row.Float("qibingying_skill")),
        qibingying_awaken_Level(row.Int("qibingying_awaken_Level")),
        qibingying_awaken_Cost(row.Int("qibingying_awaken_Cost")),
        jianta_skill(row.Float("jianta_skill")),
        jianta_awaken_Level(row.Int("jianta_awaken_Level")),
        jianta_awaken_Cost(row.Int("jianta_awaken_Cost")) {}
};

}  // namespace siege::progression
