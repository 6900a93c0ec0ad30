/*
 * Runs a soldier from dispatch to its return to the pool. OnSetTargetPos fills in route, side and
 * power; UpdatePatrol then takes it lane by lane until it hands its power to the target, while
 * OnApplyDamage can kill it on the way. Both ends meet in OnDeadEvent, where released_ makes sure
 * the object is given back once. A reused component has to go through ResetForReuse before its
 * next set-up.
 */
#include "battle/units/BaseSoldierPathFinding.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/IMarchContext.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"

namespace siege::battle {

void BaseSoldierPathFinding::Awake() {
  SoldierPathFinding::Awake();
  // A pooled object still has the box from its previous soldier; without this test each use would
  // add another.
  if (GetComponent<engine::Collider>()) return;
  auto* box = GetGameObject()->AddComponent<engine::BoxCollider>();
  // Half the height as centre makes the box stand on the object's origin, from y 0 to 2.
  box->center = {0, kBoxHeight / 2, 0};
  box->size = {kBoxSize, kBoxHeight, kBoxSize};
  box->SetLayer(engine::PhysicsWorld::kIgnoreRaycastLayer);
}

void BaseSoldierPathFinding::ReserveRoom(engine::BlockStore::Reservation& room, std::size_t count) {
  SoldierPathFinding::ReserveRoom(room, count);
  room.Add(sizeof(engine::BoxCollider), count);
  room.Add(engine::Tracked::TokenBytes(), count);
}

void BaseSoldierPathFinding::OnSetTargetPos(BuildBaseMgr* target, const LaneList& lanes, BuildBelong side,
                                            BuildBaseMgr* start, float x_offset, OperationType op, float p) {
  m_PathList.assign(lanes.begin(), lanes.end());
  m_Target = target;
  m_Start = start;
  m_BelongType = side;
  if (start) SetPosition(start->Position());
  switch (side) {
    case BuildBelong::Player:
      layer = ExpeditionLayer::PlayerSoldier;
      break;
    case BuildBelong::Enemy:
      layer = ExpeditionLayer::EnemySoldier;
      break;
    default:
      layer = ExpeditionLayer::YellowEnemySoldier;
  }
  m_OperationType = op;
  x_Offset = x_offset;
  SetModelLocalPosition({x_offset, 0, 0});
  animatorController.SetAnimator(&animator);
  animatorController.SetDeadAction([this] { OnDeadEvent(); });
  // Has to be set before OnSetBuff, which multiplies the bonus into it; p is taken as free of any
  // attack bonus, matching appliedAttack_ at 1.
  power = p;
  effectOffset = x_offset;
  // The computer sides keep speed 8 and the power they were given.
  if (side == BuildBelong::Player) OnSetBuff();
  LeaveTutorialPause();
}

void BaseSoldierPathFinding::ResetForReuse() {
  SoldierPathFinding::ResetForReuse();
  baseModelScale_ = 1;
  appliedAttack_ = 1;
  // Left true, this would make damage, patrol and release return at once for the next soldier. The
  // pool and key are cleared too, so SetPool is needed again.
  released_ = false;
  pool_ = nullptr;
  poolKey_ = nullptr;
}

void BaseSoldierPathFinding::OnSetBuff() {
  auto& ctx = Context();
  const float move = ctx.OnGetExtraMoveSpeed(m_BelongType);
  const float attack = ctx.OnGetExtraAttack(m_BelongType);
  auto* start = m_Start.Get();
  const float heroes = start ? start->GetHeroPropertyData().Value2 : 0.f;
  speed = GetStartSpeed() * (1 + move + heroes);
  const float factor = 1 + attack;
  // Takes the old factor out before putting the new one in: power 10 with a bonus of 0.2 becomes
  // 12, and a later bonus of 0.5 gives 12 / 1.2 * 1.5 = 15. A factor of 0 cannot be divided out,
  // so power is left alone after one.
  if (appliedAttack_ != 0) power = power / appliedAttack_ * factor;
  appliedAttack_ = factor;
  speedEffectShown = move > 0;
  attackEffectShown = attack > 0;
  // Worked out from the base scale, so repeated calls do not grow the model: a base of 2.5 gives 3
  // each time.
  modelScale = attack > 0 ? baseModelScale_ * 1.2f : baseModelScale_;
}

void BaseSoldierPathFinding::OnApplyDamage(float hurtNum, bool removeForce) {
  // A soldier dies once; hits on its falling body change nothing.
  if (IsDead() || released_) return;
  power -= hurtNum;
  // Power of exactly 0 is death too. The object is not released here but by the dead action
  // registered in OnSetTargetPos, which leaves time for the fall.
  if (power > 0) return;
  animatorController.SetSpeed(1);
  if (auto* registry = ExpeditionBuildMgr::Instance) {
    registry->OnReduceSoldiers(this);
    if (!isEnd) registry->OnCheckResult();
  }
  if (!removeForce) Context().AddBeHitFlyObj(*this);
  SetState(AIState::Die);
}

void BaseSoldierPathFinding::UpdatePatrol() {
  if (released_) return;
  if (EnterNextLane() != LaneStep::End) return;
  SetState(AIState::Idle);
  // Once the battle is over its result stands: a late arrival captures
  // nothing and wakes no computer side.
  if (auto* target = m_Target.Get(); target && !isEnd) {
    // Runs before the damage, so the listener still sees the target's owner and strength as they
    // were on arrival.
    if (onArrive) onArrive(*this, *target);
    target->OnApplyDamage(m_BelongType, power);
  }
  animatorController.SetSpeed(1);
  if (auto* registry = ExpeditionBuildMgr::Instance) {
    registry->OnReduceSoldiers(this);
    if (!isEnd) registry->OnCheckResult();
  }
  SetState(AIState::Idle);
  // An arriving soldier skips the Die state and goes back to the pool directly.
  OnDeadEvent();
}

void BaseSoldierPathFinding::OnDeadEvent() {
  if (released_) return;
  released_ = true;
  m_Model.clear();
  engine::GameObject* object = GetGameObject();
  // The component is still attached when the object is released below; passing it along keeps the
  // pool from handing the object out until it is gone.
  engine::Destroy(this);
  if (pool_ && poolKey_)
    pool_->Release(poolKey_, object, this);
  else
    object->SetActive(false);
}

}  // namespace siege::battle
