/*
 * Loads the four hero tables as one unit and answers questions about heroes, stats and upgrade
 * costs by scanning rows in file order. Load fills a Tables value, Store holds it, and the table
 * lookups reach it through Data(). Two answers also depend on the player's progress:
 * GetHeroPropertyData asks HeroManager about ownership, and HeroCountInCombat asks HeroSlotManager
 * about open slots.
 */
#include "progression/HeroConfig.h"

#include <set>
#include <stdexcept>

#include "core/ConfigError.h"
#include "progression/HeroManager.h"
#include "progression/HeroSlotManager.h"
#include "progression/LoadOnce.h"
#include "progression/TableRows.h"

namespace siege::progression {

namespace {

HeroConfig::Tables Load() {
  HeroConfig::Tables t;
  std::set<int> ids;
  ForEachTableRow(HeroConfig::HeroTable, 3, [&](const core::TableRow& row) {
    HeroData hero(row);
    // The id is recorded before the row is moved into the list, because hero must not be read
    // after the move.
    if (!ids.insert(hero.HeroId).second)
      row.Fail("hero_id", "repeated hero id " + std::to_string(hero.HeroId));
    t.heroCsvData.push_back(std::move(hero));
  });
  std::set<int> levels;
  ForEachTableRow(HeroConfig::StatTable, 3, [&](const core::TableRow& row) {
    HeroLevelData data(row);
    if (!levels.insert(data.Level).second) row.Fail("Level", "repeated level " + std::to_string(data.Level));
    t.heroLevelData.push_back(std::move(data));
  });
  // The star and gold rows are not checked for repeats; their lookups take the first match in file
  // order.
  ForEachTableRow(HeroConfig::StarTable, 2,
                  [&](const core::TableRow& row) { t.heroUpGradeData.emplace_back(row); });
  ForEachTableRow(HeroConfig::GoldTable, 2,
                  [&](const core::TableRow& row) { t.heroLevelUpData.emplace_back(row); });
  return t;
}

LoadOnce<HeroConfig::Tables>& Store() {
  static LoadOnce<HeroConfig::Tables> tables(Load);
  return tables;
}

// For callers that return a plain value and have no way to say "no such hero": the null from
// GetHero becomes a ConfigError.
const HeroData& Known(int heroId) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) throw core::ConfigError("武将说明.csv: no hero " + std::to_string(heroId));
  return *hero;
}

void RejectZero(const HeroLevel& nextLevel) {
  if (nextLevel == HeroLevel::Zero) throw std::invalid_argument("nextLevel不能是0");
}

}  // namespace

const HeroConfig::Tables& HeroConfig::Data() { return Store().Get(); }

// Rows with id 0 or rarity 0 are kept out of the lists, yet GetHero still finds them. Disabled
// heroes are included here, unlike in GetAllEnableHeros.
std::vector<HeroData> HeroConfig::GetAllHeros() {
  std::vector<HeroData> out;
  for (const HeroData& h : Data().heroCsvData)
    if (h.HeroId != 0 && h.Rare != 0) out.push_back(h);
  return out;
}

std::vector<HeroData> HeroConfig::GetAllEnableHeros() {
  std::vector<HeroData> out;
  for (const HeroData& h : Data().heroCsvData)
    if (h.HeroId != 0 && h.Rare != 0 && h.IsEnable) out.push_back(h);
  return out;
}

std::vector<HeroData> HeroConfig::GetHeroDatasByRare(int rare) {
  std::vector<HeroData> out;
  for (const HeroData& h : Data().heroCsvData)
    if (h.HeroId != 0 && h.Rare == rare && h.IsEnable) out.push_back(h);
  return out;
}

// The pointer leads into the loaded table, so it must not be kept across ResetForTests.
const HeroData* HeroConfig::GetHero(int heroId) {
  for (const HeroData& h : Data().heroCsvData)
    if (h.HeroId == heroId) return &h;
  return nullptr;
}

int HeroConfig::GetHeroRare(int heroId) { return Known(heroId).Rare; }

HeroData::HeroSex HeroConfig::GetHeroSex(int heroId) { return Known(heroId).Sex; }

// If several heroes share a skill, the first one in file order is returned.
int HeroConfig::GetSkillBelongHeroId(int skillid) {
  for (const HeroData& h : Data().heroCsvData)
    if (h.SkillId == skillid) return h.HeroId;
  throw core::ConfigError("武将说明.csv: no hero owns skill " + std::to_string(skillid));
}

std::optional<Hero::HeroPropertyData> HeroConfig::GetHeroPropertyData(int heroId, HeroLevel level,
                                                                      bool player) {
  const auto& rows = Data().heroLevelData;
  if (rows.empty()) return std::nullopt;
  int key = level.Level;
  // Takes the last row in the file as the highest level, so the rows must be in ascending order.
  // With a last row of 100, level 120 reads row 100; a level below the first row finds nothing and
  // gives nullopt.
  if (rows.back().Level < key) key = rows.back().Level;
  const HeroLevelData* row = nullptr;
  for (const HeroLevelData& r : rows)
    if (r.Level == key) row = &r;
  if (row == nullptr) return std::nullopt;
  auto it = row->heroPropertyDict.find(heroId);
  if (it == row->heroPropertyDict.end())
    throw core::ConfigError("武将升级.csv: no stat column for hero " + std::to_string(heroId));
  const Hero::HeroPropertyData& base = it->second;
  // Enemies and heroes the player does not own get the plain table stats, without a star bonus.
  if (!player || !HeroManager::HasHero(heroId)) return base;
  // The first row of the grade serves every rarity.
  for (const HeroUpGradeData& star : Data().heroUpGradeData)
    if (star.Grade == level.Grade) return base.Multiply(1 + star.Increase);
  // A grade without a star row falls back to the unscaled stats.
  return base;
}

bool HeroConfig::GetHeroLevelUpResource(int rare, HeroLevel nextLevel, int& gold, int& exp,
                                        bool& isBreakThrough) {
  RejectZero(nextLevel);
  // The gate sits on the step out of every fifth level, so the next level is 6, 11, 16 and so on,
  // each leaving remainder 1. The lower bound keeps out level 1, which has the same remainder.
  isBreakThrough = nextLevel.Level >= 2 && nextLevel.Level % 5 == 1;
  exp = 0;
  for (const HeroLevelUpData& row : Data().heroLevelUpData) {
    if (row.Rare == rare && row.Level == nextLevel.Level) {
      gold = row.RequiredGold;
      return true;
    }
  }
  // No row means there is no such level to buy. The flag is cleared because a next level of 101
  // would otherwise report a gate past the end of a 100-level table.
  gold = NoCost;
  isBreakThrough = false;
  return false;
}

// Matches on the grade of nextLevel and ignores its level. A step up in grade costs fragments
// only, so gold is 0 even when no row is found.
bool HeroConfig::GetHeroUpgradeResource(int rare, HeroLevel nextLevel, int& gold, int& fragment) {
  RejectZero(nextLevel);
  gold = 0;
  for (const HeroUpGradeData& row : Data().heroUpGradeData) {
    if (row.Rare == rare && row.Grade == nextLevel.Grade) {
      fragment = row.RequiredFragment;
      return true;
    }
  }
  fragment = NoCost;
  return false;
}

// Looks one grade beyond the value passed in, so a caller passing the current level learns whether
// its grade is the last. With grades up to 5 for the rarity, grade 4 gives false and grade 5 gives
// true.
bool HeroConfig::IsMaxGradle(int rare, HeroLevel nextLevel) {
  for (const HeroUpGradeData& row : Data().heroUpGradeData)
    if (row.Rare == rare && row.Grade == nextLevel.Grade + 1) return false;
  return true;
}

int HeroConfig::HeroCountInCombat() {
  int count = 0;
  // Only Unlocked slots count; hidden slots and those waiting for an ad or a level do not.
  for (int i = 0; i < MaxHeroCountInCombat; ++i)
    if (HeroSlotManager::GetSlotStateNew(i) == HeroSlotManager::SlotState::Unlocked) ++count;
  return count;
}

void HeroConfig::ResetForTests() { Store().Reset(); }

}  // namespace siege::progression
