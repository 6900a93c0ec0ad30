#include "battle_heroes/ai/SkillAICast.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"

namespace siege::battle_heroes {

bool CastSkillAI(BaseSkillExecute& executor, const progression::SkillPropertyData& data,
                 const SkillAITarget& target, RangeSkillDetector* detector) {
  if (target.build) {
    auto* impact = dynamic_cast<TargetSkillImpact*>(&executor);
    if (!impact) return false;
    // The level-up skill has nothing to raise on a building at its top or
    // already upgrading, as with the player's drop.
    if (data.ElementId == progression::SkillType::兴国安邦 &&
        (target.build->isMaxLevel() || target.build->isUpGrade))
      return false;
    impact->SetBuild(target.build);
  } else if (target.point && detector) {
    detector->SetDetrctorPos(target.point->x, target.point->y, target.point->z);
  }
  executor.SkillExecute(data);
  return true;
}

}  // namespace siege::battle_heroes
