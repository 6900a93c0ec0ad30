#include "battle/buildings/SkillResultMgr.h"

#include <algorithm>
#include <functional>
#include <string>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/BattleStats.h"
#include "battle/data/FloatText.h"
#include "battle/data/IBuildingStats.h"
#include "core/ColorStringUtils.h"
#include "core/EventName.h"
#include "engine/Engine.h"

namespace siege::battle {

using engine::Routine;

void SkillResultMgr::Awake() {
  buildMgr = GetComponent<BuildBaseMgr>();
  if (buildMgr) No = buildMgr->No();
}

BuildModeMgr* SkillResultMgr::Mode() const { return buildMgr ? buildMgr->m_ModeMgr : nullptr; }

float SkillResultMgr::SoldierPower() const { return buildMgr ? buildMgr->soldierPower() : 0.f; }

void SkillResultMgr::PlaySound(const char* name) const {
  if (auto* r = ExpeditionBuildMgr::Instance; r && r->playSound)
    r->playSound(name);
  else
    BattleFeedback::PlayOneShot(name);
}

unsigned SkillResultMgr::Take(HeldState& state) {
  ++state.holders;
  return state.epoch;
}

bool SkillResultMgr::Release(HeldState& state, unsigned epoch) {
  if (epoch != state.epoch || state.holders <= 0) return false;
  return --state.holders == 0;
}

void SkillResultMgr::Clear(HeldState& state) {
  state.holders = 0;
  ++state.epoch;
}

Routine SkillResultMgr::HoldFor(HeldState* state, unsigned epoch, double seconds, EndFn end) {
  co_await engine::WaitGameSeconds(seconds);
  if (Release(*state, epoch)) (this->*end)();
}

// ---- states and their ends ----

void SkillResultMgr::SetInvincibleValue(float& hurt) {
  if (!isInvincible) return;
  invincibleShield -= hurt;
  if (invincibleShield > 0) {
    hurt = 0;
    return;
  }
  // Used up: later hits pass unchanged until the shield's time is over.
  hurt = -invincibleShield;
  invincibleShield = 0;
  if (auto* m = Mode()) m->怜香惜玉(false);
}

void SkillResultMgr::EndShield() {
  isInvincible = false;
  invincibleShield = 0;
  if (auto* m = Mode()) m->怜香惜玉(false);
}

void SkillResultMgr::EndCurse() {
  curseRatio = 1;
  if (auto* m = Mode()) m->悲歌(false);
}

void SkillResultMgr::EndFreeze() {
  isFrozen = false;
  if (auto* m = Mode()) m->美丽冻人(false);
}

void SkillResultMgr::EndBurn() {
  Clear(burn_);
  isCanRecover = true;
  if (auto* m = Mode()) m->火攻(false);
}

void SkillResultMgr::EndEmptyFort() {
  isEmptyCityState = false;
  if (auto* m = Mode()) m->空城计(false);
}

void SkillResultMgr::EndRaidEffect() {
  if (auto* m = Mode()) m->OnRaidSkill(false);
}
void SkillResultMgr::EndFireEffect() {
  if (auto* m = Mode()) m->OnFireSkill(false);
}
void SkillResultMgr::EndAddSoldierEffect() {
  if (auto* m = Mode()) m->救死扶伤(false);
}
void SkillResultMgr::EndBigSwordEffect() {
  if (auto* m = Mode()) m->OnBigSwordSkill(false);
}

void SkillResultMgr::OnOwnerChanged() {
  if (shield_.holders > 0 || isInvincible) {
    Clear(shield_);
    EndShield();
  }
  if (curse_.holders > 0 || curseRatio != 1) {
    Clear(curse_);
    EndCurse();
  }
  if (freeze_.holders > 0 || isFrozen) {
    Clear(freeze_);
    EndFreeze();
  }
  if (burn_.holders > 0 || !isCanRecover) EndBurn();
  if (emptyFort_.holders > 0 || isEmptyCityState) {
    Clear(emptyFort_);
    EndEmptyFort();
  }
}

// ---- strike series ----

Routine SkillResultMgr::HostileStrikes(int num, BuildBelong bl) {
  float amount = SoldierPower();
  const std::function<void()> captured = [&amount] { amount = 0; };
  for (int i = 0; i < num; ++i) {
    co_await engine::WaitGameSeconds(kStrikeGap);
    if (buildMgr) buildMgr->OnApplyDamage(bl, amount, captured);
  }
}

Routine SkillResultMgr::Reinforcements(int num) {
  const float amount = SoldierPower();
  for (int i = 0; i < num; ++i) {
    co_await engine::WaitGameSeconds(kStrikeGap);
    if (buildMgr) buildMgr->OnApplyDamage(buildMgr->m_Type, amount);
  }
}

Routine SkillResultMgr::SkillStrikes(int num, float amount) {
  for (int i = 0; i < num; ++i) {
    co_await engine::WaitGameSeconds(kStrikeGap);
    if (buildMgr) buildMgr->OnSkillDamage(amount, false);
  }
}

void SkillResultMgr::RaidSkill(int num, BuildBelong bl) {
  if (auto* m = Mode()) m->OnRaidSkill(true);
  StartRoutine(Raid(num, bl, Take(raidEffect_)));
}

Routine SkillResultMgr::Raid(int num, BuildBelong bl, unsigned epoch) {
  co_await HostileStrikes(num, bl);
  co_await engine::WaitGameSeconds(2);
  if (Release(raidEffect_, epoch)) EndRaidEffect();
}

void SkillResultMgr::FireSkill(int hurt, BuildBelong) {
  if (auto* m = Mode()) m->OnFireSkill(true);
  StartRoutine(Fire(hurt, Take(fireEffect_)));
}

Routine SkillResultMgr::Fire(int hurt, unsigned epoch) {
  co_await SkillStrikes(hurt, SoldierPower());
  if (Release(fireEffect_, epoch)) EndFireEffect();
}

void SkillResultMgr::ThunderResult(float hurt) { StartRoutine(Thunder(hurt)); }

Routine SkillResultMgr::Thunder(float hurt) {
  co_await engine::WaitGameSeconds(0.3);
  if (buildMgr) buildMgr->OnSkillDamage(hurt, false);
  co_await engine::WaitGameSeconds(0.5);
}

void SkillResultMgr::无双一击(int num, BuildBelong bl) {
  PlaySound("无双一击");
  if (auto* m = Mode()) m->无双一击(true);
  StartRoutine(HostileStrikes(num, bl));
}

void SkillResultMgr::青龙偃月(int num, BuildBelong bl) {
  if (auto* m = Mode()) m->青龙偃月(true);
  PlaySound("青龙偃月");
  StartRoutine(HostileStrikes(num, bl));
}

void SkillResultMgr::兴国安邦(int num) { StartRoutine(Blessing(num)); }

Routine SkillResultMgr::Blessing(int num) {
  PlaySound("兴国安邦");
  if (buildMgr) buildMgr->OnGetCanUpNum(1, true);
  co_await Reinforcements(num);
}

void SkillResultMgr::救死扶伤(int num) {
  PlaySound("号令冲锋");
  if (auto* m = Mode()) m->救死扶伤(true);
  StartRoutine(Aid(num, Take(addSoldierEffect_)));
}

Routine SkillResultMgr::Aid(int num, unsigned epoch) {
  co_await Reinforcements(num);
  co_await engine::WaitGameSeconds(1);
  if (Release(addSoldierEffect_, epoch)) EndAddSoldierEffect();
}

void SkillResultMgr::UltimateSkill(int num) {
  if (auto* m = Mode()) m->OnBigSwordSkill(true);
  StartRoutine(Ultimate(num, Take(bigSwordEffect_)));
}

Routine SkillResultMgr::Ultimate(int num, unsigned epoch) {
  // Every strike is one of the player's basic soldiers, whoever owns the building.
  const auto* r = ExpeditionBuildMgr::Instance;
  const IBuildingStats& stats = r ? r->Stats() : BattleStats::Shipped();
  const float amount =
      stats.SoldierPower(BuildKind::LowBarracks, BuildBelong::Player, r ? r->Section() : nullptr);
  co_await engine::WaitGameSeconds(0.7);
  PlaySound("海皇之怒");
  co_await engine::WaitGameSeconds(0.3);
  co_await SkillStrikes(num, amount);
  if (Release(bigSwordEffect_, epoch)) EndBigSwordEffect();
}

// ---- timed states ----

void SkillResultMgr::怜香惜玉(int num, float time, BuildBelong) {
  if (auto* m = Mode()) m->怜香惜玉(true);
  PlaySound("怜香惜玉");
  isInvincible = true;
  // A second shield replaces what is left of the first.
  invincibleShield = SoldierPower() * static_cast<float>(num);
  StartRoutine(HoldFor(&shield_, Take(shield_), time, &SkillResultMgr::EndShield));
}

void SkillResultMgr::空城计(float time) {
  if (auto* m = Mode()) m->空城计(true);
  PlaySound("空城计");
  isEmptyCityState = true;
  StartRoutine(HoldFor(&emptyFort_, Take(emptyFort_), time, &SkillResultMgr::EndEmptyFort));
}

void SkillResultMgr::美丽冻人(float time, float power) {
  const unsigned epoch = Take(freeze_);
  isFrozen = true;
  if (auto* m = Mode()) m->美丽冻人(true);
  if (power > 0 && buildMgr) buildMgr->OnSkillDamage(power, false);
  StartRoutine(HoldFor(&freeze_, epoch, time, &SkillResultMgr::EndFreeze));
}

void SkillResultMgr::悲歌(int num, float ratio, float time, BuildBelong) {
  if (buildMgr) buildMgr->OnSkillDamage(SoldierPower() * static_cast<float>(num), false);
  if (auto* m = Mode()) m->悲歌(true);
  curseRatio = ratio;
  StartRoutine(HoldFor(&curse_, Take(curse_), time, &SkillResultMgr::EndCurse));
}

void SkillResultMgr::火攻(float time, int num, BuildBelong) {
  PlaySound("火攻");
  if (auto* m = Mode()) m->火攻(true);
  isCanRecover = false;
  StartRoutine(Burn(time, num, Take(burn_)));
}

Routine SkillResultMgr::Burn(float time, int num, unsigned epoch) {
  const float amount = SoldierPower() * static_cast<float>(num);
  // Falling to neutral puts every fire of the building out.
  const std::function<void()> fell = [this] { EndBurn(); };
  const int ticks = static_cast<int>(time * 2);
  for (int i = 0; i < ticks; ++i) {
    co_await engine::WaitGameSeconds(kBurnTick);
    if (burn_.epoch != epoch) co_return;
    if (buildMgr) buildMgr->OnSkillDamage(amount, true, fell);
  }
  if (Release(burn_, epoch)) {
    isCanRecover = true;
    if (auto* m = Mode()) m->火攻(false);
  }
}

// ---- one-off hits ----

void SkillResultMgr::残暴(float power) {
  if (buildMgr) buildMgr->OnSkillDamage(power, false);
}

void SkillResultMgr::残暴充能(int ratio, float& power) {
  power = 0;
  if (!buildMgr) return;
  const float before = buildMgr->GetPower();
  buildMgr->OnSkillDamage(static_cast<float>(ratio) / 100.f * before, false);
  // A shield or an empty fort keeps the soldiers home; only what left counts.
  power = std::max(0.f, before - buildMgr->GetPower());
  if (auto* m = Mode()) m->残暴(true);
  const std::string text = core::ColorStringUtils::GetColorString("战力减少-" + FloatText(power), "FF0000");
  engine::EventBus::Current().Raise<std::string, engine::GameObject*>(core::EventName::OnShowBuildTips, text,
                                                                      GetGameObject());
}

}  // namespace siege::battle
