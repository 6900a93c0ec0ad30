#pragma once

#include <functional>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

class ExpeditionSceneMgr;
class UIGameOverExpedition;

// Opens the result screen from the battle scene's end: the scene manager's
// openResult seam. Headless runs that skip the screen leave it unset.
struct ResultScreenWiring {
  static void Install();
  // The scene's screen (built on first use), filled for the outcome. In the
  // arena it takes the arena rewards of the player's dan and placing first.
  static UIGameOverExpedition* Open(ExpeditionSceneMgr& scene, bool isWin);
  // The arena's reward list of the battle, the one its end report named
  // (the rows of a dan and placing are drawn at random). Unset: drawn here.
  static inline std::function<std::vector<economy::ArenaRewardItem>(ArenaRanking, bool isTimeOver)>
      arenaRewards;
};

}  // namespace siege::battle
