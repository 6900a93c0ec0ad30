#pragma once

#include <map>
#include <vector>

#include "core/TableRow.h"

namespace siege::battle {

// One row of a skill-AI table: per skill id, the targeting modes of the
// computer heroes at one skill-AI level and their weights.
class SkillAIDataNew {
 public:
  struct AIPercentData {
    std::vector<float> percents;  // weight / 100, in cell order
    std::vector<int> modes;       // parallel to percents
  };

  explicit SkillAIDataNew(const core::TableRow& row);

  // "mode,weight|mode,weight"; pairs of weight 0 or below are dropped.
  static AIPercentData ParseCell(const std::string& cell);

  int aiLevel = 0;
  std::map<int, AIPercentData> dict_AIPercentData;
};

}  // namespace siege::battle
