#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/IContactListener.h"
#include "engine/ListenerTable.h"
#include "engine/Transform3D.h"
#include "engine/Vec3.h"
#include "legacy/soldiers/SoldierTypes.h"
#include "progression/HeroLevel.h"

namespace siege::legacy {

class Soldier;

// Turns a soldier's state into its animator's parameters.
class SoldierAnimator {
 public:
  enum class Action { Idle = 0, Run = 1, Attack = 2, Skill = 3, Win = 4, Die = 5 };
  static int StatusId();
  static int AttackId();

  void InitSoldierAnimator(engine::Animator* animator) { animator_ = animator; }
  // False without an animator or when the parameter already holds the value.
  bool Set(int id, int value);
  void SetCurrentAction(Action a);
  Action CurrentAction() const { return currentAction_; }
  void Pause();
  void Resume();

 private:
  engine::Handle<engine::Animator> animator_;
  Action currentAction_ = Action::Idle;
};

// The body's height test: grounded while within 0.1 of the ground height.
struct GroundChecker {
  float groundY = 0;
  bool Grounded(float y) const { return y - groundY < 0.1f && groundY - y < 0.1f; }
};

// One fighting unit of the army field. It patrols, asks the registry for the
// nearest enemy, runs to it, strikes once a second and dies when its blood is
// used up. The frame step and the physics step both run in Update: the
// field is stepped at a fixed step, so the two are one.
class Soldier : public engine::Component, public engine::IContactListener {
 public:
  enum class SoldierState {
    Prepare = 0,
    Sending = 1,
    CombatFindTarget = 2,
    CombatRunTarget = 3,
    CombatAttackTarget = 4,
    CombatSkill = 5,
    Complete = 6,
    Die = 7,
    IceFreeze = 8,
  };
  static constexpr float RunTimeMax = 3;

  // Set by whoever builds the soldier.
  int Id = 0;
  int HeroId = 0;
  int HeadCount = 0;
  Unit TotalDamage;
  Unit Blood;
  Unit Attack;
  legacy::MilitaryStrength MilitaryStrength;
  Unit recordBlood;
  float AttackDistance = 1.5f;
  SoldierType m_SoldierType = SoldierType::SoldierTypeA;
  CountryType m_CountryType = CountryType::Human;
  float invincible = 1;
  // How a blow reaches its target: at once when empty, else through what
  // this sets up (an attack effect that hits on landing).
  std::function<void(Soldier& from, Soldier& target, const Unit& attack)> deliverBlow;

  engine::Handle<Soldier> Target;
  std::vector<engine::Handle<Soldier>> TargetTemp;
  SoldierState CurrentSoldierState = SoldierState::Prepare;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Leaves the reserve: blood and attack from the strength, state Sending.
  void SendSoldierCombat();
  // Through the wall line: onto the field and into the registry.
  void SetCombatParent();
  // Twice the strength, blood and attack.
  void SuperSoldier();
  virtual void AddTarget(Soldier* s);
  // One blow; `by` may be null. Nothing once the soldier is dead or gone.
  virtual void BeAssaulted(const Unit& attack, Soldier* by);
  // The look of a blow from the attack animation. The blow itself is the
  // blow tick's, so an animation never strikes a second time.
  virtual void CreatAttackAnimator(const std::string& effectName);
  // A knock-back: hurts as a blow with no attacker credited, then pushes the
  // soldier `back` away from `from` on the ground.
  virtual void Beatback(const engine::Vec3& from, const Unit& attack, float back, float vertical);
  // Frozen: no state change, no skill, the frozen look; Unfreeze puts the
  // look back and sends it on fighting.
  virtual void IceFreeze();
  virtual void Unfreeze();
  bool IsFrozen() const { return CurrentSoldierState == SoldierState::IceFreeze; }
  // Its look, set up on first use for its side at colour level 0 unless
  // whoever built the soldier set it up first.
  class SoldierSetMaterials& Looks();
  void GameComplete(bool humanWon);
  // Hero and boss skills; nothing on a plain soldier.
  virtual void MagicSkillStart(Magic) {}
  virtual void MagicSkillStart(int /*skillId*/) {}

  void SetSoldierState(SoldierState s);
  bool CantAttackOrSkill() const;
  void FindAnotherTarget();
  void AddDamageBeenMade(const Unit& damage) { TotalDamage += damage; }
  bool IsDead() const { return dead_; }
  bool Grounded() const { return checker_.Grounded(Position().y); }
  legacy::MilitaryStrength GetMilitaryStrength() const { return MilitaryStrength; }
  SoldierAnimator& Animator() { return animator_; }
  engine::BoxCollider* Collider() const { return collider_; }

  engine::Vec3 Position() const;
  void SetPosition(const engine::Vec3& p);
  void LookAt(const engine::Vec3& p);
  const engine::Vec3& Forward() const { return forward_; }
  static float GetDuration(float distance);

  void OnContactBegin(engine::Collider* other) override;
  void OnContactEnd(engine::Collider* other) override;

 protected:
  virtual void Demise();

 private:
  void FrameStep(float dt);
  void PhysicsStep(float dt);
  void Move();
  bool TargetGone() const { return !Target || Target->IsDead(); }

  engine::Transform3D* transform_ = nullptr;
  engine::BoxCollider* collider_ = nullptr;
  SoldierAnimator animator_;
  GroundChecker checker_;
  engine::Vec3 forward_{0, 0, 1};
  engine::Subscription gameOver_;
  float runSpeed_ = 10;
  float runTime_ = 0;
  int fidePointIndex_ = 0;
  float attackTime_ = 0;
  float attackCdTime_ = 1;
  float attackHeroTime_ = 0;
  bool contactTarget_ = false;
  bool dead_ = false;
};

}  // namespace siege::legacy
