/*
 * Holds the army mode's current-game state and loads its level and soldier tables. ReadRows turns
 * one CSV table into a map by key, and Read combines two such maps and checks that the levels find
 * soldier values. The `problems` pointer selects the error style: Load and FromText pass null and
 * stop at the first fault with an exception, while Validate passes a list and gathers the faults.
 * EnterLevel copies a level row into the statics that the rest of the mode reads.
 */
#include "legacy/combat/CombatValue.h"

#include <stdexcept>

#include "core/ConfigError.h"
#include "core/CsvReader.h"
#include "engine/AssetLocator.h"

namespace siege::legacy {

GameValue CombatValue::CurrentGameValue;
int CombatValue::FoeCount = 0;
bool CombatValue::IsChallengeScene = false;
int CombatValue::ObstacleSkin = 0;
float CombatValue::ObstacleSpeed = 1;
progression::HeroLevel CombatValue::BossLevel = progression::HeroLevel::Zero;
float CombatValue::Player_MilitaryStrength_Scale = 1;
bool CombatValue::Relive = true;
int CombatValue::SendSoldierCount = 0;
int CombatValue::PoolSoldierCount = 0;

// Relive, IsChallengeScene, PoolSoldierCount and Player_MilitaryStrength_Scale are not touched, so
// they carry over from one level to the next until Reset or other code sets them.
void CombatValue::EnterLevel(const GameValue& level) {
  CurrentGameValue = level;
  FoeCount = level.FoeCount;
  ObstacleSkin = level.ObstacleSkin;
  ObstacleSpeed = level.ObstacleSpeed;
  BossLevel = level.BossLevel;
  SendSoldierCount = 0;
}

// Repeats the initial values of the definitions above; a new static needs its value in both
// places.
void CombatValue::Reset() {
  CurrentGameValue = GameValue{};
  FoeCount = 0;
  IsChallengeScene = false;
  ObstacleSkin = 0;
  ObstacleSpeed = 1;
  BossLevel = progression::HeroLevel::Zero;
  Player_MilitaryStrength_Scale = 1;
  Relive = true;
  SendSoldierCount = 0;
  PoolSoldierCount = 0;
}

namespace {

// Rows of one table by their key column; problems collected, or thrown when
// `problems` is null.
template <class Row>
std::map<int, Row> ReadRows(const core::CsvTable& table, const std::string& file, const std::string& keyColumn,
                            core::Problems* problems) {
  std::map<int, Row> rows;
  const auto flat = core::CsvReader::Flat(table.columns);
  const auto report = [&](int line, const std::string& column, const std::string& message) {
    if (!problems) throw core::ConfigError(file, 0, line, column, message);
    problems->push_back({file, line, column, message});
  };
  // Checked once up front, so a missing key column gives one problem instead of one for each row.
  if (table.columns.find(keyColumn) == table.columns.end()) {
    report(1, keyColumn, "column missing");
    return rows;
  }
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const int line = i < table.rowLines.size() ? table.rowLines[i] : 0;
    core::TableRow row(flat[i], file, static_cast<int>(i) + 1, line);
    try {
      const int key = row.Int(keyColumn);
      Row value = Row::CreateFromConf(row);
      // emplace does not overwrite, so of two rows with the same key the first stays in the map
      // and the second is reported.
      if (!rows.emplace(key, std::move(value)).second)
        report(line, keyColumn, "two rows for " + std::to_string(key));
    } catch (const core::ConfigError& e) {
      // Also catches the duplicate-key error thrown by report inside this try block. The bare
      // throw passes it on unchanged, with its file, line and column.
      if (!problems) throw;
      problems->push_back({file, line, e.Column(), e.Detail().empty() ? e.what() : e.Detail()});
    } catch (const std::exception& e) {
      // Other exceptions carry no table position, so the line is added here; in throwing mode this
      // turns them into a ConfigError.
      report(line, "", e.what());
    }
  }
  // Also reached when the table had rows but none could be parsed, in addition to the problems
  // already noted for them.
  if (rows.empty()) report(0, "", "no rows");
  return rows;
}

ArmyTables Read(const core::CsvTable& levels, const core::CsvTable& soldiers, core::Problems* problems) {
  ArmyTables t;
  const std::string lf = std::string("tables/") + ArmyTables::LevelTable;
  const std::string sf = std::string("tables/") + ArmyTables::SoldierTable;
  t.levels = ReadRows<GameValue>(levels, lf, "关卡level", problems);
  t.soldierValues = ReadRows<SoldierValue>(soldiers, sf, "等级", problems);
  // Every level's computer sides must find their soldier values.
  for (const auto& [id, level] : t.levels)
    for (CountryType side : {CountryType::Deity, CountryType::Demon}) {
      const int want = level.SoldierLevel(side);
      // The map is sorted, so its first key is the lowest level on offer. If that is 5, a side at
      // level 3 has no row to fall back on, while level 7 is served by 5 or a higher row up to 7.
      // This is the condition under which ValuesAt would throw, found at load time instead of
      // during a game.
      if (t.soldierValues.empty() || t.soldierValues.begin()->first > want) {
        const std::string message = "level " + std::to_string(id) + ": no soldier values at or below level " +
                                    std::to_string(want) + " in " + ArmyTables::SoldierTable;
        if (!problems) throw core::ConfigError(message);
        problems->push_back({lf, 0, side == CountryType::Deity ? "AI等级_A" : "AI等级_B", message});
      }
    }
  return t;
}

}  // namespace

ArmyTables ArmyTables::Load() {
  return Read(core::CsvReader::ReadTable(LevelTable, SkipLines), core::CsvReader::ReadTable(SoldierTable, SkipLines),
              nullptr);
}

ArmyTables ArmyTables::FromText(const std::string& levelText, const std::string& soldierText) {
  return Read(core::CsvReader::ReadTableText(levelText, SkipLines, LevelTable),
              core::CsvReader::ReadTableText(soldierText, SkipLines, SoldierTable), nullptr);
}

core::Problems ArmyTables::Validate(const std::filesystem::path& assetsRoot) {
  core::Problems problems;
  core::CsvTable tables[2];
  const char* names[2] = {LevelTable, SoldierTable};
  for (int i = 0; i < 2; ++i) {
    const std::string file = std::string("tables/") + names[i];
    try {
      tables[i] = core::CsvReader::ReadTableText(engine::ReadTextFile(assetsRoot / "tables" / names[i]), SkipLines,
                                                 file);
    } catch (const std::exception& e) {
      problems.push_back({file, 0, "", std::string("cannot be read: ") + e.what()});
    }
  }
  // Both files are tried before this return, so two unreadable files are reported together. The
  // content checks need both tables, since levels are matched against soldier values.
  if (!problems.empty()) return problems;
  Read(tables[0], tables[1], &problems);
  return problems;
}

const SoldierValue& ArmyTables::ValuesAt(int soldierLevel) const {
  // upper_bound finds the first key above the level, and the row before it is the answer. With
  // keys 1, 5 and 10, level 7 lands on 10 and steps back to 5, level 5 gives 5 itself and level 20
  // gives 10. Level 0 lands on the first key, as does a lookup in an empty map on its end, and
  // both throw because there is nothing to step back to.
  auto it = soldierValues.upper_bound(soldierLevel);
  if (it == soldierValues.begin()) throw std::out_of_range("no soldier values at level " + std::to_string(soldierLevel));
  return std::prev(it)->second;
}

}  // namespace siege::legacy
