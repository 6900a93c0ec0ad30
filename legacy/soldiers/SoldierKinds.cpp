/*
 * Gives heroes, bosses and the four super kinds what they add to a plain Soldier: blood bars,
 * their own deaths and timed skills. SoldierSuperKind runs the skill clock and calls the kind's
 * TrySkill, which enters CombatSkill and schedules the rest on steps_. In that state the base
 * class neither moves nor strikes, so each skill has to lead back to CombatAttackTarget. Area
 * damage goes through AreaSearch, which finds living enemies near a point.
 */
#include "legacy/soldiers/SoldierKinds.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/effects/AttackEffect.h"
#include "legacy/hud/CombatHud.h"
#include "legacy/soldiers/SoldierList.h"

namespace siege::legacy {

using engine::Distance;
using engine::Vec3;

// Returns a list of its own, so callers can strike and kill while looping, even though a death
// takes the soldier out of the registry. The radius is exclusive and height counts towards the
// distance.
std::vector<Soldier*> AreaSearch(const Soldier& caster, const Vec3& centre, float radius) {
  std::vector<Soldier*> hit;
  SoldierList* list = SoldierList::Instance();
  if (!list) return hit;
  for (int side = 0; side < 3; ++side) {
    if (side == static_cast<int>(caster.m_CountryType)) continue;
    const SoldierList::List* soldiers = list->GetSoldierMatchingList(side);
    if (!soldiers) continue;
    for (const auto& h : *soldiers)
      if (Soldier* s = h.Get(); s && !s->IsDead() && Distance(s->Position(), centre) < radius)
        hit.push_back(s);
  }
  return hit;
}

namespace {

void PlaySound(const std::string& name) {
  if (AttackEffect::PlaySound && !name.empty()) AttackEffect::PlaySound(name);
}

// Null without a HUD; the soldier then fights on without a bar.
HeroBloodUI* CreateBar(Soldier& s, bool boss) {
  MainSceneUI* hud = MainSceneUI::Instance();
  if (!hud) return nullptr;
  engine::GameObject* o =
      s.GetEngine().CreateObject(boss ? "HeroBloodUI_Boss" : "HeroBloodUI", hud->GetGameObject());
  auto* bar = o->AddComponent<HeroBloodUI>();
  bar->isBoss = boss;
  if (hud->m_Blood) hud->m_Blood->RegisterHeroBloodUI(s.m_CountryType, bar);
  return bar;
}

}  // namespace

void SoldierHero::Start() {
  Soldier::Start();
  AttackDistance = AttackDistanceHero;
  if (!bar_ && (bar_ = CreateBar(*this, m_SoldierType == SoldierType::Boss))) {
    bar_->AddHeroPoint(this, m_CountryType);
    bar_->SetLevel(soldierLevel);
  }
}

void SoldierHero::Update() {
  Soldier::Update();
  if (HeroBloodUI* bar = bar_.Get()) bar->SetBlood(Blood / MilitaryStrength.BloodDefault);
}

void SoldierHero::OnDestroy() {
  // The bar hangs under the HUD and not under the hero, so it would outlive the hero if not
  // destroyed here.
  if (HeroBloodUI* bar = bar_.Get()) GetEngine().Destroy(bar->GetGameObject());
}

void SoldierHero::Demise() {
  if (IsDestroying()) return;
  Soldier::Demise();
  PlaySound(DieSoundName);
}

void SoldierBoss::Start() {
  Soldier::Start();
  AttackDistance = AttackDistanceHero;
  if (!bar_ && (bar_ = CreateBar(*this, true))) bar_->AddHeroPoint(this, HeroName);
}

void SoldierBoss::CreatAttackAnimator(const std::string&) { PlaySound("Hit"); }

// Does not call Soldier::Demise: the body is not destroyed here but stays in Die, and only the bar
// is removed.
void SoldierBoss::Demise() {
  if (IsDestroying()) return;
  ++deathRuns;
  SetSoldierState(SoldierState::Die);
  PlaySound(DieSoundName);
  if (HeroBloodUI* bar = bar_.Get()) GetEngine().Destroy(bar->GetGameObject());
  bar_.Reset();
}

void SoldierSuperKind::Start() {
  const auto [lo, hi] = ClockStart();
  engine::Random* random = engine::Services::Current().random;
  // A random starting value spreads the first casts of several soldiers; without a random source
  // the clock starts at the low end.
  currentSkillCDTime = static_cast<float>(random ? random->Range(lo, hi) : lo);
  Soldier::Start();
}

void SoldierSuperKind::Update() {
  const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
  Soldier::Update();
  if (IsDead()) return;
  // Ticked before TrySkill, so steps a new cast schedules do not lose this update's dt. A dead
  // caster returns above, and its pending steps do not run.
  steps_.Tick(dt);
  if (ClockRuns()) currentSkillCDTime += dt;
  // A refused cast leaves the clock full, so it is tried again every update until it succeeds.
  if (currentSkillCDTime >= SkillCD && TrySkill()) {
    currentSkillCDTime = 0;
    ++skillCasts;
  }
}

void SoldierSuperKind::Knockback(const Vec3& centre, float radius) {
  const Unit blow = Attack * SkillFactor;
  for (Soldier* victim : AreaSearch(*this, centre, radius))
    victim->Beatback(centre, blow, radius - Distance(victim->Position(), centre), 0);
}

void SoldierSuperKind::SkillEnd() {
  SetSoldierState(SoldierState::CombatAttackTarget);
  invincible = 1;
}

bool SoldierSuperTypeA::TrySkill() {
  Soldier* target = Target.Get();
  if (!target || target->IsDead()) return false;
  SetSoldierState(SoldierState::CombatSkill);
  const Vec3 to = AttackEffect::AttackPoint(*target);
  LookAt(to);
  // Flight at 7 units per second, so 3.5 units take 0.5 s. The lower limit keeps Update from
  // dividing by zero on a target at no distance.
  jumpTime = std::max(Distance(Position(), to) / 7.0f, 1e-3f);
  posStart = Position();
  posEnd = target->Position();
  jumping = true;
  jumpTimer = 0;
  // Takes no damage from take-off until SkillEnd sets this back to 1.
  invincible = 0;
  return true;
}

void SoldierSuperTypeA::Update() {
  SoldierSuperKind::Update();
  if (!jumping || IsDead()) return;
  jumpTimer += static_cast<float>(GetEngine().Time().DeltaTime()) * moveSpeed / moveSpeedFixed;
  const float t = std::min(jumpTimer, jumpTime);
  const float k = t / jumpTime;
  // Moves evenly from start to end, plus an arc that is zero at both ends. With jumpTime 0.5 the
  // top comes at 0.25: 7 * (0.25 - 0.125) = 0.875.
  SetPosition(posStart + (posEnd - posStart) * k + Vec3{0, t - t * t / jumpTime, 0} * 7.0f);
  if (jumpTimer < jumpTime) return;
  jumpTimer = 0;
  SetPosition({Position().x, posEnd.y, Position().z});
  SkillRange();
}

void SoldierSuperTypeA::SkillRange() {
  jumping = false;
  // Both delays count from the landing, and the centre is read when the blow falls.
  steps_.After(0.5f, [this] { Knockback(Position(), 2); });
  steps_.After(1.0f, [this] { SkillEnd(); });
}

bool SoldierSuperTypeB::TrySkill() {
  Soldier* target = Target.Get();
  if (!target || target->IsDead()) return false;
  SetSoldierState(SoldierState::CombatSkill);
  // The point is fixed at the cast, so a target that walks off before the arrow lands can escape
  // it.
  arrowAt = AttackEffect::AttackPoint(*target);
  // Headless there is no animation: the arrow lands after its flight.
  steps_.After(ArrowSeconds, [this] { SkillRange(); });
  return true;
}

void SoldierSuperTypeB::SkillRange() {
  SetSoldierState(SoldierState::CombatAttackTarget);
  const Unit blow = Attack * SkillFactor;
  for (Soldier* victim : AreaSearch(*this, arrowAt, 2)) victim->BeAssaulted(blow, nullptr);
}

bool SoldierSuperTypeC::TrySkill() {
  Soldier* target = Target.Get();
  // Needs the target closer than 2, the same radius as the knockback that follows.
  if (!target || target->IsDead() || Distance(Position(), target->Position()) >= 2) return false;
  SetSoldierState(SoldierState::CombatSkill);
  engine::GameObject* sweep = GetEngine().CreateObject("AttackEffect_SoldierTypeC", GetGameObject());
  sweep->AddComponent<AttackEffect_SoldierTypeC>()->rider = this;
  invincible = 0;
  RotateBack();
  return true;
}

void SoldierSuperTypeC::RotateBack() {
  steps_.After(0.3f, [this] { Knockback(Position(), 2); });
  steps_.After(1.0f, [this] { SkillEnd(); });
}

bool SoldierSuperTypeD::TrySkill() {
  Soldier* target = Target.Get();
  if (!target || target->IsDead()) return false;
  SetSoldierState(SoldierState::CombatSkill);
  bombAt = target->Position();
  CombatModels* models = CombatModels::Instance();
  engine::GameObject* go = GetEngine().CreateObject("AttackEffect_SoldierTypeD", models ? models->TransformSoldierParent : nullptr);
  aestd = go->AddComponent<AttackEffect_SoldierTypeD>();
  aestd->Init(this, target);
  invincible = 0;
  // The caster stays unhurt for 1.5 s in all: 1 s until the blast and 0.5 s more until SkillEnd.
  steps_.After(1.0f, [this] { AttackRangeHurt(); });
  return true;
}

void SoldierSuperTypeD::AttackRangeHurt() {
  // Around the effect's bomb (where the target stood when the mage cast).
  if (AttackEffect_SoldierTypeD* effect = aestd.Get()) bombAt = effect->bombAt;
  Knockback(bombAt, 3);
  steps_.After(0.5f, [this] { SkillEnd(); });
}

}  // namespace siege::legacy
