#include "battle/buildings/SkillResultMgr.h"

#include <algorithm>

namespace siege::battle {

void SkillResultMgr::SetInvincibleValue(float& hurt) {
  if (!isInvincible) return;
  float absorbed = std::min(hurt, invincibleShield);
  invincibleShield -= absorbed;
  hurt -= absorbed;
}

}  // namespace siege::battle
