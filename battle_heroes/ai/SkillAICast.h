#pragma once

#include <optional>

#include "engine/Vec3.h"
#include "progression/SkillPropertyData.h"

namespace siege::battle {
class BuildBaseMgr;
}

namespace siege::battle_heroes {

class BaseSkillExecute;
class RangeSkillDetector;

// What a computer hero's cast is aimed at: nothing (a tap skill), one
// building, or a point on the ground for the side's area detector.
struct SkillAITarget {
  battle::BuildBaseMgr* build = nullptr;
  std::optional<engine::Vec3> point;

  static SkillAITarget None() { return {}; }
  static SkillAITarget Building(battle::BuildBaseMgr* b) { return {b, std::nullopt}; }
  static SkillAITarget At(engine::Vec3 p) { return {nullptr, p}; }
};

// The skill AI's one "cast now": a building target goes into the executor
// (which must be a building-target executor), a point moves the detector
// there, then the executor casts. False when the cast cannot go ahead (a
// building skill without a building executor, a level-up skill on a building
// that cannot go up); nothing happens then.
bool CastSkillAI(BaseSkillExecute& executor, const progression::SkillPropertyData& data,
                 const SkillAITarget& target, RangeSkillDetector* detector);

}  // namespace siege::battle_heroes
