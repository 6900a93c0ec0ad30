#pragma once

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"

namespace siege::battle {

// The skill states a building reads. Skill effects set them; until they do,
// every state is neutral.
class SkillResultMgr : public engine::Component {
 public:
  // Growth is allowed.
  bool isCanRecover = true;
  // Factor on the growth interval (a curse slows growth).
  float curseRatio = 1;
  // A frozen building cannot dispatch.
  bool isFrozen = false;
  // Empty fort: hostile arrivals and skill damage do nothing.
  bool isEmptyCityState = false;
  bool isInvincible = false;
  float invincibleShield = 0;

  // Lowers hurt by what the invincibility shield absorbs.
  void SetInvincibleValue(float& hurt);

  // Effects the skill panel starts for the tap skills.
  void UltimateSkill(int num);
  void 悲歌(int num, float ratio, float time, BuildBelong bl);
  void 青龙偃月(int num, BuildBelong bl);
};

}  // namespace siege::battle
