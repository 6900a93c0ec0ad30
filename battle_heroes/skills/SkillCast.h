#pragma once

#include <optional>

#include "battle/data/BattleTypes.h"
#include "engine/Vec3.h"

namespace siege::progression {
struct SkillPropertyData;
}

namespace siege::battle_heroes {

// Where a skill is cast: a building by its number, or a ground point. Tap
// skills need neither; an area skill given a building is aimed at it.
struct SkillTarget {
  std::optional<int> buildNo;
  std::optional<engine::Vec3> point;  // y is ignored

  static SkillTarget None() { return {}; }
  static SkillTarget Build(int no) { return {no, std::nullopt}; }
  static SkillTarget Ground(float x, float z) { return {std::nullopt, engine::Vec3{x, 0, z}}; }
};

// How a skill is cast, from the description table's skilltype.
enum class SkillCastKind { Tap, Area, Building };

// The one way a skill is cast, for the skill bar, the computer heroes and
// scripts alike: it picks the side's executor, stores the target building or
// moves the side's detector there (and switches it off after), and runs it.
// Cooldowns and a dead hero's lock are the caller's.
class SkillCast {
 public:
  // Height of an aimed detector above the ground.
  static constexpr float kAimHeight = 5;

  // True when the cast struck something, i.e. it raised
  // "OnConfirmExecuteSkill" (the caster's cooldown starts on it). False for
  // a skill without table row or executor, a target of the wrong kind or
  // side, and an area with nothing hostile in it; the reason is logged.
  // 9999 is always cast at level 1.
  static bool Cast(battle::BuildBelong side, int skillId, int level, const SkillTarget& target);
  static bool Cast(battle::BuildBelong side, const progression::SkillPropertyData& data,
                   const SkillTarget& target);

  // None when the description table has no such skill.
  static std::optional<SkillCastKind> KindOf(int skillId);
  // Whether skill ty of the caster's side may be dropped on a building of
  // the target's side (own-building skills, hostile-building skills).
  static bool IsCanExecute(int ty, battle::BuildBelong targetBuild, battle::BuildBelong startBuild);
};

}  // namespace siege::battle_heroes
