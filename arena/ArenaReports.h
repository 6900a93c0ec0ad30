#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/result/BattleReports.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {
class SectionData;
}

namespace siege::arena {

// What the arena adds to the "start_pvp" / "end_pvp" reports, and the one
// reward list of a battle, so the report and the result screen name the same
// rewards (the list is drawn at random among the rows of a dan and placing).
class ArenaReports {
 public:
  // The first call in a battle draws the whole list for the player's dan
  // score (before the rewards are credited), the opponent record's dan-score
  // cells included (ResultScreenWiring::DrawArenaRewards); later calls in
  // that battle return it again.
  static std::vector<economy::ArenaRewardItem> GetBattleRewards(const battle::SectionData* record,
                                                                battle::ArenaRanking ranking,
                                                                bool isTimeOver);
  // Forgets the list: a new arena battle starts.
  static void OnBattleStart();

  // Start: the matches entered. End: also the pass-card and dan-score amounts
  // of the battle's reward list and the player's placing.
  static battle::BattleReporter::ArenaNumbers StartNumbers();
  static battle::BattleReporter::ArenaNumbers EndNumbers(
      const std::vector<economy::ArenaRewardItem>& rewards);
};

}  // namespace siege::arena
