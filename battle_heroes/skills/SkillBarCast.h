#pragma once

#include <optional>

#include "engine/Vec3.h"
#include "progression/SkillData.h"
#include "progression/SkillPropertyData.h"

namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

class BaseSkillExecute;

// How a skill is cast, from the "skilltype" cell of its description row.
enum class CastKind { Auto, Area, Building };
CastKind CastKindOf(const progression::SkillData& skill);

// Where a cast lands: the building of a building skill, the ground point of
// an area skill (nothing for a tap).
struct SkillAim {
  battle::BuildBaseMgr* build = nullptr;
  std::optional<engine::Vec3> point;
};

// The one place where the skill bar hands a cast on: through SkillCast, the
// path the skill AI and scripts use. True when the cast struck something (its
// confirmation starts the cooldown); false, logged, for no executor or a
// target of the wrong kind.
class SkillBarCast {
 public:
  static bool Cast(BaseSkillExecute* executor, CastKind kind, const progression::SkillPropertyData& data,
                   const SkillAim& aim);
};

}  // namespace siege::battle_heroes
