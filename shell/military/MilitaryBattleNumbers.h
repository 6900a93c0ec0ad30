#pragma once

#include <optional>

#include "progression/MilitaryKind.h"

namespace siege::shell {

// The battle's numbers the military cards show beside the stored levels.
struct MilitaryBattleNumbers {
  // The level the current main level's enemy suggests; none past the last
  // level or when the level tables cannot be read.
  static std::optional<int> SuggestLevel(progression::MilitaryKind kind);
  // The growth interval of the kind's level-1 battle building (0 for the
  // soldier kinds and the tower, or when the tables cannot be read).
  static float Level1RecoverySpeed(progression::MilitaryKind kind);
};

}  // namespace siege::shell
