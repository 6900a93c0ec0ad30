#pragma once

#include <optional>
#include <string>
#include <vector>

#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"
#include "progression/SoldierData.h"

namespace siege::progression {

// "士兵升级表.csv", read on first use. Rows stay in file order; a lookup takes
// the first row of a level, so a repeated level is shadowed.
class SoldierConfig {
 public:
  static constexpr const char* TableName = "士兵升级表.csv";

  static std::optional<SoldierData> GetSoldierData(int level);
  // 1 for building kinds. A level without a row uses the highest row below it
  // (the lowest row when there is none), so a stored or enemy level past the
  // table still fights with the top power instead of failing the battle.
  static int GetSoldierPower(HeroLevel level, MilitaryKind kind);
  // "步兵" / "骑兵"; none for building kinds.
  static std::optional<std::string> GetSoldierName(MilitaryKind kind);
  static bool IsMaxLevel(int level);

  static const std::vector<SoldierData>& soldierDatas();
  static void ResetForTests();
};

}  // namespace siege::progression
