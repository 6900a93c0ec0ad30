#pragma once

#include <string>
#include <vector>

#include "core/TableRow.h"
#include "economy/BonusResult.h"

namespace siege::campaign {

// One row of "章节表.csv".
class ChapterData {
 public:
  explicit ChapterData(const core::TableRow& row);

  int ChapterId = 0;
  // Above 0 marks a pay chapter.
  int Cost = 0;
  std::string chapterName;
  // The biography reward; an empty cell gives one reward of 0 gold.
  std::vector<economy::BonusResult> reward;
  std::string plot;
};

}  // namespace siege::campaign
