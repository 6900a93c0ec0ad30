/*
 * Health sum and removal by id over a building's list of garrisoned heroes; an empty list totals
 * 0, and erasing keeps the others in order.
 */
#include "battle/BuildHeroMgr.h"

#include <algorithm>

namespace siege::battle {

float BuildHeroMgr::TotalCurrentHp() const {
  float total = 0;
  for (const auto& h : heros) total += h.currentHp;
  return total;
}

bool BuildHeroMgr::ClearHeroFromBuildByHeroID(int heroId) {
  auto it = std::find_if(heros.begin(), heros.end(), [&](const auto& h) { return h.HeroId == heroId; });
  if (it == heros.end()) return false;
  heros.erase(it);
  return true;
}

}  // namespace siege::battle
