#pragma once

#include "battle/data/BattleTypes.h"

namespace siege::battle {

struct TimeOverResult {
  bool win = false;
  ArenaRanking ranking = ArenaRanking::第二;
};

// Who wins an arena battle whose countdown ran out, from the sides' strengths.
class TimeOverRules {
 public:
  // One against one: the greater strength wins; a tie loses (placed second).
  static TimeOverResult PVP(int player, int enemy);
  // Three sides: the player's place among the strengths sorted high to low,
  // equal strengths placing the player higher; won unless third.
  static TimeOverResult PVPVP(int player, int enemy, int yellowEnemy);
};

}  // namespace siege::battle
