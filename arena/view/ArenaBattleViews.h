#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/records/ArenaTypes.h"
#include "engine/RectF.h"

namespace siege::battle {
class ExpeditionSceneMgr;
}

namespace siege::arena {

// The arena's views in its battle scene: a banner per side (flag, name, dan,
// live strength) and the opponents' hero cards with their skill clocks.
struct ArenaBattleViews {

  // Where the views sit, in reference pixels, in the strips the arena maps
  // leave free: the player and the first opponent face each other under the
  // strength bar, the first opponent's hero cards (a row of four) between
  // them; the second opponent and its cards over the hero bar.
  static constexpr engine::RectF kPlayerBanner{8, 204, 356, 96};
  static constexpr engine::RectF kEnemyBanner{716, 204, 356, 96};
  static constexpr engine::RectF kEnemyCards{368, 204, 344, 96};
  static constexpr engine::RectF kYellowBanner{716, 1528, 356, 96};
  static constexpr engine::RectF kYellowCards{368, 1528, 344, 96};

  // The name a banner shows for a side. Unset: the arena name for the
  // player, the entered match's names for the opponents.
  static inline std::function<std::string(battle::BuildBelong)> nameOf;
  // The names of the match being entered, in opponent order.
  static inline std::vector<std::string> opponentNames;
  static std::string GetName(battle::BuildBelong side);
  // The dan the player's dan score holds (the lowest when the table has none).
  static battle::RankDan PlayerDan();
  // A three-sided arena battle: the level type says so, or the match has a
  // second opponent.
  static bool IsThreeSided(const battle::ExpeditionSceneMgr& scene);

  // Adds the banners and the opponents' hero panel to an arena battle; other
  // battles get nothing.
  static void Build(battle::ExpeditionSceneMgr& scene);
  // Runs Build after whatever the battle scene already runs once it is built
  // (the hero bar): call it after battle_heroes::InstallIntoBattleScene.
  static void Install();

  // Prepares the next battle as an arena match against count (1 or 2)
  // opponents of the player's dan, of grades 1, 2, with drawn names: the
  // command line's way into the arena. Throws std::invalid_argument for
  // another count and core::ConfigError when the tables lack a row.
  static void PrepareTestMatch(int count);
};

}  // namespace siege::arena
