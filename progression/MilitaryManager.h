#pragma once

#include <functional>
#include <optional>
#include <string>

#include "progression/BuildKind.h"
#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"

namespace siege::progression {

// The levels and awakening grades of the five military kinds, kept in the
// stored settings (no cache), and the power queries built on them. Where a
// query needs the battle's records, the caller passes the values it read.
class MilitaryManager {
 public:
  static constexpr int NoValue = 2147483647;
  static constexpr const char* UnlockRecordPrefix = "UnlockRecord";

  // Levels and names
  static HeroLevel GetLevel(MilitaryKind kind);
  static void SetLevel(MilitaryKind kind, HeroLevel level);
  static std::string GetPrefsKeys(MilitaryKind kind);
  static std::optional<std::string> GetName(MilitaryKind kind);
  static bool IsSoldier(MilitaryKind kind);
  static bool IsMaxLevel(MilitaryKind kind, int level);

  // Unlocking
  static bool IsUnlock(MilitaryKind kind);
  static int GetUnlockLevel(MilitaryKind kind);
  static bool IsNeedUnlock(MilitaryKind kind);
  // The screen's acknowledgement of a newly unlocked kind.
  static void SetUnlockRecord(MilitaryKind kind);

  // Costs and gates
  // Gold to leave the current level (the cost column of the current row).
  static int GetUpLevelGold(MilitaryKind kind);
  // The step out of level is a breakthrough: a multiple of 5 with a level after
  // it. The top level has no gate, so a kind can never be pushed past its table.
  static bool NeedBreakThrough(MilitaryKind kind, HeroLevel level);
  static std::string GetId(MilitaryKind kind);
  static bool HasBreakThrough(MilitaryKind kind);
  static void MarkBreakThroughStart(MilitaryKind kind);
  static void MarkBreakThroughDone(MilitaryKind kind);
  static float GetBreakThroughRemainingTime(MilitaryKind kind);
  // The free step through the gate of the current level, once its wait is over
  // or its ad was watched: marks the gate done, stores level + 1 and opens the
  // next gate when the new level is one. False, and nothing changed, when the
  // current level has no gate (not a multiple of 5, or the top level).
  static bool BreakThroughUpGrade(MilitaryKind kind);
  // Buys card (建筑突破 / 士兵突破) with a rewarded ad; callback(true) after a
  // watched ad, and the caller then performs the level-up. The callback is
  // the purchase's decision: it runs even when the asking screen is gone.
  static void CompleteBreakThrough(MilitaryKind kind, const std::string& card,
                                   std::function<void(bool)> callback);
  static int GetAwakenCost(MilitaryKind kind);
  static int GetAwakenLevel(MilitaryKind kind);

  // Kind mappings
  static MilitaryKind GetMilitaryBuildByKind(BuildKind kind);
  static MilitaryKind GetMilitarySoldierByBuild(BuildKind kind);
  static BuildKind GetBuildByMilitary(MilitaryKind kind);

  // Powers
  static int GetPlayerSoldierPower(MilitaryKind kind);
  static int GetPlayerSoldierPower(BuildKind buildKind);
  // A computer side's soldier power. The battle passes the side's AI entry
  // levels (a neutral building reads the side Enemy): enemy_qorl_level for
  // infantry, enemy_brastle_level for cavalry.
  static int GetEnemySoldierPower(BuildKind buildKind, int enemyQorlLevel, int enemyBrastleLevel);
  // level1RecoverySpeed: recoveryspeed of the battle building record of the
  // barracks kind at building level 1 (unused for Turret).
  static float GetBuildingPowerForDisplay(MilitaryKind kind, HeroLevel level, float level1RecoverySpeed);
  // From the Enemy AI entry of the current main level's record.
  static int GetSuggestLevel(MilitaryKind kind, int enemyQorlLevel, int enemyBrastleLevel);
  static int GetPVPMilitaryPower();

  // Drops running ad purchases.
  static void ResetForTests();
};

}  // namespace siege::progression
