/*
 * Checks the inputs, resets the class-wide battle state, then builds a field on a fresh engine and
 * plays it. Run goes first when starting from nothing: it finds the assets, sets up the services
 * and loads the tables, then hands over to Play. Bad input returns 2 with the error text before a
 * field exists.
 */
#include "legacy/sim/ArmyBattle.h"

#include "engine/AssetLocator.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/sending/SoldierSending.h"
#include "legacy/sim/ArmyField.h"

namespace siege::legacy {

int ArmyBattle::Play(const ArmyTables& tables, const ArmyOptions& options, std::ostream& out, std::string& error) {
  // The test is negated so that a NaN is refused too.
  if (!(options.maxSeconds > 0 && options.maxSeconds <= kMaxSeconds)) {
    error = "--max-seconds must be above 0 and at most " + std::to_string(static_cast<int>(kMaxSeconds));
    return 2;
  }
  auto level = tables.levels.find(options.level);
  if (level == tables.levels.end()) {
    error = "unknown level " + std::to_string(options.level) + " in " + ArmyTables::LevelTable;
    return 2;
  }
  if (tables.soldierValues.empty() || tables.soldierValues.begin()->first > options.playerLevel) {
    error = "no soldier values at or below level " + std::to_string(options.playerLevel) + " in " +
            ArmyTables::SoldierTable;
    return 2;
  }
  // Class-wide values start afresh for each battle.
  CombatValue::Reset();
  CombatModels::MitigationRating = 1;
  CombatModels::WorldScale = 1;
  SoldierSending::WarWill = false;
  CombatValue::EnterLevel(level->second);
  // Declared before the field, which keeps a reference to it, so the field is destroyed first.
  engine::Engine engine;
  ArmyField field(engine, tables, options, &out);
  field.Build();
  return field.Play();
}

int ArmyBattle::Run(const ArmyOptions& options, std::ostream& out, std::string& error) {
  std::filesystem::path root;
  try {
    root = engine::AssetLocator::Discover(options.assets).Root();
  } catch (const std::exception& e) {
    error = e.what();
    return 2;
  }
  // Created before the tables load and kept in this scope until Play returns, because both run
  // with these services current.
  engine::InMemoryServices services(options.seed, root);
  ArmyTables tables;
  try {
    tables = ArmyTables::Load();
  } catch (const std::exception& e) {
    error = std::string("cannot load the tables: ") + e.what();
    return 2;
  }
  return Play(tables, options, out, error);
}

}  // namespace siege::legacy
