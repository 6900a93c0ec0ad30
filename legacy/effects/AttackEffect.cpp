/*
 * Carries a soldier's blow from launch to hit and times the visuals that go with fighting. Launch
 * creates the effect, places it at the attacker and calls Apply, which stores the two soldiers and
 * the attack before handing over to the type's InitAttackEffect. A melee effect hits right there,
 * while a thrown one flies first and hits from DestroyThis. The cavalry, mage and body objects
 * deal no damage here; they switch flags by age and then destroy their object.
 */
#include "legacy/effects/AttackEffect.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform3D.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/soldiers/Soldier.h"

namespace siege::legacy {

using engine::Vec3;

// Both hooks are shared by all effects and may be empty, so they are tested before a call; calling
// an empty std::function throws.
std::function<void(std::string_view)> AttackEffect::PlaySound;
std::function<void(const Soldier&)> AttackEffectLongDistance::onHeroKill;

namespace {

// The shot's flight speed and arc height, in world units per world scale.
constexpr float kThrowSpeed = 7;

float Dt(engine::Component& c) { return static_cast<float>(c.GetEngine().Time().DeltaTime()); }

}  // namespace

Vec3 AttackEffect::AttackPoint(const Soldier& s) { return s.Position() + Vec3{0, 0.5f * CombatModels::WorldScale, 0}; }

Vec3 AttackEffect::AttackFrom(const Soldier& s) {
  return s.Position() + Vec3{0, 0.8f * CombatModels::WorldScale, 0} + s.Forward() * (0.4f * CombatModels::WorldScale);
}

void AttackEffect::Apply(Soldier* from, Soldier* target, const Unit& attack) {
  SoldierFrom = from;
  SoldierTarget = target;
  UnitAttack = attack;
  InitAttackEffect(from, target, attack);
}

void AttackEffect::Launch(Soldier& from, Soldier& target, const Unit& attack) {
  const bool thrown =
      from.m_SoldierType == SoldierType::SoldierTypeB || from.m_SoldierType == SoldierType::SoldierTypeD;
  engine::GameObject* o = from.GetEngine().CreateObject(thrown ? "AttackEffectLongDistance" : "AttackEffectNormalAttack");
  AttackEffect* effect = thrown ? static_cast<AttackEffect*>(o->AddComponent<AttackEffectLongDistance>())
                                : o->AddComponent<AttackEffectNormalAttack>();
  // The start point has to be set before Apply, because a thrown shot measures its flight from
  // position_.
  effect->position_ = AttackFrom(from);
  effect->Apply(&from, &target, attack);
}

void AttackEffectNormalAttack::InitAttackEffect(Soldier* from, Soldier* target, const Unit& attack) {
  if (!target) return;
  position_ = AttackPoint(*target);
  if (PlaySound) PlaySound("Hit");
  target->BeAssaulted(attack, from);
}

void AttackEffectNormalAttack::Update() {
  age_ += Dt(*this);
  if (age_ >= ShowSeconds) GetEngine().Destroy(GetGameObject());
}

// The end point is fixed here, so a shot does not follow a moving target, yet it still hits that
// target on landing. With a WorldScale of 1, a distance of 3.5 takes 3.5 / 7 = 0.5 s.
void AttackEffectLongDistance::InitAttackEffect(Soldier*, Soldier* target, const Unit&) {
  if (!target) return;
  const Vec3 aim = AttackPoint(*target);
  jumpTime = engine::Distance(position_, aim) / (kThrowSpeed * CombatModels::WorldScale);
  posStart = position_;
  posEnd = aim + Vec3{0, 0.5f * CombatModels::WorldScale, 0};
  started_ = true;
}

// A straight line plus a height that is zero at both ends and highest halfway: with a jumpTime of
// 1 and a WorldScale of 1 the peak is (0.5 - 0.25) * 7 = 1.75.
void AttackEffectLongDistance::Jump(float dt) {
  jumpTimer += dt * moveSpeed / moveSpeedFixed;
  const float t = jumpTime > 0 ? std::clamp(jumpTimer / jumpTime, 0.f, 1.f) : 1.f;
  position_ = posStart + (posEnd - posStart) * t +
              Vec3{0, (jumpTimer - jumpTimer * t) * kThrowSpeed * CombatModels::WorldScale, 0};
  if (jumpTimer >= jumpTime) jumpTimer = 0;
}

void AttackEffectLongDistance::Update() {
  if (!started_ || landed_) return;
  const float dt = Dt(*this);
  Jump(dt);
  // Landing is judged by this separate count, since Jump sets jumpTimer back to 0 at the end of
  // the arc.
  flown_ += dt;
  if (flown_ >= jumpTime) DestroyThis();
}

void AttackEffectLongDistance::DestroyThis() {
  if (landed_) return;
  // Set before the hit, so a call that comes back here while the blow is dealt cannot land it
  // twice.
  landed_ = true;
  Soldier* target = SoldierTarget.Get();
  if (target && !target->IsDead()) {
    position_ = posEnd;
    target->BeAssaulted(UnitAttack, SoldierFrom.Get());
    // Looked up again after the hit, which may have removed the attacker. The target was alive
    // before, so blood at or below zero now means this shot killed it.
    Soldier* from = SoldierFrom.Get();
    if (from && from->m_SoldierType == SoldierType::Hero && target->Blood <= Unit::zero && onHeroKill)
      onHeroKill(*from);
  }
  GetEngine().Destroy(GetGameObject());
}

void AttackEffect_SoldierTypeC::Update() {
  age_ += Dt(*this);
  if (age_ >= ShowAfter) GameObjectEffect = true;
  if (age_ >= LifeSeconds) GetEngine().Destroy(GetGameObject());
}

// Positions are copied, so the blast no longer needs either soldier. The bomb follows after half
// the flight time: a distance of 7 gives 0.5 s.
void AttackEffect_SoldierTypeD::Init(Soldier* from, Soldier* target) {
  if (!from || !target) return;
  pathFrom = AttackEffect::AttackFrom(*from);
  pathTo = AttackEffect::AttackPoint(*target);
  bombAt = target->Position();
  GameObjectPath = true;
  steps_.After(engine::Distance(pathFrom, pathTo) / kThrowSpeed * 0.5f, [this] { Bomb(); });
}

void AttackEffect_SoldierTypeD::Bomb() {
  GameObjectBomb = true;
  DestroryPath();
  steps_.After(BombSeconds, [this] { GetEngine().Destroy(GetGameObject()); });
}

void AttackEffect_SoldierTypeD::Update() {
  const float dt = Dt(*this);
  // Aged before the tick, so the frame that sets off the bomb does not count toward its age.
  if (GameObjectBomb) bombAge_ += dt;
  steps_.Tick(dt);
}

// Start measures from position, so it must not run before the fields are filled in here.
DeadObject* DeadObject::Place(engine::Engine& engine, const Soldier& fallen) {
  CombatModels* models = CombatModels::Instance();
  engine::GameObject* parent = models ? models->TransformSoldierParent : nullptr;
  auto* body = engine.CreateObject("DeadObject", parent)->AddComponent<DeadObject>();
  body->position = fallen.Position();
  body->side = fallen.m_CountryType;
  return body;
}

void DeadObject::Start() {
  Vec3 parentAt{};
  if (CombatModels* models = CombatModels::Instance(); models && models->TransformSoldierParent)
    if (auto* t = models->TransformSoldierParent->GetComponent<engine::Transform3D>()) parentAt = t->position;
  if (engine::Distance(position, parentAt) > FarDistance) GetEngine().Destroy(GetGameObject());
}

void DeadObject::Update() {
  // Start may already have asked for this body's destruction.
  if (GetGameObject()->IsDestroying()) return;
  age_ += Dt(*this);
  if (age_ >= LingerSeconds) GetEngine().Destroy(GetGameObject());
}

}  // namespace siege::legacy
