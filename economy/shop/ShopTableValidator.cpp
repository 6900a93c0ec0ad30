/*
 * Checks the hero, shop and mystery-shop tables and gathers what it finds into one list of
 * problems. The order matters: the hero table is read first because both shop tables are checked
 * against its ids. While the shop rows are checked, their level ranges are collected, and these
 * then show whether each pool covers the levels. The mystery-shop catalogue comes last.
 */
#include "economy/shop/ShopTableValidator.h"

#include <map>
#include <set>
#include <string>

#include "economy/BonusConfigItem.h"
#include "economy/BonusManager.h"
#include "economy/BonusResult.h"
#include "economy/shop/MysteryShopConfig.h"
#include "progression/HeroConfig.h"
#include "progression/HeroData.h"
#include "progression/TableRows.h"

namespace siege::economy {

namespace {

constexpr int kPools = 6;

// Fragment offers of a reward cell, each naming a hero of the hero table.
void CheckHeroes(const core::TableRow& row, const std::string& column, const std::set<int>& heroes,
                 const BonusResult& reward) {
  // Without any hero ids, as when the hero table cannot be read, every fragment would be reported
  // as unknown and bury the real problem.
  if (heroes.empty()) return;
  for (const HeroFragment& f : reward.GetHeroFragments())
    if (!heroes.count(f.HeroId)) row.Fail(column, "fragments of unknown hero " + std::to_string(f.HeroId));
}

}  // namespace

core::Problems ValidateShopTables(const std::filesystem::path& assetsRoot) {
  core::Problems problems;
  const std::filesystem::path tables = assetsRoot / "tables";
  // For problems that belong to a table as a whole and not to one row, such as a gap in coverage.
  auto add = [&](const std::string& file, int line, const std::string& column, const std::string& message) {
    problems.push_back(core::Problem{file, line, column, message});
  };

  std::set<int> heroes;
  progression::CheckTableRows(tables, progression::HeroConfig::HeroTable, 3, progression::HeroConfig::HeroTable,
                              [&](const core::TableRow& row) { heroes.insert(progression::HeroData(row).HeroId); },
                              problems);

  // pool -> position -> level ranges, with the line of each row.
  struct Range {
    int min, max, line;
  };
  std::map<int, std::map<int, std::vector<Range>>> ranges;
  const std::string shop = BonusManager::ShopTable;
  progression::CheckTableRows(tables, shop, BonusManager::SkipLines, shop, [&](const core::TableRow& row) {
    BonusConfigItem item(row);
    // The upper bound matches kPools, but the message spells out 1..6, so both need changing if a
    // pool is added.
    if (item.Id < 1 || item.Id > kPools) row.Fail("jackpottype", "pool " + std::to_string(item.Id) + " is not 1..6");
    if (item.Position < 1) row.Fail("rewardpos", "positions start at 1");
    if (item.stageMin < 1 || item.stageMin > item.stageMax)
      row.Fail("stage_id", "the level range must be min,max with 1 <= min <= max");
    // Compared as a number, because an enum cast from a cell can hold a value that no enumerator
    // names.
    const int type = static_cast<int>(item.Type);
    if (type < 1 || type > 5) row.Fail("type", "reward type " + std::to_string(type) + " is not 1..5");
    // The lambda ignores the cell text it is handed because the reward is built from the item
    // already read from this row.
    const BonusResult reward = row.Parse("prop", [&](const std::string&) { return BonusResult(item); });
    CheckHeroes(row, "prop", heroes, reward);
    if (item.Id == 5) {
      if (item.Type != BonusType::HeroFragment) row.Fail("type", "mystery-shop goods are hero fragments (3)");
      for (const HeroFragment& f : reward.GetHeroFragments()) {
        // The currency picks the test: a diamond offer with cost 0 fails even with 3 ads, while an
        // offer in another currency passes with 1 ad whatever its cost.
        if (f.Currency == Currency::Diamond ? f.Cost <= 0 : f.AdCount < 1)
          row.Fail("prop", "a mystery-shop offer needs a diamond price ($) above 0 or at least one ad (@)");
      }
    }
    if (item.Id == 6 && (item.Type != BonusType::Gold || reward.GetGold() <= 0 || reward.GetDiamond() <= 0))
      row.Fail("prop", "an exchange row is gold then $ then diamonds, both above 0 (type 1)");
    ranges[item.Id][item.Position].push_back({item.stageMin, item.stageMax, row.Line()});
  }, problems);

  // Every level the table covers has a first position in every pool, or the
  // shop shows an empty button there.
  int last = 0;
  // The highest level is taken over all pools and positions, so a single row reaching level 60
  // obliges each pool to cover levels 1 to 60. With no shop rows it stays 0 and the coverage check
  // below does nothing.
  for (const auto& [pool, positions] : ranges)
    for (const auto& [position, list] : positions)
      for (const Range& r : list) last = std::max(last, r.max);
  for (int pool = 1; pool <= kPools; ++pool) {
    // Indexing creates an empty list for a pool without rows, which is then reported as uncovered
    // at level 1.
    const auto& first = ranges[pool][1];
    for (int level = 1; level <= last; ++level) {
      bool covered = false;
      // Both ends count. Ranges 1 to 10 and 12 to 20 leave level 11 uncovered, and that is the
      // level reported.
      for (const Range& r : first) covered = covered || (r.min <= level && level <= r.max);
      if (!covered) {
        add(shop, 0, "stage_id",
            "pool " + std::to_string(pool) + " has no position-1 row at level " + std::to_string(level));
        // One report per pool is enough; otherwise a long gap would add a problem for each of its
        // levels.
        break;
      }
    }
  }

  const std::string mystery = MysteryShopConfig::Table;
  std::set<int> ids;
  progression::CheckTableRows(tables, mystery, MysteryShopConfig::SkipLines, mystery, [&](const core::TableRow& row) {
    MysteryData data(row);
    // The loader keeps the first of two rows with the same id and drops the other, so a repeat
    // means a good that can never be looked up.
    if (!ids.insert(data.id).second) row.Fail("goods_id", "repeated goods id " + std::to_string(data.id));
    if (data.position < 1 || data.position > 3) row.Fail("goods_position", "the slot is 1..3");
    if (data.rewardType < 1 || data.rewardType > 5) row.Fail("goods_type", "reward type is not 1..5");
    // Built by hand from the two columns that describe the reward, so the goods text goes through
    // the same BonusResult parsing as a shop row.
    BonusItemBase item;
    item.Type = static_cast<BonusType>(data.rewardType);
    item.Content = data.rewardStr;
    CheckHeroes(row, "goods_number", heroes,
                row.Parse("goods_number", [&](const std::string&) { return BonusResult(item); }));
  }, problems);
  return problems;
}

}  // namespace siege::economy
