/*
 * Sums the hero stats of one side into the extras for its buildings, taking the player's heroes
 * from the open campaign slots and the enemy's from the list passed in. A missing stat row throws,
 * and a side without heroes gets zeros.
 */
#include "progression/HeroPropertyManager.h"

#include "core/ConfigError.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"

namespace siege::progression {

namespace {

Hero::HeroPropertyData Stats(int heroId, HeroLevel level, bool player) {
  auto stats = HeroConfig::GetHeroPropertyData(heroId, level, player);
  if (!stats)
    throw core::ConfigError("武将升级.csv: no stat row for hero " + std::to_string(heroId) + " at level " +
                            std::to_string(level.Level));
  return *stats;
}

void Add(HeroPropertyData& extra, const Hero::HeroPropertyData& stats) {
  // Casting before the division keeps fractions: para1 = 10, para2 = 300 and para3 = 150 add 40 to
  // Attack, 0.5 to Value1 and 0.25 to Value2.
  extra.Attack += static_cast<float>(stats.para1) * 4;
  extra.Value2 += static_cast<float>(stats.para3) / 600;
  extra.Value1 += static_cast<float>(stats.para2) / 600;
}

}  // namespace

HeroPropertyData HeroPropertyManager::GetPlayerExtra() {
  HeroPropertyData extra;
  for (int heroId : HeroManager::GetUpHeros()) {
    HeroLevel level;
    HeroLevel next;
    // A hero without a stored level counts as One.
    HeroManager::GetLevel(heroId, level, next);
    Add(extra, Stats(heroId, level, true));
  }
  return extra;
}

HeroPropertyData HeroPropertyManager::GetEnemyExtra(int buildBelong,
                                                    const std::vector<EnemyHeroRef>& enemyHeros) {
  HeroPropertyData extra;
  for (const EnemyHeroRef& hero : enemyHeros)
    if (hero.Side == buildBelong) Add(extra, Stats(hero.HeroId, hero.Level, false));
  return extra;
}

}  // namespace siege::progression
