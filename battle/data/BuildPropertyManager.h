#pragma once

#include "battle/data/BattleTypes.h"
#include "battle/data/BuildPropertyData.h"

namespace siege::battle {

class SectionData;

// The building bonus of a side: from the player's building levels, or from
// the level record's AI entry for the computer sides.
class BuildPropertyManager {
 public:
  static BuildPropertyData GetPlayerExtra(BuildKind kind);
  // Neutral buildings read the Enemy entry.
  static BuildPropertyData GetEnemyExtra(BuildBelong bl, const SectionData* record, BuildKind kind);
};

}  // namespace siege::battle
