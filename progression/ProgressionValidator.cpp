/*
 * Reads the tables one after another and gathers what it finds in one list, so a single run
 * reports problems from several tables. Each callback builds the program's own data type from its
 * row, which applies the same parsing as the game, and keeps the levels or ids that later checks
 * compare. The order of the blocks matters: skills come before heroes, heroes before their stat,
 * star and gold tables, and soldiers and buildings before awakening. Several cross-checks are
 * switched off when the table they compare with gave no rows, so one unreadable table does not
 * flood the list.
 */
#include "progression/ProgressionValidator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/ConfigError.h"
#include "core/CsvReader.h"
#include "core/NumberParse.h"
#include "progression/BuildingData.h"
#include "progression/HeroData.h"
#include "progression/HeroLevelData.h"
#include "progression/HeroLevelUpData.h"
#include "progression/HeroUpGradeData.h"
#include "progression/SkillData.h"
#include "progression/SkillLevelData.h"
#include "progression/SoldierData.h"
#include "progression/TableRows.h"
#include "progression/UpGradeStarData.h"

namespace siege::progression {

namespace {

using core::Problem;

// Holds the table folder and the growing problem list that the row reader and the checks both
// append to.
class Checker {
 public:
  explicit Checker(std::filesystem::path root) : tables_(std::move(root) / "tables") {}

  // Calls onRow for every data row; false when the table could not be used.
  bool Rows(const std::string& name, int skip, const std::function<void(const core::TableRow&)>& onRow) {
    return CheckTableRows(tables_, name, skip, name, onRow, problems_);
  }

  void Add(const std::string& file, int row, const std::string& column, const std::string& message) {
    problems_.push_back(Problem{file, row, column, message});
  }

  // Moves the list out, so it belongs at the very end, after the last check.
  std::vector<Problem> Take() { return std::move(problems_); }

 private:
  std::filesystem::path tables_;
  std::vector<Problem> problems_;
};

// A number from a table with the line it came from, so that a check made after reading can still
// point at the row.
struct Located {
  int value = 0;
  int line = 0;
};

// Levels of one line must run first, first + 1, ... in file order.
void CheckRising(Checker& c, const std::string& file, const std::string& column,
                 const std::vector<Located>& levels, int first, const std::string& what) {
  int expected = first;
  for (const Located& l : levels) {
    if (l.value != expected) {
      c.Add(file, l.line, column,
            what + ": level " + std::to_string(l.value) + " where " + std::to_string(expected) +
                " was expected");
      // Stops at the first break, because the later rows would be reported for the same gap.
      // Levels 1, 2, 4, 5 give one problem, at 4 where 3 was expected; a repeated level is caught
      // the same way.
      return;
    }
    ++expected;
  }
}

// A top level that is a gate level opens a breakthrough that leads nowhere.
void CheckTop(Checker& c, const std::string& file, const std::vector<Located>& levels) {
  if (levels.empty()) return;
  const Located& top = levels.back();
  // The last row in file order is taken as the top, which holds when CheckRising found no break. A
  // table ending at 50 is reported, one ending at 51 passes.
  if (top.value % 5 == 0)
    c.Add(file, top.line, "Level",
          "top level " + std::to_string(top.value) +
              " is a breakthrough level (multiple of 5); end the table one level past a gate");
}

}  // namespace

std::vector<Problem> ValidateProgressionTables(const std::filesystem::path& assetsRoot) {
  Checker c(assetsRoot);

  // Skills
  std::set<int> skillIds;
  c.Rows("技能说明.csv", 3, [&](const core::TableRow& row) {
    SkillData skill(row);
    if (!skillIds.insert(skill.SkillId).second) row.Fail("skill_id", "repeated skill id");
  });
  std::vector<Located> skillLevels;
  std::set<int> skillColumns;
  c.Rows("Tavrik-技能升级.csv", 3, [&](const core::TableRow& row) {
    // Recorded before the cells are checked, so a row with a bad cell still counts in the level
    // sequence and causes no false gap.
    skillLevels.push_back({row.Int("level"), row.Line()});
    for (const auto& [key, cell] : row.Cells()) {
      if (key == "level") continue;
      auto parsedId = core::NumberParse::Int32(key);
      if (!parsedId) row.Fail(key, "a skill column key must be a skill id");
      const int id = *parsedId;
      // Gathered over all rows and compared with the described skills once the table is read.
      skillColumns.insert(id);
      const auto parts = core::SplitText(cell, '|');
      // The object is built and dropped: only a failure to parse its numbers matters, so the level
      // passed is a plain 0.
      row.Parse(key, [&](const std::string&) { return SkillPropertyData(id, 0, parts); });
      // The constructor accepts other counts and leaves both values at 0, so the count has to be
      // tested here. "120|8" and "8" pass, "120|8|3" fails.
      if (parts.size() != 1 && parts.size() != 2)
        row.Fail(key, "a skill cell holds \"strength|cooldown\" or \"cooldown\"");
    }
  });
  CheckRising(c, "Tavrik-技能升级.csv", "level", skillLevels, 1, "skill levels");
  // Skipped when no level row was read, or each skill would be reported as lacking a column.
  for (int id : skillIds)
    if (!skillLevels.empty() && !skillColumns.count(id))
      c.Add("Tavrik-技能升级.csv", 1, std::to_string(id),
            "skill " + std::to_string(id) + " has no level column");

  // Heroes
  std::map<int, Located> heroes;  // id -> rarity, line
  std::set<int> rarities;
  c.Rows("武将说明.csv", 3, [&](const core::TableRow& row) {
    HeroData hero(row);
    if (heroes.count(hero.HeroId)) row.Fail("hero_id", "repeated hero id");
    heroes[hero.HeroId] = {hero.Rare, row.Line()};
    // Hero id 0 and rarity 0 are left out, so they need no star or gold rows.
    if (hero.HeroId != 0 && hero.Rare != 0) rarities.insert(hero.Rare);
    // An unknown skill is added rather than failed, so the rest of the row's work stands. With no
    // skill ids read the test is off, since it would blame every hero.
    if (!skillIds.empty() && !skillIds.count(hero.SkillId))
      c.Add("武将说明.csv", row.Line(), "skill_id",
            "hero " + std::to_string(hero.HeroId) + " has unknown skill " + std::to_string(hero.SkillId));
  });
  std::vector<Located> statLevels;
  c.Rows("武将升级.csv", 3, [&](const core::TableRow& row) {
    HeroLevelData data(row);
    statLevels.push_back({data.Level, row.Line()});
    // Every row has the same columns: the first one tells.
    if (statLevels.size() > 1) return;
    for (const auto& [id, hero] : heroes) {
      if (id != 0 && !data.heroPropertyDict.count(id))
        c.Add("武将升级.csv", 1, std::to_string(id), "hero " + std::to_string(id) + " has no stat column");
    }
  });
  CheckRising(c, "武将升级.csv", "Level", statLevels, 1, "hero stat levels");

  std::map<int, std::vector<Located>> grades;  // rarity -> grades in file order
  std::map<int, float> firstIncrease;
  c.Rows("武将升星消耗.csv", 2, [&](const core::TableRow& row) {
    HeroUpGradeData star(row);
    grades[star.Rare].push_back({star.Grade, row.Line()});
    // emplace keeps the increase of the first row seen for a grade, whatever its rarity. If grade
    // 2 has 0.1 in its first row and 0.2 in a later one, the later row is reported.
    auto [it, fresh] = firstIncrease.emplace(star.Grade, star.Increase);
    if (!fresh && it->second != star.Increase)
      c.Add("武将升星消耗.csv", row.Line(), "increase",
            "grade " + std::to_string(star.Grade) +
                " has another increase than its first row; the first row's applies to every rarity");
  });
  std::map<int, std::vector<Located>> goldLevels;
  c.Rows("WJ武将升级表.csv", 2, [&](const core::TableRow& row) {
    HeroLevelUpData gold(row);
    goldLevels[gold.Rare].push_back({gold.Level, row.Line()});
  });
  size_t topGrades = 0;
  // The longest list sets the number of grades expected of each rarity in use, even if no hero has
  // the rarity that list belongs to.
  for (const auto& [rare, list] : grades) topGrades = std::max(topGrades, list.size());
  // Only rarities that a listed hero has are checked; rows for other rarities may be incomplete.
  for (int rare : rarities) {
    auto it = grades.find(rare);
    if (it == grades.end()) {
      // Row 0 is given because there is no row to point at.
      c.Add("武将升星消耗.csv", 0, "rare", "rarity " + std::to_string(rare) + " has no star rows");
    } else {
      CheckRising(c, "武将升星消耗.csv", "grade", it->second, 1, "rarity " + std::to_string(rare));
      if (it->second.size() < topGrades)
        c.Add("武将升星消耗.csv", it->second.back().line, "grade",
              "rarity " + std::to_string(rare) + " stops at fewer grades than the others");
    }
    auto gold = goldLevels.find(rare);
    if (gold == goldLevels.end()) {
      c.Add("WJ武将升级表.csv", 0, "rare", "rarity " + std::to_string(rare) + " has no gold rows");
    } else {
      // Gold rows begin at level 2, while the stat rows begin at 1.
      CheckRising(c, "WJ武将升级表.csv", "level", gold->second, 2, "rarity " + std::to_string(rare));
      // Both tops are the last rows in file order. With stats up to 100, gold rows up to 100 pass
      // and a last gold row of 101 is reported.
      if (!statLevels.empty() && gold->second.back().value > statLevels.back().value)
        c.Add("WJ武将升级表.csv", gold->second.back().line, "level",
              "rarity " + std::to_string(rare) + " levels past the last stat row");
    }
  }

  // Military
  std::vector<Located> soldierLevels;
  c.Rows("士兵升级表.csv", 3, [&](const core::TableRow& row) {
    SoldierData data(row);
    soldierLevels.push_back({data.Level, row.Line()});
  });
  CheckRising(c, "士兵升级表.csv", "Level", soldierLevels, 1, "soldier levels");
  CheckTop(c, "士兵升级表.csv", soldierLevels);
  std::vector<Located> buildingLevels;
  c.Rows("建筑升级.csv", 3, [&](const core::TableRow& row) {
    BuildingData data(row);
    buildingLevels.push_back({data.Level, row.Line()});
  });
  CheckRising(c, "建筑升级.csv", "Level", buildingLevels, 1, "building levels");
  CheckTop(c, "建筑升级.csv", buildingLevels);
  std::vector<Located> awakenGrades;
  c.Rows("军事升星表.csv", 3, [&](const core::TableRow& row) {
    UpGradeStarData data(row);
    awakenGrades.push_back({data.Level, row.Line()});
    // A top of 0 stands for a table without rows and turns the comparison below off.
    const int soldierTop = soldierLevels.empty() ? 0 : soldierLevels.back().value;
    const int buildingTop = buildingLevels.empty() ? 0 : buildingLevels.back().value;
    // Pairs each requirement column with the table that limits it: two columns with the soldier
    // levels, three with the building levels.
    const std::pair<const char*, int> needs[] = {{"bubing_awaken_Level", soldierTop},
                                                 {"qibing_awaken_Level", soldierTop},
                                                 {"bubingying_awaken_Level", buildingTop},
                                                 {"qibingying_awaken_Level", buildingTop},
                                                 {"jianta_awaken_Level", buildingTop}};
    for (const auto& [column, top] : needs) {
      const int need = row.Int(column);
      // A requirement equal to the top can still be reached: with a top of 51, 51 passes and 52 is
      // reported.
      if (top > 0 && need > top)
        c.Add("军事升星表.csv", row.Line(), column,
              "awakening needs level " + std::to_string(need) + " but the table tops at " +
                  std::to_string(top));
    }
  });
  // Awakening grades count from 0, unlike the levels above.
  CheckRising(c, "军事升星表.csv", "Level", awakenGrades, 0, "awakening grades");
  return c.Take();
}

}  // namespace siege::progression
