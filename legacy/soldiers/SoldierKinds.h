#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/Vec3.h"
#include "legacy/soldiers/Soldier.h"
#include "legacy/soldiers/TimedSteps.h"

namespace siege::legacy {

class AttackEffect_SoldierTypeD;
class HeroBloodUI;

// Every enemy of `caster`'s side closer than radius to centre, walked Human,
// Deity, Demon (through copies: a victim's death changes the lists).
std::vector<Soldier*> AreaSearch(const Soldier& caster, const engine::Vec3& centre, float radius);

// A hero: its own blood bar on the HUD and a death sound.
class SoldierHero : public Soldier {
 public:
  float AttackDistanceHero = 1.5f;
  float AttackMinDistanceHero = 0;
  std::string DieSoundName = "HeroDie";
  progression::HeroLevel soldierLevel = progression::HeroLevel::One;

  void Start() override;
  // The bar shows the share of blood left.
  void Update() override;
  void OnDestroy() override;
  HeroBloodUI* BloodBar() const { return bar_.Get(); }

 protected:
  void Demise() override;
  engine::Handle<HeroBloodUI> bar_;
};

// A boss: its bar shows the share of blood left; it stays on the field,
// lying in Die, when it falls. Its death steps run once: the soldier's
// blow guard stops every later blow before it reaches them.
class SoldierBoss : public SoldierHero {
 public:
  std::string HeroName = "Boss";
  int deathRuns = 0;

  void Start() override;
  void CreatAttackAnimator(const std::string& effectName) override;

 protected:
  void Demise() override;
};

// The four special kinds share a skill clock: it grows in the listed states
// and, once it reaches SkillCD, the kind's skill fires in the first frame
// its condition holds.
class SoldierSuperKind : public Soldier {
 public:
  static constexpr float SkillCD = 5;
  static constexpr float SkillFactor = 3.0f;
  float currentSkillCDTime = 0;
  int skillCasts = 0;

  void Start() override;
  void Update() override;

 protected:
  // The clock's first value: a whole second in [lo, hi).
  virtual std::pair<int, int> ClockStart() const { return {0, 4}; }
  virtual bool ClockRuns() const { return CurrentSoldierState == SoldierState::CombatAttackTarget; }
  // False (clock kept) while its condition fails.
  virtual bool TrySkill() = 0;
  // The knock-back of warrior, cavalry and mage, then the end of the skill.
  void Knockback(const engine::Vec3& centre, float radius);
  void SkillEnd();
  TimedSteps steps_;
};

// Warrior: leaps onto its target and knocks back everyone near where it lands.
class SoldierSuperTypeA : public SoldierSuperKind {
 public:
  float moveSpeed = 2, moveSpeedFixed = 2, jumpTime = 1.5f, jumpTimer = 0;
  engine::Vec3 posStart{}, posEnd{};
  bool jumping = false;
  void Update() override;

 protected:
  std::pair<int, int> ClockStart() const override { return {3, 5}; }
  bool ClockRuns() const override {
    return CurrentSoldierState == SoldierState::CombatRunTarget ||
           CurrentSoldierState == SoldierState::CombatAttackTarget;
  }
  bool TrySkill() override;
  void SkillRange();
};

// Archer: a skill arrow that hurts everyone within 2 of where it lands.
class SoldierSuperTypeB : public SoldierSuperKind {
 public:
  static constexpr float ArrowSeconds = 0.5f;
  engine::Vec3 arrowAt{};
  // What the archer's skill animation calls when the arrow lands.
  void SkillRange();

 protected:
  bool TrySkill() override;
};

// Cavalry: a sweep once its target is closer than 2.
class SoldierSuperTypeC : public SoldierSuperKind {
 public:
  // What the cavalry's skill animation calls.
  void RotateBack();

 protected:
  bool TrySkill() override;
};

// Mage: a blast of radius 3 on its target a second after casting.
class SoldierSuperTypeD : public SoldierSuperKind {
 public:
  engine::Vec3 bombAt{};
  engine::Handle<AttackEffect_SoldierTypeD> aestd;

 protected:
  bool TrySkill() override;
  void AttackRangeHurt();
};

}  // namespace siege::legacy
