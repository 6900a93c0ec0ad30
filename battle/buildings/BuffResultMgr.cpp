/*
 * Turns battle buff events into values that one building reads while it grows and takes hits. The
 * handlers listen while the component is enabled, and each tests the building's side before
 * acting, so the side must be up to date when an event arrives or a buff is replayed. Growth buffs
 * are kept as fractions of the interval and turned into seconds with the current row's recovery
 * speed, so a change of row has to be followed by OnRowChanged. ResettingBuff sends the taken
 * buffs back through the same handlers, where a later value replaces an earlier one.
 */
#include "battle/buildings/BuffResultMgr.h"

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "core/ColorStringUtils.h"
#include "core/EventName.h"
#include "engine/GameObject.h"
#include "engine/Services.h"

namespace siege::battle {

using core::EventName;

namespace {

constexpr const char* kStartTipColor = "56F339";

}  // namespace

void BuffResultMgr::Awake() {
  hurtGrowthTime = 0;
  buildMgr = GetComponent<BuildBaseMgr>();
  m_ModeMgr = GetComponent<BuildModeMgr>();
  // Taken once, for comparison with the number carried by the level and stone events; -1 stands
  // for no building.
  No = buildMgr ? buildMgr->No() : -1;
}

void BuffResultMgr::OnEnable() {
  auto& bus = engine::EventBus::Current();
  subs_.push_back(bus.AddListener(EventName::OnGameStart, [this] { OnGameStart(); }));
  subs_.push_back(bus.AddListener<int, ExpeditionBuffData>(
      EventName::OnAddBuildLevel, [this](int no, const ExpeditionBuffData& b) { OnAddBuildLevel(no, b); }));
  subs_.push_back(
      bus.AddListener<int>(EventName::OnHurtEnemyBuild, [this](int no) { OnHurtEnemyBuild(no); }));
  subs_.push_back(bus.AddListener<ExpeditionBuffData>(
      EventName::OnAddBuildExtraSpace, [this](const ExpeditionBuffData& b) { OnAddBuildExtraSpace(b); }));
  subs_.push_back(bus.AddListener<ExpeditionBuffData>(
      EventName::OnAddGrowthRate, [this](const ExpeditionBuffData& b) { OnAddGrowthRate(b); }));
  subs_.push_back(bus.AddListener<ExpeditionBuffData>(
      EventName::OnAddShield, [this](const ExpeditionBuffData& b) { OnAddShield(b); }));
  subs_.push_back(bus.AddListener<ExpeditionBuffData>(
      EventName::OnAddGrowthRateByHurt, [this](const ExpeditionBuffData& b) { OnAddGrowthRateByHurt(b); }));
}

// The bus pointer is tested because the bus may be gone by now. Clearing the list keeps a later
// enable from adding to old subscriptions.
void BuffResultMgr::OnDisable() {
  if (auto* bus = engine::Services::Current().events)
    for (auto& sub : subs_) bus->RemoveListener(sub);
  subs_.clear();
}

bool BuffResultMgr::IsPlayers() const { return buildMgr && buildMgr->m_Type == BuildBelong::Player; }

// Towers never grow, so the growth buffs pass them by.
bool BuffResultMgr::GrowsSoldiers() const { return buildMgr && buildMgr->m_Kind != BuildKind::Turret; }

float BuffResultMgr::RecoverySpeed() const { return buildMgr ? buildMgr->GetBuildRecoverySpeed() : 0.f; }

float BuffResultMgr::PlayerInfantryPower() const {
  return buildMgr ? buildMgr->SoldierPowerOf(BuildKind::LowBarracks, BuildBelong::Player) : 0.f;
}

// Announces what was already held before the battle began; a buff worth 0 shows nothing.
void BuffResultMgr::OnGameStart() {
  if (shieldNum > 0 && m_ModeMgr) m_ModeMgr->护盾特效显示(shieldRare);
  auto tip = [this](const char* text) {
    engine::EventBus::Current().Raise<std::string, engine::GameObject*>(
        EventName::OnShowBuildTips, core::ColorStringUtils::GetColorString(text, kStartTipColor),
        GetGameObject());
  };
  if (extraSoldierNum > 0) tip("战力上限+");
  if (extraGrowthTime > 0) tip("造兵速度+");
}

void BuffResultMgr::OnAddBuildLevel(int no, const ExpeditionBuffData& data) {
  if (!IsPlayers() || no != No) return;
  // IsPlayers has already shown that buildMgr is not null.
  buildMgr->OnGetCanUpNum(static_cast<int>(data.value), true);
}

void BuffResultMgr::OnHurtEnemyBuild(int no) {
  if (!buildMgr || buildMgr->m_Type != BuildBelong::Enemy || no != No) return;
  stones_ = StartRoutine(FallStones());
}

// With ten gaps of 0.05 s after the 0.8 s delay, the last stone lands at 1.3 s. The power is read
// again for each hit, so it follows changes during the fall.
engine::Routine BuffResultMgr::FallStones() {
  if (m_ModeMgr) m_ModeMgr->OnFallStoneSkill();
  co_await engine::WaitGameSeconds(kStoneDelay);
  for (int i = 0; i < kStoneHits; ++i) {
    co_await engine::WaitGameSeconds(kStoneGap);
    if (buildMgr) buildMgr->OnSkillDamage(PlayerInfantryPower(), false);
  }
}

void BuffResultMgr::OnAddBuildExtraSpace(const ExpeditionBuffData& data) {
  if (IsPlayers()) extraSoldierNum = static_cast<int>(data.value);
}

void BuffResultMgr::OnAddGrowthRate(const ExpeditionBuffData& data) {
  if (!IsPlayers() || !GrowsSoldiers()) return;
  // The fraction is kept beside the seconds so that OnRowChanged can work them out again: 0.25 on
  // a 2 s row takes off 0.5 s.
  growthRate_ = data.value;
  extraGrowthTime = growthRate_ * RecoverySpeed();
}

void BuffResultMgr::OnAddGrowthRateByHurt(const ExpeditionBuffData& data) {
  if (!IsPlayers() || !GrowsSoldiers()) return;
  // This arms the bonus without shortening the interval yet; the seconds come from HurtAddGrowth.
  isHurtAddGrowth = true;
  巩固防线 = data.value;
}

void BuffResultMgr::OnAddShield(const ExpeditionBuffData& data) {
  if (!IsPlayers()) return;
  // The value multiplies the player's infantry power: 3 with a power of 10 gives 30 strength. A
  // new shield replaces what was left of the old one.
  shieldNum = data.value * PlayerInfantryPower();
  shieldRare = data.quality;
}

// A shield of 30 takes a hit of 12 whole and keeps 18; a shield of 5 lets 7 of the 12 through and
// is used up.
void BuffResultMgr::HurtByShield(float& hurt) {
  if (shieldNum >= hurt) {
    shieldNum -= hurt;
    hurt = 0;
  } else {
    hurt -= shieldNum;
    shieldNum = 0;
  }
}

void BuffResultMgr::StartHurtAddGrowth() {
  if (m_AddGrowthIetor.IsValid()) StopRoutine(m_AddGrowthIetor);
  m_AddGrowthIetor = StartRoutine(HurtAddGrowth());
}

engine::Routine BuffResultMgr::HurtAddGrowth() {
  hurtGrowthTime = 巩固防线 * RecoverySpeed();
  co_await engine::WaitGameSeconds(kHurtGrowthSeconds);
  hurtGrowthTime = 0;
}

void BuffResultMgr::ResetState() {
  // The timer is stopped before the values are cleared; left running, it would later zero a bonus
  // that began after the reset.
  if (m_AddGrowthIetor.IsValid()) StopRoutine(m_AddGrowthIetor);
  m_AddGrowthIetor.Reset();
  extraSoldierNum = 0;
  extraGrowthTime = 0;
  growthRate_ = 0;
  hurtGrowthTime = 0;
  巩固防线 = 0;
  isHurtAddGrowth = false;
  // A shield belongs to the side that took the buff: a new owner never inherits it.
  shieldNum = 0;
  shieldRare = 0;
}

void BuffResultMgr::ResettingBuff() {
  auto* registry = ExpeditionBuildMgr::Instance;
  if (registry == nullptr) return;
  for (const ExpeditionBuffData& buff : registry->TakenBuffs()) SetBuff(buff);
}

void BuffResultMgr::SetBuff(const ExpeditionBuffData& buff) {
  switch (buff.type) {
    case BuffType::兵强马壮:
      OnAddBuildExtraSpace(buff);
      break;
    case BuffType::生产双倍:
      OnAddGrowthRate(buff);
      break;
    case BuffType::巩固防线:
      OnAddGrowthRateByHurt(buff);
      break;
    default:
      break;  // the shield, the levels and the stones are given once
  }
}

// The tests for more than 0 keep an expired hit bonus from coming back, since its fraction stays
// held after the seconds run out.
void BuffResultMgr::OnRowChanged() {
  // A share kept in seconds would outlast a faster row and eat the whole interval.
  if (growthRate_ > 0) extraGrowthTime = growthRate_ * RecoverySpeed();
  if (hurtGrowthTime > 0) hurtGrowthTime = 巩固防线 * RecoverySpeed();
}

}  // namespace siege::battle
