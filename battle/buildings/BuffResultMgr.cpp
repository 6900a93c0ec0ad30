#include "battle/buildings/BuffResultMgr.h"

namespace siege::battle {

void BuffResultMgr::ResetState() {
  extraSoldierNum = 0;
  extraGrowthTime = 0;
  hurtGrowthTime = 0;
  isHurtAddGrowth = false;
}

}  // namespace siege::battle
