#pragma once

#include "engine/Component.h"

namespace siege::battle {

// The battle-buff values a building reads. Buff effects fill them; until
// they do, every value is neutral.
class BuffResultMgr : public engine::Component {
 public:
  float shieldNum = 0;
  int extraSoldierNum = 0;
  float extraGrowthTime = 0;
  float hurtGrowthTime = 0;
  bool isHurtAddGrowth = false;
  int hurtAddGrowthStarts = 0;

  // A hit (re)starts the hurt-growth buff.
  virtual void StartHurtAddGrowth() { ++hurtAddGrowthStarts; }
  // Clears every value but the shield (after a capture).
  virtual void ResetState();
  // Applies the player's picked battle buffs again; nothing to apply here.
  virtual void ResettingBuff() {}
};

}  // namespace siege::battle
