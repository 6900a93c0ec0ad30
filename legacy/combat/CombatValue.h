#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TableProblem.h"
#include "legacy/combat/GameValue.h"

namespace siege::legacy {

// The army mode's level and soldier value tables, read and checked.
struct ArmyTables {
  static constexpr const char* LevelTable = "GQ关卡表.csv";
  static constexpr const char* SoldierTable = "GQ士兵数值表.csv";
  static constexpr int SkipLines = 1;

  std::map<int, GameValue> levels;          // by "关卡level"
  std::map<int, SoldierValue> soldierValues;  // by "等级"

  // Reads both from the packaged assets (tables/); throws core::ConfigError
  // or core::TableError naming the file, row and cell.
  static ArmyTables Load();
  // The same from two texts (tests).
  static ArmyTables FromText(const std::string& levelText, const std::string& soldierText);
  // Every problem of both tables under assetsRoot, for `siege-tool validate`.
  static core::Problems Validate(const std::filesystem::path& assetsRoot);

  // The soldier value row of a level: the row itself, else the highest row
  // below it; throws std::out_of_range when there is none.
  const SoldierValue& ValuesAt(int soldierLevel) const;
};

// The mode's class-wide settings and state.
struct CombatValue {
  static GameValue CurrentGameValue;
  static int FoeCount;
  static bool IsChallengeScene;
  static int ObstacleSkin;
  static float ObstacleSpeed;
  static progression::HeroLevel BossLevel;
  static constexpr const char* GameOverBroadcast = "GameOver_Soldier";
  static constexpr const char* SetGameObstacleType = "GameObstacleType";
  static float Player_MilitaryStrength_Scale;
  static bool Relive;
  static int SendSoldierCount;
  static int PoolSoldierCount;

  // Makes a level row the current game: level, foes, obstacles, boss level.
  static void EnterLevel(const GameValue& level);
  // Back to the first values (a new process, or a test).
  static void Reset();
  static void CombatFinish(bool) {}
};

}  // namespace siege::legacy
