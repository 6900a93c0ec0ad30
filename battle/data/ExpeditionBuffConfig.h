#pragma once

#include <vector>

#include "battle/data/ExpeditionBuffData.h"

namespace siege::core {
class TableRow;
}

namespace siege::battle {

// The two buff tables, read together on the first use of any lookup and kept
// for the run. A failed load stays failed: every lookup throws the first
// error (core::ConfigError or core::TableError) again. The lists returned
// point into the tables.
class ExpeditionBuffConfig {
 public:
  static constexpr const char* BuffTable = "远征buff表.csv";
  static constexpr const char* PoolTable = "远征buff池表.csv";
  static constexpr int kSkipLine = 3;

  struct Tables {
    std::vector<ExpeditionBuffData> CsvExpeditionBuffData;  // file order
    std::vector<BuffPoolData> CsvBuffPoolData;              // file order
  };
  static const Tables& Data();

  // One row of each table; a cell that does not parse throws core::ConfigError
  // naming it. A pool cell is "id_weight|id_weight|…" with weights 0 or more.
  static ExpeditionBuffData ReadBuff(const core::TableRow& row);
  static BuffPoolData ReadPool(const core::TableRow& row);

  // The first row with that id, or nullptr.
  static const ExpeditionBuffData* GetBuffById(int id);
  // Listed buffs (startskill and is_appear both 1): all of them, those of one
  // quality, and those of that quality or lower, in file order.
  static std::vector<const ExpeditionBuffData*> OnGetAllBuff();
  static std::vector<const ExpeditionBuffData*> GetAllBuffByRare(int quality);
  static std::vector<const ExpeditionBuffData*> GetBuffsByRare(int quality);
  static const BuffPoolData* GetBuffPoolById(int id);
  // The last row of the type: the table lists a type's rows in rising quality,
  // so this is its strongest level. nullptr when the type has none.
  static const ExpeditionBuffData* GetMaxBuffByType(BuffType ty);

  static void UseForTests(Tables tables);
  static void ResetForTests();
};

}  // namespace siege::battle
