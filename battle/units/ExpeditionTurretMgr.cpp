/*
 * Arms a tower and runs its firing loop. InitTurret works out interval, damage and reach, stores
 * them through OnUpdateInfo and starts or resumes the one coroutine, which looks for a unit, shows
 * the range and shoots. The loop reads the stored fields afresh on each pass, so re-arming changes
 * them without building a new loop. Arrows and their components come from the battle's object
 * pool.
 */
#include "battle/units/ExpeditionTurretMgr.h"

#include <algorithm>
#include <memory>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/SoldierPathFinding.h"
#include "battle/units/TurretBullet.h"
#include "engine/Engine.h"

namespace siege::battle {

ExpeditionTurretMgr::Arming ExpeditionTurretMgr::Compute(int level, float soldierPower, float bonus,
                                                         float attackradius) {
  const float l = static_cast<float>(level);
  // Level 3 with soldier power 10, bonus 0.2 and attackradius 2 gives an interval of 0.55 s,
  // damage 10 * (0.2 + 0.5 + 0.1) = 8 and a reach of 34. At level 7 the interval would be -0.05,
  // so kMinInterval takes over.
  return {std::max(kMinInterval, 1 - 0.15f * l), soldierPower * (bonus + 0.5f + 0.05f * (l - 1)),
          attackradius * 攻击范围};
}

ExpeditionTurretMgr* ExpeditionTurretMgr::InitTurret(BuildBaseMgr& tower, engine::Vec3 muzzle) {
  auto* mgr = tower.GetComponent<ExpeditionTurretMgr>();
  if (!mgr) mgr = tower.GetGameObject()->AddComponent<ExpeditionTurretMgr>();
  // Rows and bonus are read for the level and owner the tower has now: a
  // capture re-arms before the building has refreshed its own copies.
  const int level = tower.OnGetBuildLevel();
  // The tower's own row and bonus serve as the fallback when there is no registry; a level without
  // a row in the table also keeps the old row.
  const ExpeditionBuildData* row = tower.m_SectionBuild_Data;
  float bonus = tower.buildPropertyData.Value1;
  if (auto* registry = ExpeditionBuildMgr::Instance) {
    const IBuildingStats& stats = registry->Stats();
    if (const auto* fresh = stats.GetBuild(tower.m_Kind, level)) row = fresh;
    bonus = stats.BuildExtra(tower.m_Type, tower.m_cfg_section, tower.m_Kind);
  }
  const Arming a = Compute(level, tower.soldierPower(), bonus, row ? row->attackradius : 0.f);
  mgr->OnUpdateInfo(tower.m_Type, a.time, &tower, tower.Position() + muzzle, a.damage, 箭飞行速度, a.radius);
  mgr->rangeIcon = tower.m_Type;
  mgr->OpenTurretAttack();
  return mgr;
}

void ExpeditionTurretMgr::OnUpdateInfo(BuildBelong _ty, float cd, BuildBaseMgr* build, engine::Vec3 _pos,
                                       float hurtNum, float bulletspeed, float _radius) {
  m_type = _ty;
  time = cd;
  m_Mgr = build;
  pos = _pos;
  damage = hurtNum;
  bulletSpeed = bulletspeed;
  radius = _radius;
}

void ExpeditionTurretMgr::OpenTurretAttack() {
  // The coroutine is created once. Later calls stop and restart the same handle, which drops
  // whatever was left of its current wait.
  if (isFirst) {
    isFirst = false;
    onAttack = StartRoutine(OnAttack());
    return;
  }
  StopRoutine(onAttack);
  StartRoutine(onAttack);
}

void ExpeditionTurretMgr::CloseTurretAttack() {
  // Before the first arming there is no routine to stop.
  if (onAttack.IsValid()) StopRoutine(onAttack);
}

engine::Routine ExpeditionTurretMgr::OnAttack() {
  while (true) {
    co_await engine::WaitGameSeconds(0.1);
    // Looked up again after each wait, since the tower or the registry may have gone in the
    // meantime.
    auto* tower = m_Mgr.Get();
    auto* registry = ExpeditionBuildMgr::Instance;
    SoldierPathFinding* unit = nullptr;
    // A nearest unit of another class fails the cast and counts as no target for this pass.
    if (tower && registry)
      unit = dynamic_cast<SoldierPathFinding*>(registry->GetNearSoldier(m_type, tower->Position(), radius));
    if (!unit) {
      ShowRange(tower, false);
      continue;
    }
    ShowRange(tower, true);
    Shoot(*unit);
    // The 0.1 s at the top of the loop is part of the interval: for 0.55 s it waits 0.45 here and
    // 0.1 there.
    co_await engine::WaitGameSeconds(time - 0.1);
  }
}

void ExpeditionTurretMgr::ShowRange(BuildBaseMgr* tower, bool value) {
  // The tower hears of changes only, not of each 0.1 s pass.
  if (rangeShown == value) return;
  rangeShown = value;
  if (tower) tower->OnShowHideRange(value);
}

void ExpeditionTurretMgr::Shoot(SoldierPathFinding& unit) {
  BattleObjectPool& pool = BattleObjectPool::Current();
  engine::GameObject* object = pool.Get(kBulletTemplate, [](engine::GameObject* parent) {
    return engine::Engine::Current().CreateObject("TurretBullet", parent);
  });
  // An arrow that landed waits in the pool for the next shot instead of being freed.
  TurretBullet* bullet = nullptr;
  // A kept arrow is cleared of its last flight before it is attached to the object; otherwise a
  // new component is added.
  if (std::unique_ptr<TurretBullet> kept = pool.TakeShelved<TurretBullet>()) {
    kept->ResetForReuse();
    bullet = object->Reattach(std::move(kept));
  } else {
    bullet = object->AddComponent<TurretBullet>();
  }
  // Set for new and kept arrows alike, so that this one also ends up on the pool's shelf.
  bullet->KeepOnDestroy(&pool, &pool);
  bullet->position = pos;
  bullet->OnSetType(m_type, unit, damage, bulletSpeed);
  bullet->LookAt(unit.pos());
  lastBullet = bullet;
  // Counted before the listener runs, so shots already includes this arrow there.
  ++shots;
  if (onShoot) onShoot(*this, unit);
}

}  // namespace siege::battle
