/*
 * Flies one arrow at a moving soldier. OnSetType must come before Start, which picks the side's
 * sprite and measures the launch distance from position, so position must be set by then too.
 * Update steers and steps the arrow, Hit deals the damage, and ResetState gives the object back.
 * The flag done_ makes that end happen once.
 */
#include "battle/units/TurretBullet.h"

#include <algorithm>
#include <cmath>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/SoldierPathFinding.h"
#include "engine/Engine.h"

namespace siege::battle {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

const char* TurretBullet::GetIcon(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return "P_B";
    case BuildBelong::Enemy:
      return "E_B";
    case BuildBelong::YellowEnemy:
      return "Y_B";
    default:
      return "N_B";
  }
}

void TurretBullet::OnSetType(BuildBelong _ty, SoldierPathFinding& _soldier, float hurt, float _speed) {
  m_soldier = &_soldier;
  m_type = _ty;
  soliderBelong = _soldier.m_BelongType;
  hurtNum = hurt;
  speed = _speed;
  teamid = _soldier.TeamId;
  // Starting from the soldier's own place keeps the first Update from taking it for a jump.
  oldPos = _soldier.pos();
}

void TurretBullet::ResetForReuse() {
  speed = 25;
  m_type = soliderBelong = BuildBelong::None;
  min_distance = 2;
  distanceToTarget = 0;
  move_flag = true;
  m_soldier.Reset();
  hurtNum = 1;
  icon = nullptr;
  teamid.clear();
  oldPos = {};
  position = {};
  forward = {0, 0, 1};
  pitch = roll = 0;
  // Left true, done_ would make Update return at once and the reused arrow would hang still.
  hitNext_ = done_ = false;
}

void TurretBullet::LookAt(engine::Vec3 point) {
  engine::Vec3 d = (point - position).Normalized();
  if (d.LengthSquared() > 0) forward = d;
}

void TurretBullet::Start() {
  if (auto* target = m_soldier.Get()) distanceToTarget = engine::Distance(position, target->pos());
  icon = GetIcon(m_type);
}

void TurretBullet::Update() {
  if (done_) return;
  auto* target = m_soldier.Get();
  if (!target) {
    ResetState();
    return;
  }
  if (hitNext_) {
    Hit();
    return;
  }
  const engine::Vec3 p = target->pos();
  // After a jump the arrow still hurts its unit; with a changed team id Hit skips the damage.
  if (engine::Distance(p, oldPos) > 2 || target->TeamId != teamid) {
    Hit();
    return;
  }
  oldPos = p;
  LookAt(p);
  const float d = engine::Distance(position, p);
  const float k = distanceToTarget > 0 ? std::min(1.f, d / distanceToTarget) : 0.f;
  // With a launch distance of 20, the pitch is -42 at 20 (capped from -45), -22.5 at 10, and nears
  // 0 at the end.
  pitch = std::clamp(-45.f * k, -42.f, 42.f);
  roll = 90;
  // A negative pitch about the arrow's own x axis lifts its nose.
  const engine::Vec3 right{forward.z, 0, -forward.x};
  const engine::Vec3 up = engine::Cross(forward, right.Normalized());
  const float a = pitch * kDegToRad;
  const engine::Vec3 nose = (forward * std::cos(a) - up * std::sin(a)).Normalized();
  if (d < min_distance) move_flag = false;
  // The step is capped at d, so the arrow cannot fly past its target.
  position += nose * std::min(speed * GetEngine().Time().DeltaTime(), d);
  // LookAt aims afresh in the next Update, so the lift does not add up.
  forward = nose;
  if (!move_flag) hitNext_ = true;
}

void TurretBullet::Hit() {
  if (done_) return;
  if (auto* target = m_soldier.Get()) {
    position = target->pos();
    if (target->TeamId == teamid) {
      // What a dead body could not take goes on, but never more than the arrow carries.
      const float before = std::max(0.f, target->power);
      target->OnApplyDamage(hurtNum, true);
      // An arrow of 3 on a soldier with power 1 passes 2 on.
      if (hurtNum > before) {
        if (auto* registry = ExpeditionBuildMgr::Instance)
          if (auto* other =
                  dynamic_cast<SoldierPathFinding*>(registry->GetAttackSoldier(soliderBelong, teamid)))
            other->OnApplyDamage(hurtNum - before, true);
      }
    }
  }
  ResetState();
}

void TurretBullet::ResetState() {
  if (done_) return;
  done_ = true;
  move_flag = false;
  engine::GameObject* object = GetGameObject();
  engine::Destroy(this);
  if (BattleObjectPool::Instance)
    BattleObjectPool::Instance->Release(ExpeditionTurretMgr::kBulletTemplate, object, this);
  else
    object->SetActive(false);
}

}  // namespace siege::battle
