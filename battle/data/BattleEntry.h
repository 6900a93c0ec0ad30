#pragma once

#include "battle/data/BattleTypes.h"

namespace siege::battle {

// The level chosen for the next battle. Set by every way into a battle before
// the scene loads, and kept across scene loads: a battle scene created without
// a new choice plays the last level again. The battle scene manager reads it
// (its SetLevelID forwards here).
class BattleEntry {
 public:
  static void SetLevelID(int level, SectionType type);
  // -1 until a screen sets a level.
  static int GetLevelID();
  static SectionType GetSectionType();
  static bool IsPVP() { return GetSectionType() == SectionType::PVP; }
  static bool IsPVPVP() { return GetSectionType() == SectionType::PVPVP; }

  // Back to no level (-1, Main).
  static void ResetForTests();
};

}  // namespace siege::battle
