/*
 * Runs a hero from dispatch through its march and strikes to garrison, fall or release. Power
 * holds its hit points, and each strike on a hostile target spends a fifth of the full ones.
 * OnFirstFrame enters the route and takes a health bar, OnStep moves the hero and refreshes the
 * bar, and UpdatePatrol starts the OnHeroAttack coroutine at the end of the route. ClearHero then
 * decides between release and a fall, with falling_ and released_ keeping either from happening
 * twice.
 */
#include "battle/units/HeroPathFindingMgr.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/units/HeroHpUIMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/IMarchContext.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/HeroConfig.h"

namespace siege::battle {

namespace {

// Five strikes of a fifth must empty a full hero even when the fifth does
// not add up exactly in floats.
constexpr float kRoundOff = 1e-4f;

engine::GameObject* MakeHealthBar(engine::GameObject* parent) {
  auto* object = engine::Engine::Current().CreateObject("HeroHpUI", parent);
  object->AddComponent<HeroHpUIMgr>();
  return object;
}

}  // namespace

void HeroPathFindingMgr::InitModel() {
  engine::GameObject* offset = GetGameObject()->Find("Offset");
  // The model is the first child of Offset; when it is missing, the error is logged and m_Model
  // stays empty.
  engine::GameObject* model = offset ? offset->GetChild(0) : nullptr;
  if (!model) {
    engine::Log::Error("No hero model under Offset of " + GetGameObject()->Path());
    m_Model.clear();
    return;
  }
  m_Model = model->Name();
}

void HeroPathFindingMgr::OnSetTargetPos(BuildBaseMgr* target, const LaneList& lanes, BuildBelong side,
                                        BuildBaseMgr* start, const HeroRecord& hero) {
  m_PathList.assign(lanes.begin(), lanes.end());
  m_Target = target;
  m_Start = start;
  m_BelongType = side;
  if (start) SetPosition(start->Position());
  power = hero.currentHp;
  // A record whose current hit points exceed its full ones would strike for
  // less than it holds; its current hit points count as full then.
  maxHp = std::max(hero.maxHp, hero.currentHp);
  attackSpeed = startAttackSpeed = 1;
  SetModelLocalPosition({});
  x_Offset = 0;
  effectOffset = 0;
  m_HeroPropertydata = hero;
  animatorController.SetAnimator(&animator);
  animatorController.SetDeadAction([this] { OnDeadEvent(); });
  // Called last, so the listener sees the hero fully set up.
  if (onMarch) onMarch(*this);
}

void HeroPathFindingMgr::OnFirstFrame() {
  UpdatePatrol();
  // With no lanes and no target, UpdatePatrol has already released the hero. A bar taken after
  // that would not be given back, as Release does its work once.
  if (released_) return;
  // One that arrived at once is already at its strikes.
  if (curretIndex < static_cast<int>(m_PathList.size())) SetState(AIState::Run);
  TakeHealthBar();
}

void HeroPathFindingMgr::OnStep() {
  auto& ctx = Context();
  // A pause, a freeze or a skill stops the march but not the bar, which is still refreshed below.
  const bool moving = !ctx.IsPauseGame() && GetEngine().Time().DeltaTime() != 0 && !isFrozen &&
                      !isSkillTime && State == AIState::Run;
  if (moving) MoveStepGoesOn();
  // The step may have ended the march and released the hero, so this is asked again before the bar
  // is touched.
  if (released_ || IsDestroying()) return;
  if (auto* bar = _heroBloodUi.Get(); bar && updateHeroHpUI) {
    bar->UpdateHUD(pos(), kHeight);
    bar->SetBlood(maxHp > 0 ? power / maxHp : 0);
  }
}

void HeroPathFindingMgr::UpdatePatrol() {
  if (released_ || falling_) return;
  if (EnterNextLane() != LaneStep::End) return;
  SetState(AIState::Idle);
  if (!m_Target.Get()) {
    engine::Log::Info("英雄死亡");
    Release();
    return;
  }
  // Once the battle is over its result stands: a late hero strikes nothing.
  if (isEnd) return;
  // The handle is kept so that damage, a fall or the battle's end can stop the strikes.
  m_AttackIe = StartRoutine(OnHeroAttack());
}

engine::Routine HeroPathFindingMgr::OnHeroAttack() {
  SetPosition(Position() + engine::Vec3{-kStrikeStandOff, 0, 0});
  if (auto* target = m_Target.Get()) {
    engine::Vec3 look = target->Position() - Position();
    // Keeps the look level, so a higher or lower target does not tilt the hero. Standing right on
    // the target leaves no direction to normalise.
    look.y = 0;
    if (look.Length() > 0) SetForward(look.Normalized());
  }
  SetState(AIState::Attack);
  while (power > 0) {
    BuildBaseMgr* target = m_Target.Get();
    if (!target) break;
    // The owner is read before each strike because the last one may have captured the building.
    // With 100 full and 60 current hit points a strike costs 20; if the second one captures, the
    // hero moves in with the remaining 20.
    if (target->m_Type != m_BelongType) {
      const float strike = maxHp / 5;
      target->OnApplyDamage(m_BelongType, strike);
      power -= strike;
      if (std::abs(power) <= maxHp * kRoundOff) power = 0;
      // Also waited after the strike that uses up the last power, so the hero falls one interval
      // later.
      co_await engine::WaitGameSeconds(attackSpeed);
      // The battle ended or the hero fell meanwhile: it stays where it stands.
      if (isEnd || falling_ || released_) co_return;
      continue;
    }
    m_HeroPropertydata.currentHp = power;
    garrisoned_ = true;
    target->SetHeroToBuild(m_HeroPropertydata, false, nullptr);
    break;
  }
  if (auto* registry = ExpeditionBuildMgr::Instance; registry && !isEnd) registry->OnCheckResult();
  updateHeroHpUI = false;
  // Power left, after moving in or losing the target, means a quiet release; none left means a
  // fall.
  ClearHero();
}

void HeroPathFindingMgr::OnApplyDamage(float hurtNum, bool) {
  // A hero falls once; hits on its falling body change nothing.
  if (released_ || falling_) return;
  power -= hurtNum;
  if (power > 0) return;
  // Stops the strikes, or a hero killed between two of them would go on with its routine.
  if (m_AttackIe.IsValid()) StopRoutine(m_AttackIe);
  if (auto* registry = ExpeditionBuildMgr::Instance; registry && !isEnd) registry->OnCheckResult();
  ClearHero();
}

void HeroPathFindingMgr::ClearHero() {
  if (released_ || falling_) return;
  // A hero with power left disappears without death state, sound or onFall.
  if (power > 0) {
    Release();
    return;
  }
  falling_ = true;
  if (m_AttackIe.IsValid()) StopRoutine(m_AttackIe);
  animatorController.SetSpeed(1);
  SetState(AIState::Die);
  if (auto* registry = ExpeditionBuildMgr::Instance; registry && registry->playSound) {
    // The registry's own lookup goes first when one is set; the hero configuration is the
    // fallback.
    bool female = registry->isFemaleHero ? registry->isFemaleHero(HeroId()) : IsFemale(HeroId());
    registry->playSound(std::string(female ? "女" : "男") + "武将死亡");
  }
  if (onFall) onFall(*this);
}

void HeroPathFindingMgr::OnDeadEvent() {
  if (released_) return;
  // The hero panel starts the revival.
  if (auto* registry = ExpeditionBuildMgr::Instance; registry && registry->onHeroDead)
    registry->onHeroDead(m_BelongType, m_HeroPropertydata);
  Release();
}

void HeroPathFindingMgr::OnCompletedGame(bool) {
  isEnd = true;
  // The hero keeps its place and is not released here; UpdatePatrol starts no new strikes once
  // isEnd is set.
  if (m_AttackIe.IsValid()) StopRoutine(m_AttackIe);
}

void HeroPathFindingMgr::OnSetBuff() {
  auto& ctx = Context();
  const float move = ctx.OnGetExtraMoveSpeed(m_BelongType);
  auto* start = m_Start.Get();
  const float heroes = start ? start->GetHeroPropertyData().Value2 : 0.f;
  // Starts from the base speed each time, so repeated calls do not add up: 8 with bonuses of 0.25
  // and 0.25 gives 12. Unlike a soldier's, a hero's power is left untouched, as it holds hit
  // points.
  speed = GetStartSpeed() * (1 + move + heroes);
  speedEffectShown = move > 0;
}

void HeroPathFindingMgr::TakeHealthBar() {
  BattleObjectPool& pool = pool_ ? *pool_ : BattleObjectPool::Current();
  engine::GameObject* object = pool.Get(HeroHpUIMgr::kTemplate, MakeHealthBar);
  auto* bar = object->GetComponent<HeroHpUIMgr>();
  if (!bar) bar = object->AddComponent<HeroHpUIMgr>();
  // A pooled bar still has the anchor of its last hero; this hides it until the first UpdateHUD.
  bar->placed = false;
  bar->SetBlood(maxHp > 0 ? power / maxHp : 0);
  bar->AddHeroPoint(m_BelongType);
  _heroBloodUi = bar;
}

void HeroPathFindingMgr::ReleaseHealthBar() {
  auto* bar = _heroBloodUi.Get();
  _heroBloodUi.Reset();
  if (!bar) return;
  BattleObjectPool& pool = pool_ ? *pool_ : BattleObjectPool::Current();
  // No component is named as in use, because the bar's own one stays on the object, so it can
  // serve another hero right away.
  pool.Release(HeroHpUIMgr::kTemplate, bar->GetGameObject());
}

void HeroPathFindingMgr::Release() {
  if (released_) return;
  // Set before the rest so that a second call returns at once. The bar goes back while pool_ is
  // still at hand, and passing this component along holds the object back until it is destroyed.
  released_ = true;
  ReleaseHealthBar();
  m_Model.clear();
  engine::GameObject* object = GetGameObject();
  engine::Destroy(this);
  if (pool_ && !poolKey_.empty())
    pool_->Release(poolKey_, object, this);
  else
    object->SetActive(false);
}

bool HeroPathFindingMgr::IsFemale(int heroId) {
  try {
    return progression::HeroConfig::GetHeroSex(heroId) == progression::HeroData::HeroSex::Woman;
  } catch (const std::exception& e) {
    // A missing record must not break the fall, so the error is logged and the male sound is used.
    engine::Log::Error(std::string("No hero record for the death sound: ") + e.what());
    return false;
  }
}

}  // namespace siege::battle
