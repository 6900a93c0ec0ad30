// Damage and capture of a building.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/buildings/BuffResultMgr.h"
#include "battle/buildings/BuildBaseMgr.h"

#include <optional>
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/IHeroCastItem.h"
#include "battle/buildings/OccupyClockMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "core/EventName.h"
#include "engine/Engine.h"

namespace siege::battle {

using engine::Routine;

void BuildBaseMgr::TryHeroCapabilityInvincible(float& value) {
  if (!m_BuildHero || !m_BuildHero->HasHero()) return;
  int n = m_BuildHero->Count();
  // From the block store: a hero falling mid-battle takes no heap call.
  std::vector<progression::Hero::HeroPropertyData, engine::StoreAllocator<progression::Hero::HeroPropertyData>> dead;
  for (auto& hero : m_BuildHero->heros) {
    float share = value / static_cast<float>(n);
    --n;
    hero.ReduceCurrentHp(share);
    // Exactly 0 hit points is not death; what a dying hero could not take
    // stays for the heroes after it.
    if (hero.currentHp < 0) {
      value -= share + hero.currentHp;
      dead.push_back(hero);
    } else {
      value -= share;
    }
  }
  for (const auto& hero : dead) {
    ClearHeroFromBuildByHeroID(hero.HeroId);
    if (auto* r = Registry(); r && r->onHeroDead) r->onHeroDead(m_Type, hero);
  }
}

void BuildBaseMgr::LastTryHeroCapabilityInvincible(float& value) {
  while (m_BuildHero && m_BuildHero->HasHero() && value > 0) TryHeroCapabilityInvincible(value);
}

void BuildBaseMgr::CancelHero() {
  if (!m_BuildHero) return;
  auto& bus = engine::EventBus::Current();
  for (const auto& hero : m_BuildHero->heros) {
    if (auto it = std::find(shownHeroIcons.begin(), shownHeroIcons.end(), hero.HeroId);
        it != shownHeroIcons.end())
      shownHeroIcons.erase(it);
    bus.Raise<int, BuildBaseMgr*>(core::EventName::OnClearHeroFromBuild, hero.HeroId, this);
  }
  engine::Destroy(m_BuildHero);
  m_BuildHero = nullptr;
  // The card that put its hero here may be played again after its cooldown.
  if (currentHeroCastItem) currentHeroCastItem->StartCalculateCD();
  currentHeroCastItem = nullptr;
  SetRemoveHeroDefense();
  canSetDefense = false;
}

void BuildBaseMgr::ResetBuildInfo(BuildBelong bl, float power, int level) {
  const bool newOwner = bl != m_Type;
  // Buff values belong to the side that took them, however the owner changes.
  if (newOwner && buffMgr) buffMgr->ResetState();
  buildHp = power;
  SetBuildBelong(bl);
  startLevel = level;
  SoldierNum = SoldiersFor(power);
  if (bl == BuildBelong::Player && buffMgr) buffMgr->ResettingBuff();
  // The skill states were cast on the old owner; they do not pass to the new one.
  if (newOwner && skillMgr) skillMgr->OnOwnerChanged();
}

void BuildBaseMgr::StopUpgrade() {
  if (buildingIe.IsValid()) StopRoutine(buildingIe);
  buildingIe.Reset();
  isUpGrade = false;
  if (m_ModeMgr) m_ModeMgr->OnShowBuilding(false);
}

Routine BuildBaseMgr::OnGetAttack() {
  ++attackLooks_;
  attackLook = true;
  if (m_ModeMgr) m_ModeMgr->OnApplyDamage(true);
  co_await engine::WaitGameSeconds(1);
  // Overlapping hits each switch the look off one second after their own hit.
  attackLook = false;
  if (m_ModeMgr) m_ModeMgr->OnApplyDamage(false);
}

void BuildBaseMgr::Capture(BuildBelong bType, const std::function<void()>& act) {
  BuildBelong oldSide = m_Type;
  buildHp = -buildHp;
  CancelHero();
  if (ExpeditionBuildMgr::IsHaveAIBuildBelong(oldSide)) StopAI();
  if (buffMgr) buffMgr->ResetState();
  ResetBuildInfo(bType, buildHp, 1);
  if (ExpeditionBuildMgr::IsHaveAIBuildBelong(m_Type)) StartAI();
  if (act) act();
  OnShowSeclectEffect(false);
  if (isFinalityBuild && m_OccupyClockMgr) m_OccupyClockMgr->OnStartCoroutine();
  InitTurret();
  if (m_ModeMgr) m_ModeMgr->OnSetBuildRenderer(m_Type, m_Kind, startLevel, true);
  StopUpgrade();
  attackLook = false;
  if (m_ModeMgr) m_ModeMgr->OnApplyDamage(false);
  if (auto* r = Registry()) r->OnCheckResult();
}

std::optional<float> BuildBaseMgr::DamageThroughDefences(float hurt) {
  if (skillMgr && skillMgr->isEmptyCityState) return std::nullopt;
  if (skillMgr && skillMgr->isInvincible) {
    skillMgr->SetInvincibleValue(hurt);
    if (hurt <= 0) return std::nullopt;
  }
  if (!m_BuildHero || !m_BuildHero->HasHero()) return hurt;
  // The garrison is offered two fifths of the hit.
  float offered = hurt * 0.4f;
  TryHeroCapabilityInvincible(offered);
  return offered + hurt * 0.6f;
}

void BuildBaseMgr::OnApplyDamage(BuildBelong bType, float hurt, const std::function<void()>& act) {
  if (ExpeditionBuildMgr::IsHurtBehavior(bType, m_Type)) {
    const std::optional<float> through = DamageThroughDefences(hurt);
    if (!through) return;
    float damage = *through;
    if (buffMgr && buffMgr->shieldNum > 0) buffMgr->HurtByShield(damage);
    if (buffMgr && buffMgr->isHurtAddGrowth) buffMgr->StartHurtAddGrowth();
    buildHp -= damage;
    StartRoutine(OnGetAttack());
  } else {
    buildHp += hurt;
  }

  if (buildHp < 0) {
    float overflow = -buildHp;
    LastTryHeroCapabilityInvincible(overflow);
    if (overflow <= 0) {
      SoldierNum = 0;
      buildHp = 0;
    } else {
      Capture(bType, act);
    }
  }
  if (buildHp >= 0) SoldierNum = SoldiersFor(buildHp);
  InitConfig(false);
}

void BuildBaseMgr::OnSkillDamage(float hurt, bool isCanDefeat, const std::function<void()>& act) {
  const std::optional<float> through = DamageThroughDefences(hurt);
  if (!through) return;
  const float damage = *through;
  if (damage >= buildHp) {
    float excess = damage - buildHp;
    LastTryHeroCapabilityInvincible(excess);
    if (excess <= 0 && excess < damage - buildHp) {
      // The garrison took the rest: the building is empty but stands.
      SoldierNum = 0;
      buildHp = 0;
      InitConfig(false);
      return;
    }
    if (act) act();
    if (isCanDefeat) {
      CancelHero();
      StopAI();
      ResetBuildInfo(BuildBelong::Neutrality, 1, 1);
      InitTurret();
      if (m_ModeMgr) m_ModeMgr->OnSetBuildRenderer(m_Type, m_Kind, startLevel, false);
      StopUpgrade();
      attackLook = false;
      if (m_ModeMgr) m_ModeMgr->OnApplyDamage(false);
    } else {
      ResetBuildInfo(m_Type, 1, startLevel);
    }
  } else {
    buildHp -= damage;
    SoldierNum = SoldiersFor(buildHp);
  }
  InitConfig(false);
  if (auto* r = Registry()) r->OnCheckResult();
}

}  // namespace siege::battle
