#pragma once

#include "battle/data/BattleTypes.h"

namespace siege::battle {

class ISoldierPathFinding;

// What a marching unit asks of the battle around it every frame: the pause,
// the buff and skill bonuses of its side, the tutorial's skill moment and
// the knock-back of soldiers killed by a skill. The defaults are a battle
// without any of them; the scene hands in its own.
class IMarchContext {
 public:
  virtual ~IMarchContext() = default;

  // The pause popup is open.
  virtual bool IsPauseGame() const { return false; }
  // Battle buffs; 0 for every side but the player's.
  virtual float OnGetExtraMoveSpeed(BuildBelong) const { return 0; }
  virtual float OnGetExtraAttack(BuildBelong) const { return 0; }
  // Skills: added move speed and the slow factor (1 when no slow runs).
  virtual float OnSkillAddMoveSpeedValue(BuildBelong) const { return 0; }
  virtual float OnGetBeautiesSkillValue(BuildBelong) const { return 1; }
  // The third tutorial fight waits for a unit to reach its skill moment:
  // the fight and its flag still hold and the tutorial's soldier walk is over.
  // By default the live tutorial answers (none: never).
  virtual bool IsSkillMomentPending() const;
  // Shows tutorial hint 14 and the skill panel (the live tutorial does).
  virtual void OnSkillMoment();
  // A soldier killed by a skill hit is flung with the others of its frame.
  virtual void AddBeHitFlyObj(ISoldierPathFinding&) {}

  // The context of a battle without any of the above.
  static IMarchContext& Default();
};

}  // namespace siege::battle
