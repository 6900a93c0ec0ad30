#pragma once

#include "core/TableRow.h"

namespace siege::progression {

// One row of "武将升星消耗.csv": the stat bonus of a grade and the fragments it
// costs (grade 1: the unlock).
struct HeroUpGradeData {
  int Rare = 0;
  int Grade = 0;
  float Increase = 0;
  int RequiredFragment = 0;

  HeroUpGradeData() = default;
  explicit HeroUpGradeData(const core::TableRow& row)
      : Rare(row.Int("rare")),
        Grade(row.Int("grade")),
        Increase(row.Float("increase")),
        RequiredFragment(row.Int("cost_fragment")) {}
};

}  // namespace siege::progression
