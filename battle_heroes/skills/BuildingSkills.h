#pragma once

#include "battle/buildings/ParticleCue.h"
#include "battle_heroes/skills/BaseSkillExecute.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::battle_heroes {

// The skills dropped on one building. The drop rules (own or hostile
// building, 2001 not at its top level) are the caster's; each executor
// starts the effect on the stored building and raises the cast events.

// 1002: a shield of the building's soldier power x para1 for 3 s.
class 怜香惜玉技能 : public TargetSkillImpact {
 public:
  static constexpr float kShieldSeconds = 3;
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// 1003: para1 reinforcements of one soldier each.
class 救死扶伤技能 : public TargetSkillImpact {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// 2001: one level up, then para1 reinforcements.
class 兴国安邦技能 : public TargetSkillImpact {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// 3002: para1 strikes that can take the building for the caster.
class 无双一击技能 : public TargetSkillImpact {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// 2005: burning for 5 s, ten ticks of the soldier power x para1; it can
// leave the building neutral.
class 火攻技能 : public TargetSkillImpact {
 public:
  static constexpr float kBurnSeconds = 5;
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// 3004: damage-proof for para1 s; hostile soldiers marching on it turn back.
class 空城计技能 : public TargetSkillImpact {
 public:
  void SkillExecute(const progression::SkillPropertyData& data) override;
};

// 1004: drains para1 % of every own building and throws the sum at a
// hostile building; the bolt lands about 1.2 s after the cast.
class 残暴技能 : public TargetSkillImpact {
 public:
  static constexpr double kBoltDelay = 0.5;
  static constexpr double kBoltFlight = 0.7;
  static constexpr double kEffectSeconds = 1.5;
  static constexpr float kBoltHeight = 7;

  engine::GameObject* 残暴飞行 = nullptr;
  battle::ParticleCue 残暴爆炸;
  engine::Vec3 explosionPosition{};
  float totalPower = 0;

  void Awake() override;
  void SkillExecute(const progression::SkillPropertyData& data) override;

 private:
  engine::Routine Bolt(engine::Handle<battle::BuildBaseMgr> target, engine::Vec3 to, float power);
};

}  // namespace siege::battle_heroes
