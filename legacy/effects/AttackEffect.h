#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec3.h"
#include "legacy/combat/Unit.h"
#include "legacy/soldiers/SoldierTypes.h"
#include "legacy/soldiers/TimedSteps.h"

namespace siege::engine {
class Engine;
}

namespace siege::legacy {

class Soldier;

// The visible blow of a soldier: it carries attacker, target and attack and
// delivers the hit, at once (melee) or when a thrown shot lands.
class AttackEffect : public engine::Component {
 public:
  engine::Handle<Soldier> SoldierFrom;
  engine::Handle<Soldier> SoldierTarget;
  Unit UnitAttack;

  void Apply(Soldier* from, Soldier* target, const Unit& attack);
  virtual void InitAttackEffect(Soldier* from, Soldier* target, const Unit& attack) = 0;

  // A soldier's blow as an effect: archers and mages throw a shot, the
  // others strike at once. Meant for Soldier::deliverBlow.
  static void Launch(Soldier& from, Soldier& target, const Unit& attack);
  // Where blows land on a soldier and leave from it.
  static engine::Vec3 AttackPoint(const Soldier& s);
  static engine::Vec3 AttackFrom(const Soldier& s);
  engine::Vec3 Position() const { return position_; }

  // The sound of a hit (set by the scene; empty headless).
  static std::function<void(std::string_view)> PlaySound;

 protected:
  engine::Vec3 position_{};
};

// A melee hit: the blow lands at once; the spark stays a moment for the eye.
class AttackEffectNormalAttack : public AttackEffect {
 public:
  static constexpr float ShowSeconds = 0.25f;
  void InitAttackEffect(Soldier* from, Soldier* target, const Unit& attack) override;
  void Update() override;
  float Age() const { return age_; }

 private:
  float age_ = 0;
};

// A short-range hit: the same as melee.
class AttackEffectNormalAttackRange : public AttackEffectNormalAttack {};

// A thrown shot on a jump arc; it hits when it lands, once.
class AttackEffectLongDistance : public AttackEffect {
 public:
  std::string BombEffectName;
  engine::Vec3 posStart{}, posEnd{};
  float moveSpeed = 2;
  float moveSpeedFixed = 2;
  float jumpTime = 1.5f;
  float jumpTimer = 0;

  void InitAttackEffect(Soldier* from, Soldier* target, const Unit& attack) override;
  void Update() override;
  // The landing: the hit (when the target still lives), then the effect goes.
  void DestroyThis();
  bool Landed() const { return landed_; }
  // A hero's kill shows "1" above the hero; set by the HUD.
  static std::function<void(const Soldier& hero)> onHeroKill;

 private:
  void Jump(float dt);
  float flown_ = 0;
  bool started_ = false;
  bool landed_ = false;
};

// The cavalry's sweep, a child of the rider: its look shows 0.1 s after it
// starts and goes with the skill, a second later.
class AttackEffect_SoldierTypeC : public engine::Component {
 public:
  static constexpr float ShowAfter = 0.1f;
  static constexpr float LifeSeconds = 1;
  engine::Handle<Soldier> rider;
  bool GameObjectEffect = false;  // the sweep's look is shown
  void Update() override;

 private:
  float age_ = 0;
};

// The mage's blast: a path from the mage to its target, then the bomb where
// the target stood, which stays 3 s.
class AttackEffect_SoldierTypeD : public engine::Component {
 public:
  static constexpr float BombSeconds = 3;
  engine::Vec3 pathFrom{}, pathTo{}, bombAt{};
  bool GameObjectPath = false, GameObjectBomb = false;

  void Init(Soldier* from, Soldier* target);
  void Bomb();
  void DestroryPath() { GameObjectPath = false; }
  void Update() override;
  float BombAge() const { return bombAge_; }

 private:
  TimedSteps steps_;
  float bombAge_ = 0;
};

// A fallen soldier's body: it lingers 3 s on the field and goes at once when
// it fell more than 8 from the field's soldier parent.
class DeadObject : public engine::Component {
 public:
  static constexpr float LingerSeconds = 3;
  static constexpr float FarDistance = 8;
  engine::Vec3 position{};
  CountryType side = CountryType::Human;
  // A body where the soldier fell (no soldier parent: at the world origin).
  static DeadObject* Place(engine::Engine& engine, const Soldier& fallen);
  void Start() override;
  void Update() override;
  float Age() const { return age_; }

 private:
  float age_ = 0;
};

}  // namespace siege::legacy
