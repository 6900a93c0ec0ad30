/*
 * Runs one battle building, keeping its strength and soldier count through growth, loss above the
 * limit and changes of side. Awake links it to the registry, Start adds its companion components,
 * loads its stats row and starts the loops, and those for growth and loss idle until OnGameStart
 * sets isStartGame. Stats come from the registry, or from the shipped table without one. Strength
 * is held in buildHp, and soldierPower converts between it and SoldierNum, so code that changes
 * one has to keep the other in step. The end of the battle stops the loops.
 */
#include "battle/buildings/BuildBaseMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "battle/data/BattleStats.h"
#include "battle/buildings/BoxCollider.h"
#include "battle/buildings/BuffResultMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/buildings/IBuildingAI.h"
#include "battle/buildings/OccupyClockMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/buildings/UIExpeditionInfoTips.h"
#include "battle/buildings/WorldTransform.h"
#include "battle/data/MapPoint.h"
#include "core/EventName.h"
#include "core/NumberDisplayUtils.h"
#include "engine/Engine.h"
#include "progression/HeroConfig.h"
#include "engine/Log.h"
#include "engine/TemplateFields.h"
#include "engine/WallClock.h"

namespace siege::battle {

using core::EventName;
using engine::EventBus;
using engine::Routine;

namespace {

// The match is exact and case-sensitive, and any other word throws, so a template cannot name the
// side None.
BuildBelong ParseSide(const std::string& text) {
  if (text == "Player") return BuildBelong::Player;
  if (text == "Enemy") return BuildBelong::Enemy;
  if (text == "Neutrality") return BuildBelong::Neutrality;
  if (text == "YellowEnemy") return BuildBelong::YellowEnemy;
  throw engine::TemplateError(
      "", "/m_Type", "\"m_Type\" must be Player, Enemy, Neutrality or YellowEnemy, not \"" + text + "\"");
}

// "12" for 12, "12.5" for 12.5.
std::string Shortest(float value) {
  // The shortest form of a float fits well within 32 characters, so the conversion's error code
  // needs no test.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace

BuildBaseMgr::BuildBaseMgr() = default;
BuildBaseMgr::~BuildBaseMgr() = default;

void BuildBaseMgr::Deserialize(const nlohmann::json& data) { ReadBuildFields(data, {}); }

void BuildBaseMgr::ReadBuildFields(const nlohmann::json& data, std::string_view ownField) {
  using engine::TemplateFields;
  TemplateFields::Known(
      data, {"m_Kind", "m_Type", "startLevel", "isFinalityBuild", "initialHaveHero", "m_box_hight"},
      ownField);
  int kind = TemplateFields::Required<int>(data, "m_Kind");
  // The range is tested before the cast, so a number outside it throws instead of becoming a
  // BuildKind.
  if (kind < 1 || kind > 5) throw engine::TemplateError("", "/m_Kind", "building kind must be 1..5");
  m_Kind = static_cast<BuildKind>(kind);
  // Goes through the setter so that the route version and the registry hear of the side as they do
  // for a capture.
  SetBuildBelong(ParseSide(TemplateFields::Required<std::string>(data, "m_Type")));
  startLevel = TemplateFields::Optional<int>(data, "startLevel", 1);
  if (startLevel < 1) throw engine::TemplateError("", "/startLevel", "level must be 1 or more");
  isFinalityBuild = TemplateFields::Optional<bool>(data, "isFinalityBuild", false);
  initialHaveHero = TemplateFields::Optional<bool>(data, "initialHaveHero", false);
  m_box_hight = ReadMapLength(data, "m_box_hight", 0.f);
}

ExpeditionBuildMgr* BuildBaseMgr::Registry() const { return ExpeditionBuildMgr::Instance; }

// Setting the same side again sends no notice. The new side is stored before the notices go out,
// so a listener that reads m_Type sees the new owner, while the old one is passed to the route
// version.
void BuildBaseMgr::SetBuildBelong(BuildBelong side) {
  if (m_Type == side) return;
  const BuildBelong was = m_Type;
  m_Type.side_ = side;
  RouteVersion::SideChanged(was, side);
  if (auto* r = Registry()) r->OnBuildBelongChanged(*this);
}

const IBuildingStats& BuildBaseMgr::Stats() const {
  if (auto* r = Registry()) return r->Stats();
  return BattleStats::Shipped();
}

// Set-up at creation.
void BuildBaseMgr::Awake() {
  tipText_.reserve(kTipRoom);
  if (auto* r = Registry()) {
    // The section goes into the lookups of soldier power and bonuses, so it has to be stored
    // before Start loads the stats.
    m_cfg_section = r->Section();
    if (r->attachAI && r->RunsBuildingAI()) r->attachAI(*this);
    // The occupation clock is added just for a final building in an OccupySpecific mission;
    // finalitySign remembers the side that holds it at creation.
    if (isFinalityBuild && r->GetMissionType() == MissionType::OccupySpecific) {
      m_OccupyClockMgr = GetGameObject()->AddComponent<OccupyClockMgr>();
      r->OnAddOccupyClock(m_OccupyClockMgr);
      finalitySign = m_Type;
    }
  }
  for (const char* name : {"2DSprite", "Sprite"})
    if (auto* child = GetGameObject()->Find(name)) child->SetActive(false);
}

void BuildBaseMgr::OnEnable() {
  auto& bus = EventBus::Current();
  enabledSubs_.push_back(bus.AddListener(EventName::OnGameStart, [this] { OnGameStart(); }));
  enabledSubs_.push_back(bus.AddListener<int, BuildBelong>(
      EventName::OnDragSkill, [this](int id, BuildBelong side) { OnDragSkill(id, side); }));
  enabledSubs_.push_back(bus.AddListener(EventName::OnEndDragSkill, [this] { OnEndDragSkill(); }));
}

void BuildBaseMgr::OnDisable() { enabledSubs_.clear(); }

// First activation.
void BuildBaseMgr::Start() {
  if (auto* r = Registry())
    r->OnAddBuild(this);
  else
    engine::Log::Error("Building without a registry: " + GetGameObject()->Path());
  // The order matters from here on: InitConfig reports the new row to buffMgr, and Follow needs
  // the tips component that InitMode finds or adds.
  skillMgr = GetComponent<SkillResultMgr>();
  if (!skillMgr) skillMgr = GetGameObject()->AddComponent<SkillResultMgr>();
  buffMgr = GetComponent<BuffResultMgr>();
  if (!buffMgr) buffMgr = GetGameObject()->AddComponent<BuffResultMgr>();
  AddCollider();
  InitMode();
  InitConfig(true);
  m_BuildInfoTips->Follow(*this);
  soldierGrowth = StartRoutine(OnGrowth());
  soldierReduce = StartRoutine(OnMaxReduce());
  heroRecoverHp = StartRoutine(HeroRecoverHp(15, 0.1f));
  // Room for a side's whole line-up in the garrison's icons and models.
  garrisonShelf.Prepare();
  constexpr auto kHeroes = static_cast<std::size_t>(progression::HeroConfig::MaxHeroCountInCombat);
  shownHeroIcons.reserve(kHeroes);
  runUpBuildObjs.reserve(kHeroes);
  heroDefenseManagers.reserve(kHeroes);
  dyingDefenseModels.reserve(kHeroes);
  // Kept apart from enabledSubs_, so a building that is disabled when the battle ends still stops
  // its loops.
  completedSub_ = EventBus::Current().AddListener<bool>(EventName::OnCompletedGame,
                                                        [this](bool win) { OnCompletedGame(win); });
}

void BuildBaseMgr::AddCollider() {
  // Skill detectors and ray casts find the building by its box.
  if (GetComponent<engine::Collider>()) return;
  auto* box = GetGameObject()->AddComponent<BoxCollider>();
  // A height of 0 means the default. The centre is lifted by half the height so that the box
  // stands on the building's base: a height of 3 puts it at 1.5 and spans 0 to 3.
  const float height = m_box_hight > 0 ? m_box_hight : kBoxHeight;
  box->center = {0, height / 2, 0};
  box->size = {kBoxWidth, height, kBoxWidth};
}

void BuildBaseMgr::InitMode() {
  m_ModeMgr = GetComponent<BuildModeMgr>();
  if (!m_ModeMgr) m_ModeMgr = GetGameObject()->AddComponent<BuildModeMgr>();
  m_ModeMgr->OnSetBuildRenderer(m_Type, m_Kind, startLevel, false);
  m_BuildInfoTips = GetComponent<UIExpeditionInfoTips>();
  if (!m_BuildInfoTips) m_BuildInfoTips = GetGameObject()->AddComponent<UIExpeditionInfoTips>();
  // A battle that is not viewed needs no info tips; without a registry they stay enabled.
  if (auto* r = Registry(); r != nullptr && !r->viewed) m_BuildInfoTips->SetEnabled(false);
}

// Removes the lanes that neighbours hold to this building. A lane leading to itself is passed
// over, because removing it would change the list being walked.
void BuildBaseMgr::OnDestroy() {
  if (auto* r = Registry()) r->OnRemoveBuild(this);
  // The neighbours keep no lane to a building that is gone: a route search
  // would read it.
  for (const PathInfo& lane : m_NearbyBuild)
    if (lane.m_Pos && lane.m_Pos != this) lane.m_Pos->m_NearbyBuild.RemoveTo(this);
  completedSub_.Reset();
  // An idle view would keep following the building that is gone.
  if (auto* view = GetComponent<BuildModeMgr>()) view->WakeUpdates();
}

void BuildBaseMgr::OnGameStart() {
  // Releases the growth and loss loops, which have been polling this flag every 0.1 s since Start.
  isStartGame = true;
  if (ExpeditionBuildMgr::IsHaveAIBuildBelong(m_Type)) StartAI();
}

void BuildBaseMgr::OnCompletedGame(bool) {
  StopRoutine(soldierGrowth);
  StopRoutine(soldierReduce);
  StopRoutine(heroRecoverHp);
  StopAI();
  colliderEnabled = false;
}

// The loop is created when there is no valid handle yet, and a running one is left alone, so a
// repeated call does not start a second loop.
void BuildBaseMgr::StartAI() {
  if (!enemyAI.IsValid()) {
    if (auto* ai = GetComponent<IBuildingAI>()) {
      enemyAI = ai->CreateLoop(*this);
    } else {
      // Main levels 1 and 2 have no AI component: the plain loop, if any.
      auto* r = Registry();
      if (!r || !r->plainAILoop) return;
      enemyAI = r->plainAILoop(*this);
    }
  }
  if (enemyAI.IsValid() && !enemyAI.IsRunning()) StartRoutine(enemyAI);
}

void BuildBaseMgr::StopAI() {
  if (enemyAI.IsValid()) StopRoutine(enemyAI);
}

// The number is the place among the parent's children, so reordering them changes it, while
// BuffResultMgr keeps the one it read in Awake.
int BuildBaseMgr::No() const { return GetGameObject()->GetSiblingIndex(); }

// Looked up at every call, so a change of side or kind counts at once, without loading the row
// again.
float BuildBaseMgr::soldierPower() const { return Stats().SoldierPower(m_Kind, m_Type, m_cfg_section); }

float BuildBaseMgr::SoldierPowerOf(BuildKind kind, BuildBelong side) const {
  return Stats().SoldierPower(kind, side, m_cfg_section);
}

// A building without a transform counts as standing at the origin.
engine::Vec3 BuildBaseMgr::Position() const {
  auto* t = GetComponent<WorldTransform>();
  return t ? t->position : engine::Vec3{};
}

// The row's value comes first; growthTime stands in until a row has been found.
float BuildBaseMgr::GetBuildRecoverySpeed() const {
  return m_SectionBuild_Data ? m_SectionBuild_Data->recoveryspeed : growthTime;
}

bool BuildBaseMgr::IsSoldierNumBeyondMax() const {
  return SoldierNum > maxSoldierNum + (buffMgr ? buffMgr->extraSoldierNum : 0);
}

// The flag is ignored: the garrison's health is added whenever there is a garrison.
float BuildBaseMgr::GetPower(bool) const {
  return buildHp + (m_BuildHero ? m_BuildHero->TotalCurrentHp() : 0.f);
}

// Garrisoned heroes are left out of the upper figure, and a maximum of 0 or less gives 0 instead
// of a division by zero.
float BuildBaseMgr::GetBuildHpPercentage() const {
  float max = GetPowerMax();
  return max > 0 ? buildHp / max : 0.f;
}

// The most hostile neighbour decides. An opposing one ends the search at once, a neutral one is
// remembered while the search goes on, and a building without neighbours gets 我方.
BuildNear BuildBaseMgr::GetBuildNear() const {
  BuildNear near = BuildNear::我方;
  for (const auto& info : m_NearbyBuild) {
    if (!info.m_Pos) continue;
    BuildBelong side = info.m_Pos->m_Type;
    if (side == BuildBelong::Neutrality)
      near = BuildNear::中立;
    else if (side != m_Type)
      return BuildNear::对方;
  }
  return near;
}

SoldierTypeNew BuildBaseMgr::GetSoldierType() const {
  switch (m_Kind) {
    case BuildKind::LowBarracks:
    case BuildKind::Turret:
      return SoldierTypeNew::Lancer;
    case BuildKind::HighBarracks:
    case BuildKind::OccupyPoint:
      return SoldierTypeNew::Cavalry;
    default:
      // Kinds without a case are logged and still get a type, so the caller has a value to work
      // with.
      engine::Log::Error("目前没有盾兵");
      return SoldierTypeNew::ShieldSoldier;
  }
}

int BuildBaseMgr::SoldiersFor(float hp) const {
  float p = soldierPower();
  // A side without soldier power has no soldiers rather than a division by zero.
  if (p <= 0) return 0;
  // Rounds up so that a partly hurt soldier still counts: 41 strength at a power of 10 is 5
  // soldiers, 40 is 4.
  return static_cast<int>(std::ceil(hp / p));
}

// Loads the row for the current kind and level together with the side's bonuses. With isstart the
// building is also filled to its limit; without it, the soldiers and strength it has are kept.
void BuildBaseMgr::InitConfig(bool isstart) {
  const auto& stats = Stats();
  const ExpeditionBuildData* row = stats.GetBuild(m_Kind, startLevel);
  if (!row) {
    // A map naming a level the table lacks keeps the last known stats.
    engine::Log::Error("No building row for kind " + std::to_string(static_cast<int>(m_Kind)) + " level " +
                       std::to_string(startLevel) + ": " + GetGameObject()->Path());
  } else {
    m_SectionBuild_Data = row;
  }
  // The loader holds startLevel to a row of the table; the guard keeps a
  // building made in code from overflowing.
  m_NextLevelData =
      startLevel < std::numeric_limits<int>::max() ? stats.GetBuild(m_Kind, startLevel + 1) : nullptr;
  // Side None skips the lookup and leaves the bonuses as they were.
  if (m_Type != BuildBelong::None) {
    heroPropertyData = stats.HeroExtra(m_Type, m_cfg_section);
    buildPropertyData = BuildPropertyData(stats.BuildExtra(m_Type, m_cfg_section, m_Kind));
  }
  // Reached without a row when the first lookup failed; the defaults then stay in place.
  if (!m_SectionBuild_Data) return;
  const auto& r = *m_SectionBuild_Data;
  if (isstart) {
    float p = soldierPower();
    SoldierNum = r.limit;
    // The hero bonus adds strength but no soldiers: a limit of 20, a power of 10 and a Value1 of
    // 0.25 give 200 + 2 = 202 strength for 20 soldiers.
    buildHp = p * static_cast<float>(r.limit) + std::floor(heroPropertyData.Value1 * p);
  }
  growthTime = r.recoveryspeed;
  debuff = r.debuff;
  upgradeTime = r.upgradetime;
  maxSoldierNum = r.limit;
  // Has to come after the new row is stored, because the buff shares are worked out from that
  // row's recovery speed.
  if (buffMgr) buffMgr->OnRowChanged();
  UpdateFightingCapability();
}

// Seconds until the next soldier. Buffs are taken off first, then half of Value1 times the part of
// the speed above 0.2, and the curse multiplies the rest. With growthTime and speed 2, extra 0.5,
// Value1 0.2 and curse 1.5 this is (2 - 0.5 - 0.18) * 1.5 = 1.98. The floor of 0.2 keeps large
// bonuses from bringing the wait to zero or below.
float BuildBaseMgr::GrowthInterval() const {
  float extra = buffMgr ? buffMgr->extraGrowthTime : 0.f;
  float hurt = buffMgr ? buffMgr->hurtGrowthTime : 0.f;
  float curse = skillMgr ? skillMgr->curseRatio : 1.f;
  float speed = GetBuildRecoverySpeed();
  float raw = (growthTime - extra - hurt - 0.5f * buildPropertyData.Value1 * (speed - 0.2f)) * curse;
  return std::max(0.2f, raw);
}

Routine BuildBaseMgr::OnGrowth() {
  while (true) {
    if (!isStartGame || (skillMgr && !skillMgr->isCanRecover)) {
      // The short wait hands control back; without it the loop would spin forever before the start
      // or while recovery is blocked.
      co_await engine::WaitGameSeconds(0.1);
      continue;
    }
    // The interval is fixed when the wait begins, so a buff that arrives during it speeds up the
    // following soldier, not this one.
    co_await engine::WaitGameSeconds(GrowthInterval());
    // The cap is read after the wait, so an upgrade or extra places gained meanwhile already
    // count.
    int cap = maxSoldierNum + (buffMgr ? buffMgr->extraSoldierNum : 0);
    if (SoldierNum < cap && m_Kind != BuildKind::Turret) {
      ++SoldierNum;
      buildHp = soldierPower() * static_cast<float>(SoldierNum);
    }
    UpdateFightingCapability();
  }
}

Routine BuildBaseMgr::OnMaxReduce() {
  while (true) {
    if (!isStartGame) {
      co_await engine::WaitGameSeconds(0.1);
      continue;
    }
    co_await engine::WaitGameSeconds(debuff);
    // One soldier's power is lost per debuff interval while the count is above the limit plus the
    // extra places. The strength drops first and the count follows from it: 225 at a power of 10
    // becomes 215, so 23 soldiers become 22.
    if (IsSoldierNumBeyondMax()) {
      float p = soldierPower();
      buildHp -= p;
      RaiseHurtTips("-" + Shortest(p));
      SoldierNum = SoldiersFor(buildHp);
    }
  }
}

void BuildBaseMgr::RaiseHurtTips(const std::string& text) {
  EventBus::Current().Raise<std::string, engine::GameObject*>(EventName::OnShowHurtTips, text,
                                                              GetGameObject());
}

void BuildBaseMgr::RaiseBuildTips(const std::string& text) {
  EventBus::Current().Raise<std::string, engine::GameObject*>(EventName::OnShowBuildTips, text,
                                                              GetGameObject());
}

void BuildBaseMgr::OnShowHideRange(bool value) {
  // Other kinds have no attack range to show, so the call passes them by.
  if (m_Kind == BuildKind::Turret && m_ModeMgr) m_ModeMgr->OnShowBigAttackRange(value, m_Type);
}

void BuildBaseMgr::OnDragSkill(int id, BuildBelong casterSide) {
  auto* r = Registry();
  // This can turn the flag on but not off: a missing rule or a refusal leaves it as it was.
  if (r && r->skillDropRule && r->skillDropRule(id, m_Type, casterSide)) canUseSkill = true;
}

}  // namespace siege::battle
