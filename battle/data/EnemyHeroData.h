#pragma once

#include "battle/data/BattleTypes.h"
#include "progression/HeroLevel.h"

namespace siege::battle {

// A hero of a computer side placed at the start of a battle.
struct EnemyHeroData {
  EnemyHeroData() = default;
  EnemyHeroData(int id, int grade, int level, battle::BuildBelong side)
      : BuildBelong(side), HeroId(id), HeroLevel(progression::HeroLevel::Create(grade, level)) {}

  battle::BuildBelong BuildBelong = battle::BuildBelong::Enemy;
  int HeroId = 0;
  progression::HeroLevel HeroLevel{};
};

}  // namespace siege::battle
