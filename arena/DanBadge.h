#pragma once

#include <optional>
#include <string>

#include "battle/data/records/ArenaTypes.h"

namespace siege::arena {

// What the dan badge (ArenaDanControl) shows for a dan: the frame of its tier
// (0 to 7), its stars (step + 1; none for 最强王者) and the badge sprite
// named by the dan row's rankName (none without a row or a sprite).
struct DanBadge {
  int tier = 0;
  int stars = 0;
  std::optional<std::string> sprite;

  static DanBadge Of(battle::RankDan dan);
};

}  // namespace siege::arena
