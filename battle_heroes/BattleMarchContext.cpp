#include "battle_heroes/BattleMarchContext.h"

#include "battle_heroes/skills/SkillHitFlyEffect.h"

namespace siege::battle_heroes {

void BattleMarchContext::AddBeHitFlyObj(battle::ISoldierPathFinding& unit) {
  SkillHitFlyEffect::Instance().AddBeHitFlyObj(unit);
}

}  // namespace siege::battle_heroes
