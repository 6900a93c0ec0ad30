#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/TableRow.h"

namespace siege::economy {

// One row of "神秘商店表.csv": a good the mystery shop can list.
struct MysteryData {
  int id = 0;
  int position = 0;
  int rewardType = 0;
  std::string rewardStr;

  MysteryData() = default;
  // Throws core::ConfigError naming the cell that does not read.
  explicit MysteryData(const core::TableRow& row);
};

// The mystery-shop table, read once on first use (a bad row is logged and
// left out; an unreadable table is empty). The slots sell from the shop
// table's pool 5; this catalogue names what the shop can carry.
class MysteryShopConfig {
 public:
  static constexpr const char* Table = "神秘商店表.csv";
  static constexpr int SkipLines = 2;

  static const MysteryData* GetMysteryData(int id);
  static const std::map<int, MysteryData>& GetAllDatas();
  static void ResetForTests();
};

}  // namespace siege::economy
