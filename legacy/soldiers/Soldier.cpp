/*
 * Drives one unit of the field through a state machine: reserve, sending, searching, running,
 * striking, plus skill, freeze, victory and death. Update runs FrameStep, which picks the
 * animation, finds targets and lands blows, then PhysicsStep, which turns and moves the body by
 * the state FrameStep left. The two share Target, the TargetTemp queue, contactTarget_ and the
 * timers. Damage enters through BeAssaulted, which reports losses to the SoldierList and ends in
 * the overridable Demise. SendSoldierCombat has to come before SetCombatParent, which starts the
 * search only for a soldier in Sending.
 */
#include "legacy/soldiers/Soldier.h"

#include "legacy/effects/AttackEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Messenger.h"
#include "engine/SceneManager.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/effects/AttackEffect.h"
#include "legacy/soldiers/SoldierAddOns.h"
#include "legacy/soldiers/SoldierList.h"
#include "legacy/soldiers/SoldierSetMaterials.h"

namespace siege::legacy {

using engine::Distance;
using engine::Vec3;

int SoldierAnimator::StatusId() {
  static const int id = engine::Animator::StringToHash("Status");
  return id;
}

int SoldierAnimator::AttackId() {
  static const int id = engine::Animator::StringToHash("Attack");
  return id;
}

bool SoldierAnimator::Set(int id, int value) {
  engine::Animator* a = animator_.Get();
  if (!a || a->GetInteger(id) == value) return false;
  a->SetInteger(id, value);
  return true;
}

// The attack trigger fires only on entering Attack from another action, so staying in Attack does
// not restart it each update. Win is played directly on layers 0 and 1, and only when Status
// really changed to 4.
void SoldierAnimator::SetCurrentAction(Action action) {
  switch (action) {
    case Action::Attack:
      Set(StatusId(), 2);
      if (currentAction_ != Action::Attack && animator_) animator_->SetTrigger(AttackId());
      break;
    case Action::Win:
      if (Set(StatusId(), 4)) {
        animator_->Play("Win", 0);
        animator_->Play("Win", 1);
      }
      break;
    default:
      Set(StatusId(), static_cast<int>(action));
      break;
  }
  currentAction_ = action;
}

void SoldierAnimator::Pause() {
  if (animator_) animator_->Pause();
}

void SoldierAnimator::Resume() {
  if (animator_) animator_->Resume();
}

namespace {

// Complete and Die are final: once this is false, SetSoldierState changes nothing any more.
bool Guarded(Soldier::SoldierState s) {
  return s != Soldier::SoldierState::Complete && s != Soldier::SoldierState::Die;
}

void Append(std::vector<engine::Handle<Soldier>>& list, Soldier* s) {
  if (std::none_of(list.begin(), list.end(), [s](const auto& h) { return h.Get() == s; })) list.emplace_back(s);
}

// Puts `s` behind the others, so a search that takes the front of the queue tries somebody else
// first.
void MoveToEnd(std::vector<engine::Handle<Soldier>>& list, Soldier* s) {
  std::erase_if(list, [s](const auto& h) { return h.Get() == s; });
  list.emplace_back(s);
}

}  // namespace

// Keeps components that are already on the object and adds the missing ones. Without
// reportContacts, contactTarget_ could not follow the target's touch.
void Soldier::Awake() {
  transform_ = GetComponent<engine::Transform3D>();
  if (!transform_) transform_ = GetGameObject()->AddComponent<engine::Transform3D>();
  collider_ = GetComponent<engine::BoxCollider>();
  if (!collider_) collider_ = GetGameObject()->AddComponent<engine::BoxCollider>(Vec3{0, 0.5f, 0}, Vec3{1, 1, 1});
  collider_->reportContacts = true;
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) animator = GetGameObject()->AddComponent<engine::Animator>();
  animator_.InitSoldierAnimator(animator);
  if (!GetComponent<SetSoldierAnimatorController>()) GetGameObject()->AddComponent<SetSoldierAnimatorController>();
  checker_.groundY = Position().y;
}

void Soldier::OnEnable() {
  // In the merge scene the soldier does not listen for the game's end, so no broadcast can move it
  // to Complete there.
  if (GetEngine().Scenes().ActiveSceneName() == "merge") return;
  gameOver_ = engine::Messenger::Current().AddListener<bool>(CombatValue::GameOverBroadcast,
                                                             [this](bool b) { GameComplete(b); });
}

void Soldier::OnDisable() { gameOver_.Reset(); }

void Soldier::Start() {
  // The first patrol point by side. An index past the end is fine here: PhysicsStep wraps it, so 4
  // with three points becomes 1.
  static constexpr int kFirstPoint[3] = {4, 1, 0};
  fidePointIndex_ = IsSide(m_CountryType) ? kFirstPoint[static_cast<int>(m_CountryType)] : 0;
}

Vec3 Soldier::Position() const { return transform_ ? transform_->position : Vec3{}; }

void Soldier::SetPosition(const Vec3& p) {
  if (transform_) transform_->position = p;
}

void Soldier::LookAt(const Vec3& p) {
  // Height is left out to keep the heading level. A point straight above, below or at the soldier
  // has no direction, so the old heading stays.
  Vec3 d{p.x - Position().x, 0, p.z - Position().z};
  if (d.LengthSquared() > 0) forward_ = d.Normalized();
}

float Soldier::GetDuration(float distance) {
  return static_cast<float>(std::sqrt(static_cast<double>(CombatModels::WorldScale) * distance) / 5.0);
}

// While frozen only a skill is refused; other states pass, which is how Unfreeze gets out through
// this same call.
void Soldier::SetSoldierState(SoldierState s) {
  if (!Guarded(CurrentSoldierState)) return;
  if (CurrentSoldierState == SoldierState::IceFreeze && s == SoldierState::CombatSkill) return;
  CurrentSoldierState = s;
}

bool Soldier::CantAttackOrSkill() const {
  switch (CurrentSoldierState) {
    case SoldierState::Prepare:
    case SoldierState::Sending:
    case SoldierState::CombatSkill:
    case SoldierState::Complete:
    case SoldierState::Die:
    case SoldierState::IceFreeze:
      return true;
    default:
      return false;
  }
}

void Soldier::SendSoldierCombat() {
  // A recorded blood value other than zero is carried into the fight; zero means starting with the
  // full default.
  Blood = recordBlood != Unit::zero ? recordBlood : MilitaryStrength.BloodDefault;
  Attack = MilitaryStrength.AttackDefault;
  SetSoldierState(SoldierState::Sending);
}

void Soldier::SetCombatParent() {
  collider_->SetEnabled(true);
  if (CombatModels* models = CombatModels::Instance(); models && models->TransformSoldierParent)
    GetGameObject()->SetParent(models->TransformSoldierParent);
  // Soldiers in other states are registered too but keep their state.
  if (CurrentSoldierState == SoldierState::Sending) CurrentSoldierState = SoldierState::CombatFindTarget;
  if (SoldierList* list = SoldierList::Instance()) list->SoldierRegister(this, MilitaryStrength);
  checker_.groundY = Position().y;
}

void Soldier::SuperSoldier() {
  MilitaryStrength.BloodDefault = MilitaryStrength.BloodDefault * 2.0f;
  MilitaryStrength.AttackDefault = MilitaryStrength.AttackDefault * 2.0f;
  Blood = MilitaryStrength.BloodDefault;
  Attack = MilitaryStrength.AttackDefault;
}

// Only a soldier without a target turns to `s` at once. With a target it keeps that one, and a
// waiting or searching soldier sets off after it. Either way `s` joins the queue once, for later
// searches.
void Soldier::AddTarget(Soldier* s) {
  if (CurrentSoldierState == SoldierState::IceFreeze || !s || s->IsDead()) return;
  if (!Target) {
    Target = s;
    LookAt(s->Position());
    runTime_ = 0;
    SetSoldierState(SoldierState::CombatRunTarget);
  } else if (CurrentSoldierState == SoldierState::Prepare || CurrentSoldierState == SoldierState::CombatFindTarget) {
    CurrentSoldierState = SoldierState::CombatRunTarget;
  }
  Append(TargetTemp, s);
}

void Soldier::BeAssaulted(const Unit& attack, Soldier* by) {
  if (dead_ || IsDestroying() || GetGameObject()->IsDestroying()) return;
  // `invincible` scales the damage: 1 takes it in full, 0 takes none. The attacker is credited
  // with the unreduced attack.
  const Unit damage = attack * invincible * CombatModels::MitigationRating;
  if (by) by->AddDamageBeenMade(attack);
  SoldierList* list = SoldierList::Instance();
  // Damage equal to the remaining blood kills: 10 blood against 10 damage falls through to the
  // death part.
  if (Blood > damage) {
    Blood -= damage;
    if (list && list->onHit) list->onHit(*this, by, damage);
    if (list) list->MinusMilitaryStrength(m_CountryType, {damage, Unit::zero});
    return;
  }
  // Dead once: later blows, effects and checks find nothing to do.
  dead_ = true;
  // Taken before Blood is cleared. The side loses only what was left, not the whole blow: 10 blood
  // hit for 25 costs it 10 blood, plus this soldier's attack.
  const legacy::MilitaryStrength loss{Blood, Attack};
  Blood = Unit::zero;
  if (list) {
    list->RemoveMatching(this);
    if (list->onDeath) list->onDeath(*this, by);
  }
  if (by && by->m_SoldierType == SoldierType::Hero && by->m_CountryType == CountryType::Human) ++by->HeadCount;
  Demise();
  if (list) list->MinusMilitaryStrength(m_CountryType, loss);
}

void Soldier::Demise() {
  // The remains are placed from this soldier, so this comes before its object is destroyed.
  DeadObject::Place(GetEngine(), *this);
  GetEngine().Destroy(GetGameObject());
  if (m_CountryType != CountryType::Human) engine::IHaptics::Current().Pulse(engine::HapticImpact::Medium);
}

void Soldier::CreatAttackAnimator(const std::string&) {}

// The blow comes first, and a soldier it kills is not pushed. At (3,0,0), hit from the origin with
// `back` 2, it lands at (5,0,0). Standing exactly on `from`, it is pushed against its own heading.
void Soldier::Beatback(const Vec3& from, const Unit& attack, float back, float vertical) {
  BeAssaulted(attack, nullptr);
  if (dead_ || back <= 0) return;
  Vec3 away{Position().x - from.x, 0, Position().z - from.z};
  if (away.LengthSquared() == 0) away = -forward_;
  SetPosition(Position() + away.Normalized() * back + Vec3{0, vertical, 0});
}

SoldierSetMaterials& Soldier::Looks() {
  SoldierSetMaterials* looks = GetComponent<SoldierSetMaterials>();
  if (!looks) {
    looks = GetGameObject()->AddComponent<SoldierSetMaterials>();
    looks->InitSoldierMaterials(this, m_CountryType, 0);
  }
  return *looks;
}

void Soldier::IceFreeze() {
  // A soldier in the middle of a skill cannot be frozen, so its scheduled skill steps run on
  // undisturbed.
  if (CurrentSoldierState == SoldierState::CombatSkill || dead_) return;
  SetSoldierState(SoldierState::IceFreeze);
  // A soldier that already won or fell stays as it is.
  if (!IsFrozen()) return;
  collider_->isTrigger = true;
  animator_.Pause();
  Looks().FreezeMaterial();
}

void Soldier::Unfreeze() {
  if (!IsFrozen()) return;
  collider_->isTrigger = false;
  // Attack is only the way back in: if the target has gone meanwhile, the next FrameStep turns to
  // searching.
  SetSoldierState(SoldierState::CombatAttackTarget);
  animator_.Resume();
  Looks().UnfreezeMaterial();
}

void Soldier::GameComplete(bool humanWon) {
  // A human win completes the human soldiers, a human loss those of both other sides. Soldiers
  // that did not win keep their state.
  if ((m_CountryType == CountryType::Human) == humanWon) SetSoldierState(SoldierState::Complete);
}

// The old target stays queued but goes last, so it is picked again only when no living soldier
// stands before it.
void Soldier::FindAnotherTarget() {
  if (Soldier* t = Target.Get()) {
    MoveToEnd(TargetTemp, t);
    Target.Reset();
  }
  SetSoldierState(SoldierState::CombatFindTarget);
}

void Soldier::Update() {
  const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
  FrameStep(dt);
  PhysicsStep(dt);
}

void Soldier::FrameStep(float dt) {
  using A = SoldierAnimator::Action;
  switch (CurrentSoldierState) {
    case SoldierState::Prepare:
    case SoldierState::IceFreeze:
      animator_.SetCurrentAction(A::Idle);
      return;
    case SoldierState::Sending:
      animator_.SetCurrentAction(A::Run);
      return;
    case SoldierState::CombatSkill:
      animator_.SetCurrentAction(A::Skill);
      return;
    case SoldierState::Complete:
      animator_.SetCurrentAction(A::Win);
      return;
    case SoldierState::Die:
      animator_.SetCurrentAction(A::Die);
      return;
    case SoldierState::CombatFindTarget: {
      contactTarget_ = false;
      animator_.SetCurrentAction(A::Run);
      // Dead and vanished soldiers must go first, as the front entry is used without a further
      // check.
      std::erase_if(TargetTemp, [](const auto& h) { return !h || h->IsDead(); });
      if (!TargetTemp.empty()) {
        AddTarget(TargetTemp.front().Get());
      } else if (SoldierList* list = SoldierList::Instance()) {
        if (Soldier* found = list->MatchingTarget(*this)) {
          // The enemy is told as well: without a target it turns to meet this soldier, with one it
          // merely queues it.
          found->AddTarget(this);
          AddTarget(found);
        }
      }
      return;
    }
    case SoldierState::CombatRunTarget:
      animator_.SetCurrentAction(A::Run);
      if (TargetGone()) {
        contactTarget_ = false;
        SetSoldierState(SoldierState::CombatFindTarget);
      }
      return;
    case SoldierState::CombatAttackTarget: {
      if (TargetGone()) {
        contactTarget_ = false;
        SetSoldierState(SoldierState::CombatFindTarget);
        runTime_ = attackTime_ = 0;
        return;
      }
      Soldier* target = Target.Get();
      if (target->m_SoldierType == SoldierType::Hero) {
        // Time on heroes is rationed. The clock starts at 0, so the first tick against a hero
        // already uses it up; after that it is refilled to 1 second, counted down only while a
        // hero is the target.
        attackHeroTime_ -= dt;
        if (attackHeroTime_ < 0) {
          // The hero has to leave the queue too, or the next search could take it straight from
          // there.
          std::erase_if(TargetTemp, [target](const auto& h) { return h.Get() == target; });
          Target.Reset();
          SetSoldierState(SoldierState::CombatFindTarget);
          attackHeroTime_ = 1;
          runTime_ = 0;
          return;
        }
      }
      animator_.SetCurrentAction(A::Attack);
      LookAt(target->Position());
      attackTime_ += dt;
      if (attackTime_ < attackCdTime_) return;
      // The overshoot is dropped, not carried over: with steps of 0.3 s and a cooldown of 1 s,
      // blows fall at 1.2 s and 2.4 s.
      attackTime_ = 0;
      if (deliverBlow)
        deliverBlow(*this, *target, Attack);
      else
        target->BeAssaulted(Attack, this);
      // The blow may have ended the game or this soldier's target.
      if (TargetGone()) return;
      // Range is tested only after a blow, so a target stepping away does not break off the swing.
      // Touching counts as in range even if the centres lie further apart than AttackDistance.
      if (!contactTarget_ && Distance(Position(), Target->Position()) > AttackDistance)
        SetSoldierState(SoldierState::CombatRunTarget);
      return;
    }
  }
}

void Soldier::PhysicsStep(float dt) {
  if (CurrentSoldierState == SoldierState::CombatFindTarget) {
    CombatModels* models = CombatModels::Instance();
    if (!models || models->TransformsFind.empty()) return;
    fidePointIndex_ %= static_cast<int>(models->TransformsFind.size());
    const Vec3 point = models->TransformsFind[static_cast<std::size_t>(fidePointIndex_)];
    LookAt(point);
    // The point is brought to the soldier's own height, otherwise a height difference could keep
    // it from ever arriving.
    const Vec3 flat{point.x, Position().y, point.z};
    if (Distance(Position(), flat) > 0.2f * CombatModels::WorldScale)
      Move();
    else
      fidePointIndex_ = (fidePointIndex_ + 1) % static_cast<int>(models->TransformsFind.size());
    return;
  }
  if (CurrentSoldierState != SoldierState::CombatRunTarget || !Grounded()) return;
  if (TargetGone()) {
    contactTarget_ = false;
    SetSoldierState(SoldierState::CombatFindTarget);
    return;
  }
  LookAt(Target->Position());
  runTime_ += dt;
  // A chase of 3 seconds is given up. With Target empty, the attack state finds nothing on the
  // next update, resets the timers and goes on to search.
  if (runTime_ >= RunTimeMax) {
    runTime_ = 0;
    Target.Reset();
    SetSoldierState(SoldierState::CombatAttackTarget);
  } else if (contactTarget_ || Distance(Position(), Target->Position()) <= AttackDistance) {
    runTime_ = 0;
    SetSoldierState(SoldierState::CombatAttackTarget);
  } else {
    Move();
  }
}

void Soldier::Move() {
  // The step does not depend on dt: 0.02 * 10 * 0.7 gives 0.14 world-scale units per call, so
  // another update rate changes the walking speed.
  SetPosition(Position() + forward_ * (0.02f * runSpeed_ * 0.7f * CombatModels::WorldScale));
}

void Soldier::OnContactBegin(engine::Collider* other) {
  if (Target && other->GetGameObject() == Target->GetGameObject()) contactTarget_ = true;
}

// With no target left, the end of any contact clears the flag.
void Soldier::OnContactEnd(engine::Collider* other) {
  if (!Target || other->GetGameObject() == Target->GetGameObject()) contactTarget_ = false;
}

}  // namespace siege::legacy
