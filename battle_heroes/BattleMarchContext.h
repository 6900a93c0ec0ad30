#pragma once

#include "battle/units/IMarchContext.h"
#include "engine/Component.h"

namespace siege::battle_heroes {

// The marching units' view of the heroes' side of the battle. Skills throw
// the soldiers they kill; the rest keeps the battle's defaults until the
// skill bar, the buffs and the tutorial answer here.
class BattleMarchContext : public engine::Component, public battle::IMarchContext {
 public:
  void AddBeHitFlyObj(battle::ISoldierPathFinding& unit) override;
};

}  // namespace siege::battle_heroes
