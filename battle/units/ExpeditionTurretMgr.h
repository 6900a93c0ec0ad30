#pragma once

#include <functional>

#include "battle/data/BattleTypes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"

namespace siege::battle {

class BuildBaseMgr;
class SoldierPathFinding;
class TurretBullet;

// The firing of an arrow tower: every 0.1 s it looks for the nearest hostile
// marching unit within reach and, when it finds one, shoots an arrow and
// waits out the rest of its interval. The loop runs from arming on, before
// the battle's start and after its end alike.
class ExpeditionTurretMgr : public engine::Component {
 public:
  static constexpr float 攻击范围 = 17;    // world units per unit of the row's attackradius
  static constexpr float 箭飞行速度 = 50;  // arrow speed
  static constexpr const char* kBulletTemplate = "Map/TurretBullet";
  // Arrows in flight the battle keeps room for from its start.
  static constexpr std::size_t kReservedBullets = 64;
  // A tower above the table's levels would otherwise shoot with no interval at all.
  static constexpr float kMinInterval = 0.1f;
  // Told of every arrow shot (the tower's firing, the target); tests and
  // tools watch the firing through it.
  static inline std::function<void(const ExpeditionTurretMgr&, const SoldierPathFinding&)> onShoot;

  // What arming gives a tower of level L, soldier power P and tower bonus.
  struct Arming {
    float time;
    float damage;
    float radius;
  };
  static Arming Compute(int level, float soldierPower, float bonus, float attackradius);

  // Arms, or re-arms, the tower's firing from its current level, owner and
  // bonus, and resumes the loop at once. muzzle is the arrows' start
  // relative to the tower.
  static ExpeditionTurretMgr* InitTurret(BuildBaseMgr& tower, engine::Vec3 muzzle);

  float time = 3;
  BuildBelong m_type = BuildBelong::None;
  engine::Handle<BuildBaseMgr> m_Mgr;
  engine::Vec3 pos{};
  float damage = 1;
  float bulletSpeed = 1;
  engine::Routine onAttack;
  bool isFirst = true;
  float radius = 0;

  // The range ring: shown while a target is in reach, in the side's sprite.
  bool rangeShown = false;
  BuildBelong rangeIcon = BuildBelong::None;
  int shots = 0;
  TurretBullet* lastBullet = nullptr;

  void OnUpdateInfo(BuildBelong _ty, float cd, BuildBaseMgr* build, engine::Vec3 _pos, float hurtNum,
                    float bulletspeed, float _radius);
  void OpenTurretAttack();
  void CloseTurretAttack();

 private:
  engine::Routine OnAttack();
  void ShowRange(BuildBaseMgr* tower, bool value);
  void Shoot(SoldierPathFinding& unit);
};

}  // namespace siege::battle
