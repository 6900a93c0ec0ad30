/*
 * Translates the bar's aim into a SkillTarget and passes it to SkillCast.
 */
#include "battle_heroes/skills/SkillBarCast.h"

#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "battle_heroes/skills/SkillCast.h"
#include "battle_heroes/skills/SkillDetectorMgr.h"
#include "engine/Log.h"

namespace siege::battle_heroes {

// Every value other than 1 and 3, unknown ones included, counts as a building skill.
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
  if (executor == nullptr) {
    engine::Log::Error("No executor for skill " + std::to_string(data.SkillId));
    return false;
  }
  // The one cast path the skill AI and scripts use too; an area cast with no
  // point goes where the drag left the detector.
  SkillTarget target = SkillTarget::None();
  // A building cast without a building keeps the target None.
  if (kind == CastKind::Building && aim.build) target = SkillTarget::Build(aim.build->No());
  if (kind == CastKind::Area) {
    std::optional<engine::Vec3> at = aim.point;
    if (!at && SkillDetectorMgr::Instance)
      if (RangeSkillDetector* d = SkillDetectorMgr::Instance->GetDetector(executor->buildBelong, data.SkillId))
        at = d->GetDetrctorPos();
    // The height is dropped here; a ground target carries x and z.
    if (at) target = SkillTarget::Ground(at->x, at->z);
  }
  // The executor supplies its side and is not called directly; SkillCast's result is returned
  // unchanged.
  return SkillCast::Cast(executor->buildBelong, data, target);
}

}  // namespace siege::battle_heroes
