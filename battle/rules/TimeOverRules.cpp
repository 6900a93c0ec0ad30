/*
 * Ranks the player by counting stronger sides.
 */
#include "battle/rules/TimeOverRules.h"

namespace siege::battle {

TimeOverResult TimeOverRules::PVP(int player, int enemy) {
  TimeOverResult r;
  r.ranking = enemy >= player ? ArenaRanking::第二 : ArenaRanking::第一;
  r.win = player > enemy;
  return r;
}

TimeOverResult TimeOverRules::PVPVP(int player, int enemy, int yellowEnemy) {
  int higher = (enemy > player ? 1 : 0) + (yellowEnemy > player ? 1 : 0);
  TimeOverResult r;
  // The count is the enum value, so ArenaRanking must run from first to third as 0, 1, 2. Player 5
  // against 7 and 5 counts one: second, won.
  r.ranking = static_cast<ArenaRanking>(higher);
  r.win = r.ranking != ArenaRanking::第三;
  return r;
}

}  // namespace siege::battle
