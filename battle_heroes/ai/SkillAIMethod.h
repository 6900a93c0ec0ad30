#pragma once

#include <functional>
#include <map>
#include <optional>

#include "battle/data/BattleTypes.h"
#include "engine/Vec3.h"

namespace siege::battle {
class BuildBaseMgr;
class ISoldierPathFinding;
}  // namespace siege::battle

namespace siege::battle_heroes {

// The targeting modes (1 to 20) of the computer heroes' skills, shared by
// every caster of a battle. "Us" is the caster's side; "the other side" is
// the other computer side. Every search reads the live battle registry and
// finds nothing without one.
class SkillAIMethod {
 public:
  using BuildBelong = battle::BuildBelong;
  // Where an area mode aims: a marching unit's or a building's position.
  using RangeMethod = std::function<std::optional<engine::Vec3>(BuildBelong)>;
  using BuildMethod = std::function<battle::BuildBaseMgr*(BuildBelong)>;

  SkillAIMethod();

  // The area modes 1 to 8, 14, 15 and the building modes 10 to 13, 17 to 20;
  // 9 and 16 have no target and are in neither.
  std::map<int, RangeMethod> dict_RangeMethod;
  std::map<int, BuildMethod> dict_BuildMethod;

  // The aim of an area mode for a caster of side; none when its search finds
  // nothing. A mode that is not an area mode is logged and finds nothing.
  std::optional<engine::Vec3> GetTransform(int mode, BuildBelong side) const;
  // The same for the building modes.
  battle::BuildBaseMgr* GetBuildBaseMgr(int mode, BuildBelong side) const;

  // One marching unit of attackerBelong's side, or null. With needAttack:
  // from the teams on an attack order whose target is selfBelong's now (with
  // checkWeakest the team whose target is weakest, else a random one).
  // Without: from every team of attackerBelong, which must be hostile to
  // selfBelong. Then a random unit of the team.
  static battle::ISoldierPathFinding* GetSoldier(BuildBelong attackerBelong, BuildBelong selfBelong,
                                                 bool needAttack, bool checkWeakest);
  // The other computer side: YellowEnemy for Enemy, else Enemy.
  static BuildBelong GetAnotherEnemyBuildBelong(BuildBelong side);
  // The building a marching unit is sent to, or null.
  static battle::BuildBaseMgr* TargetOf(const battle::ISoldierPathFinding* unit);

  // Draws of the engine's seeded random service: [min, max] and [0, n).
  static float RandomRange(float min, float max);
  static int RandomIndex(int n);
};

}  // namespace siege::battle_heroes
