/*
 * Changes the side of soldiers inside the detector's area; with no detector or no soldiers it
 * returns before the cast event, sound and effect.
 */
#include "battle_heroes/skills/CharmSkill.h"

#include <algorithm>

#include "battle/units/BaseSoldierPathFinding.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

void 魅惑技能::SkillExecute(const progression::SkillPropertyData& data) {
  RangeSkillDetector* detector = Detector(data.SkillId);
  if (!detector) return;
  // Buildings cannot be charmed: only the soldiers count.
  const AreaTargets& targets = HostileTargets(*detector);
  if (targets.soldiers.empty()) return;
  // Negative para1 counts as 0, and the list size caps it: para1 5 with 3 soldiers charms 3.
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0, data.para1)), targets.soldiers.size());
  for (std::size_t i = 0; i < count; ++i) targets.soldiers[i]->魅惑(buildBelong);
  RangeSkillExecuteEvent(data);
  effectPosition = detector->GetDetrctorPos();
  魅惑.Play(GetEngine().Time().Time());
  PlaySound("魅惑");
}

}  // namespace siege::battle_heroes
