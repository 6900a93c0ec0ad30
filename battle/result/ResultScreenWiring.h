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
  // arena it takes the arena rewards of the player's dan and placing first,
  // with the dan score the opponent's win or loss cells carry.
  static UIGameOverExpedition* Open(ExpeditionSceneMgr& scene, bool isWin);
  // The arena's reward list of the battle, the one its end report named
  // (the rows of a dan and placing are drawn at random). Unset: drawn here.
  static inline std::function<std::vector<economy::ArenaRewardItem>(ArenaRanking, bool isTimeOver)>
      arenaRewards;
  // Adds the dan-score cells of cells to rewards for a player at score: a
  // gain as it stands, a loss cut to what the score holds (none at 0).
  static void AddDanScoreCells(std::vector<economy::ArenaRewardItem>& rewards,
                               const std::vector<economy::ArenaRewardItem>& cells, int score);
};

}  // namespace siege::battle
