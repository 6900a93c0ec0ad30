#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/TableProblem.h"

namespace siege::economy {

// The hourly offline income by main level, from "挂机表.csv".
class OfflineConfig {
 public:
  static constexpr const char* TableName = "挂机表.csv";
  static constexpr int SkipLines = 3;

  struct OfflineReward {
    int stageMin = 0, stageMax = 0;
    int coinSpeed = 0;     // gold per hour
    int diamondSpeed = 0;  // diamonds per hour
    int line = 0;          // in the file
  };

  // Read once on first use; a table that cannot be read is logged and empty,
  // a rate cell missing or not a number counts as 0 (logged).
  static const std::vector<OfflineReward>& Rows();
  // The first row whose range holds the level, else the last row; nullptr
  // when the table is empty.
  static const OfflineReward* GetData(int level);
  static int GetCoinSpeed(int level);
  static int GetDiamondSpeed(int level);

  // What "siege-tool validate" checks: the table reads, every stage range is
  // two levels with the lower first, rates are whole numbers of at least 0,
  // and the rows cover levels 1 to the last row's end without a gap.
  static core::Problems Validate(const std::filesystem::path& assetsRoot);

  static void ResetForTests();
};

}  // namespace siege::economy
