#pragma once

#include <functional>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

class ExpeditionSceneMgr;
class SectionData;
class UIGameOverExpedition;

// Opens the result screen from the battle scene's end: the scene manager's
// openResult seam. Headless runs that skip the screen leave it unset.
struct ResultScreenWiring {
  static void Install();
  // The scene's screen (built on first use), filled for the outcome. In the
  // arena it takes the battle's whole reward list first (DrawArenaRewards).
  static UIGameOverExpedition* Open(ExpeditionSceneMgr& scene, bool isWin);
  // The arena's reward list of the battle, the one its end report named
  // (the rows of a dan and placing are drawn at random). Unset: drawn here.
  static inline std::function<std::vector<economy::ArenaRewardItem>(const SectionData* record, ArenaRanking,
                                                                    bool isTimeOver)>
      arenaRewards;
  // An arena battle's whole reward list for a player at score: one row drawn
  // for the dan holding the score and the placing, then the dan-score cells of
  // the record's win (first place) or loss cells. Errors are logged and leave
  // the list short.
  static std::vector<economy::ArenaRewardItem> DrawArenaRewards(const SectionData* record,
                                                                ArenaRanking ranking, bool isTimeOver,
                                                                int score);
  // Adds the dan-score cells of cells to rewards for a player at score: a
  // gain as it stands, a loss cut to what the score holds (none at 0).
  static void AddDanScoreCells(std::vector<economy::ArenaRewardItem>& rewards,
                               const std::vector<economy::ArenaRewardItem>& cells, int score);
};

}  // namespace siege::battle
