#pragma once

#include <vector>

#include "progression/HeroLevel.h"
#include "progression/HeroPropertyData.h"

namespace siege::progression {

// One enemy hero of a level record, as the battle passes it.
struct EnemyHeroRef {
  int HeroId = 0;
  int Side = 1;  // the BuildBelong value of the computer side it fights for
  HeroLevel Level;
};

// The three sums of a side's hero stats that strengthen its buildings.
class HeroPropertyManager {
 public:
  // The campaign line-up with stored levels and star bonuses (arena battles too).
  static HeroPropertyData GetPlayerExtra();
  // The record's enemy heroes of side buildBelong, at their record levels, no star bonus.
  static HeroPropertyData GetEnemyExtra(int buildBelong, const std::vector<EnemyHeroRef>& enemyHeros);
};

}  // namespace siege::progression
