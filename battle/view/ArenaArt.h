#pragma once

#include <string>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

// The arena's pictures, painted from code: the dan emblems (named by the dan
// rows' rankName, "青铜" to "最强王者"), the tier frames behind them
// ("dan_frame_0" to "dan_frame_7"), the side banners' flags and strength
// plates ("arena_flag_0..2", "arena_power_0..2": player, first and second
// opponent) and the placing medals of the result ("pvp_rank_1..3", with
// "_timeout" when the time ran out) and of the board's top three
// ("rank_medal_1..3"). Registering again changes nothing.
struct ArenaArt {
  static void Register();
  // 0 player, 1 Enemy, 2 YellowEnemy: the index of a side's banner pictures.
  static int SideIndex(BuildBelong side);
  static std::string FlagSprite(int index) { return "arena_flag_" + std::to_string(index); }
  static std::string PowerSprite(int index) { return "arena_power_" + std::to_string(index); }
  static std::string FrameSprite(int tier) { return "dan_frame_" + std::to_string(tier); }
};

}  // namespace siege::battle
