#include "battle_heroes/skills/SkillBarCast.h"

#include <string>

#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

CastKind CastKindOf(const progression::SkillData& skill) {
  switch (skill.SkillExecuteType) {
    case 1:
      return CastKind::Auto;
    case 3:
      return CastKind::Area;
    default:
      return CastKind::Building;
  }
}

bool SkillBarCast::Cast(BaseSkillExecute* executor, CastKind kind, const progression::SkillPropertyData& data,
                        const SkillAim& aim) {
  const std::string skill = std::to_string(data.SkillId);
  if (executor == nullptr) {
    engine::Log::Error("No executor for skill " + skill);
    return false;
  }
  switch (kind) {
    case CastKind::Auto:
      if (dynamic_cast<AutoSkillExecute*>(executor) == nullptr) {
        engine::Log::Error("The executor is not a tap executor for skill " + skill);
        return false;
      }
      break;
    case CastKind::Building: {
      auto* target = dynamic_cast<TargetSkillImpact*>(executor);
      if (target == nullptr) {
        engine::Log::Error("The executor is not a building executor for skill " + skill);
        return false;
      }
      target->SetBuild(aim.build);
      break;
    }
    case CastKind::Area:
      if (aim.point) {
        RangeSkillDetector* detector =
            SkillDetectorMgr::Instance ? SkillDetectorMgr::Instance->GetDetector(executor->buildBelong, data.SkillId)
                                       : nullptr;
        if (detector) detector->SetDetrctorPos(aim.point->x, aim.point->y, aim.point->z);
      }
      break;
  }
  executor->SkillExecute(data);
  return true;
}

}  // namespace siege::battle_heroes
