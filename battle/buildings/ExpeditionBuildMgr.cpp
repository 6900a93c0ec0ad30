/*
 * Keeps the battle's books: which buildings and units each side has, the buffs taken, the starting
 * heroes and the outcome. Buildings file themselves through OnAddBuild and report a new owner
 * through OnBuildBelongChanged, which keeps the per-side lists and counts in step with the full
 * list. Units sit in one list per side and in a grid, and queries skip handles gone empty. The
 * result checks read those counts and lists and end in EndBattle, or raise a mission event for
 * others to act on. Half a second after the start, the heroes are spread over the buildings
 * registered by then.
 */
#include "battle/buildings/ExpeditionBuildMgr.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/data/BattleStats.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/data/IExpeditionScene.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/buildings/OccupyClockMgr.h"
#include "battle/data/SectionData.h"
#include "battle/data/RouteVersion.h"
#include "core/EventName.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "progression/HeroConfig.h"

namespace siege::battle {

using core::EventName;

ExpeditionBuildMgr* ExpeditionBuildMgr::Instance = nullptr;

// The registry must be there before the map's buildings wake, so it takes
// the instance slot as soon as it exists.
ExpeditionBuildMgr::ExpeditionBuildMgr() { Instance = this; }

// Clears the slot only while it still points here, so a registry that has since taken over is not
// wiped out.
ExpeditionBuildMgr::~ExpeditionBuildMgr() {
  if (Instance == this) Instance = nullptr;
}

void ExpeditionBuildMgr::Awake() {
  // Takes the slot back if another registry was constructed since this one.
  Instance = this;
  drag_index = -1;
  buffSub_ = engine::EventBus::Current().AddListener<ExpeditionBuffData>(
      EventName::OnBuffGet, [this](const ExpeditionBuffData& buff) { OnSelectBuff(buff); });
}

void ExpeditionBuildMgr::Start() { placement_ = StartRoutine(PlaceHeroesAfterStart()); }

void ExpeditionBuildMgr::OnDestroy() {
  // The listener captures this object, so it must be gone before the object is.
  buffSub_.Reset();
  if (Instance == this) Instance = nullptr;
}

void ExpeditionBuildMgr::OnSelectBuff(const ExpeditionBuffData& buff) {
  // Recorded before the switch, so buffs with no case of their own, and a gift that finds no
  // building, are still in the list.
  takenBuffs_.push_back(buff);
  auto& bus = engine::EventBus::Current();
  switch (buff.type) {
    case BuffType::幸运礼物: {
      std::vector<BuildBaseMgr*> below;
      for (auto* b : OnGetBuildsByType(BuildBelong::Player, false))
        if (!b->isMaxLevel()) below.push_back(b);
      if (below.empty()) {
        engine::Log::Info("都最大级别了!");
        return;
      }
      auto* random = engine::Services::Current().random;
      // Without a random service the first candidate is taken.
      int pick = random ? random->Range(0, static_cast<int32_t>(below.size())) : 0;
      bus.Raise<int, ExpeditionBuffData>(EventName::OnAddBuildLevel,
                                         below[static_cast<std::size_t>(pick)]->No(), buff);
      return;
    }
    case BuffType::天降陨石:
      // Up to three different buildings, fewer when the enemy holds fewer. The loop runs over a
      // copy, so changes to the registry's lists do not disturb it.
      for (auto* b : OnGetRandomNumBuildsByType(BuildBelong::Enemy, 3))
        bus.Raise<int>(EventName::OnHurtEnemyBuild, b->No());
      return;
    case BuffType::兵强马壮:
      bus.Raise<ExpeditionBuffData>(EventName::OnAddBuildExtraSpace, buff);
      return;
    case BuffType::生产双倍:
      bus.Raise<ExpeditionBuffData>(EventName::OnAddGrowthRate, buff);
      return;
    case BuffType::护盾:
      bus.Raise<ExpeditionBuffData>(EventName::OnAddShield, buff);
      return;
    case BuffType::巩固防线:
      bus.Raise<ExpeditionBuffData>(EventName::OnAddGrowthRateByHurt, buff);
      return;
    case BuffType::冷却缩减:
      bus.Raise<ExpeditionBuffData>(EventName::OnReduceSkillCD, buff);
      return;
    default:
      return;  // applied where the units or the buildings read them
  }
}

void ExpeditionBuildMgr::SetSection(const SectionData* section) {
  section_ = section;
  // A null section keeps the types and level id of the one before, which RunsBuildingAI then falls
  // back on.
  if (section) {
    sectionType_ = section->SectionType;
    missionType_ = section->mission_type;
    levelId_ = section->levelid;
  }
}

const IBuildingStats& ExpeditionBuildMgr::Stats() const {
  return stats_ ? *stats_ : static_cast<const IBuildingStats&>(BattleStats::Shipped());
}

bool ExpeditionBuildMgr::RunsBuildingAI() const {
  int level = section_ ? section_->levelid : levelId_;
  // In the main section, levels 1 and 2 run without building AI and level 3 is the first with it;
  // other section types have it at each level.
  return level > 2 || sectionType_ != SectionType::Main;
}

void ExpeditionBuildMgr::SetStartHeroes(BuildBelong side, HeroList heroes) {
  switch (side) {
    case BuildBelong::Player:
      playerHeroes_ = std::move(heroes);
      break;
    case BuildBelong::Enemy:
      enemyHeroes_ = std::move(heroes);
      // Marks the list as given even when it is empty: an empty list then means no heroes, while
      // an unset one falls back to the section's record. The player has no such fallback and so
      // needs no flag.
      enemyHeroesSet_ = true;
      break;
    case BuildBelong::YellowEnemy:
      yellowHeroes_ = std::move(heroes);
      yellowHeroesSet_ = true;
      break;
    default:
      engine::Log::Error("Heroes of a side that holds no heroes were ignored");
  }
}

// Finds the place by registration number: 3 goes into 1, 4, 6 ahead of the 4. A captured building
// thus takes its old rank among the new side's, and ties in the queries below fall the same way
// whatever the order of captures.
void ExpeditionBuildMgr::Insert(FiledList& list, const Filed& f) {
  auto at = std::lower_bound(list.begin(), list.end(), f.seq,
                             [](const Filed& a, std::uint64_t seq) { return a.seq < seq; });
  list.insert(at, f);
}

void ExpeditionBuildMgr::Erase(FiledList& list, std::uint64_t seq) {
  auto at = std::lower_bound(list.begin(), list.end(), seq,
                             [](const Filed& a, std::uint64_t s) { return a.seq < s; });
  // The search gives the first number not below seq, which may be another building's, hence the
  // comparison before erasing.
  if (at != list.end() && at->seq == seq) list.erase(at);
}

void ExpeditionBuildMgr::OnAddBuild(BuildBaseMgr* build) {
  // A building already filed is ignored; a second entry would throw off the counts the result
  // checks compare.
  if (!build || filing_.contains(build)) return;
  RouteVersion::Bump();
  // Remembers the side it is filed under, since by the time a change is reported the building
  // itself shows only the new one.
  const Filing filing{nextSeq_++, build->m_Type, build->m_Kind == BuildKind::EmptyPoint};
  filing_.emplace(build, filing);
  m_BuildList.push_back(build);
  // Every side's list has room for every building, so a capture never grows one.
  for (FiledList& list : bySide_)
    if (list.capacity() < m_BuildList.size()) list.reserve(std::max(2 * list.capacity(), m_BuildList.size()));
  // Registration order only grows, so a new building goes last in its list.
  (filing.empty ? empties_ : bySide_[SideSlot(filing.side)]).push_back({filing.seq, build});
  // Empty points count for their side too, although they are kept in a list of their own.
  ++sideCount_[SideSlot(filing.side)];
}

void ExpeditionBuildMgr::OnRemoveBuild(BuildBaseMgr* build) {
  auto it = filing_.find(build);
  if (it == filing_.end()) return;
  RouteVersion::Bump();
  // Copied, because erasing the entry ends the life of what the iterator refers to, and the side
  // and number are still needed.
  const Filing filing = it->second;
  filing_.erase(it);
  // Uses the filed side rather than the building's own, so the search goes to the list that really
  // holds it.
  Erase(filing.empty ? empties_ : bySide_[SideSlot(filing.side)], filing.seq);
  --sideCount_[SideSlot(filing.side)];
  m_BuildList.erase(std::find(m_BuildList.begin(), m_BuildList.end(), build));
}

// To be called after m_Type has changed: the filing still names the old side and the building the
// new one. An empty point moves only in the counts, since its list is not split by side.
void ExpeditionBuildMgr::OnBuildBelongChanged(BuildBaseMgr& build) {
  auto it = filing_.find(&build);
  if (it == filing_.end()) return;  // not registered yet: filed by its side when it is
  Filing& filing = it->second;
  --sideCount_[SideSlot(filing.side)];
  if (!filing.empty) {
    Erase(bySide_[SideSlot(filing.side)], filing.seq);
    Insert(bySide_[SideSlot(build.m_Type)], {filing.seq, &build});
  }
  filing.side = build.m_Type;
  ++sideCount_[SideSlot(filing.side)];
}

ExpeditionBuildMgr::UnitList* ExpeditionBuildMgr::ListOf(BuildBelong side) {
  switch (side) {
    case BuildBelong::Player:
      return &m_PlayerSoldiers;
    case BuildBelong::Enemy:
      return &m_EnemySoldiers;
    case BuildBelong::YellowEnemy:
      return &m_YellowEnemySoldiers;
    default:
      return nullptr;
  }
}

const ExpeditionBuildMgr::UnitList* ExpeditionBuildMgr::ListOf(BuildBelong side) const {
  return const_cast<ExpeditionBuildMgr*>(this)->ListOf(side);
}

// Drops entries whose unit is gone and keeps the order of the rest, on which tie-breaking in the
// unit queries depends.
void ExpeditionBuildMgr::Purge(UnitList& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
}

bool ExpeditionBuildMgr::HasLiveUnit(const UnitList& list) {
  return std::any_of(list.begin(), list.end(), [](const auto& h) { return static_cast<bool>(h); });
}

void ExpeditionBuildMgr::OnAddSoldiers(ISoldierPathFinding* unit) {
  if (!unit) return;
  if (auto* list = ListOf(unit->m_BelongType)) {
    // List and grid take the same side; a unit of a side without a list enters neither.
    list->push_back(unit);
    soldierGrid_.Add(*unit, unit->m_BelongType);
  }
}

void ExpeditionBuildMgr::ReserveSoldiers(std::size_t units) {
  // A list holds emptied entries too until they are a quarter of all listed,
  // and any one side may field every unit.
  const std::size_t listed = units + units / 3 + 1;
  for (UnitList* list : {&m_EnemySoldiers, &m_PlayerSoldiers, &m_YellowEnemySoldiers}) list->reserve(listed);
  soldierGrid_.Reserve(listed);
}

void ExpeditionBuildMgr::OnReduceSoldiers(ISoldierPathFinding* unit) {
  if (!unit) return;
  // Looks only in the list of the unit's present side, so that must still be the one it was added
  // under. A unit not found leaves list, grid and count untouched.
  auto* list = ListOf(unit->m_BelongType);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const auto& h) { return h.Get() == unit; });
  if (it == list->end()) return;
  soldierGrid_.Remove(*unit, unit->m_BelongType);
  // Every arrival and death leaves: emptied in place, the later units are
  // not moved each time, and every query skips empty handles already. The
  // lists are compacted, order kept, once a quarter of them is left empty so.
  it->Reset();
  const std::size_t listed = m_EnemySoldiers.size() + m_PlayerSoldiers.size() + m_YellowEnemySoldiers.size();
  // With 12 entries listed, the first two removals give 4 and 8 and return; the third gives 12,
  // which is not below 12, and compacts all three lists.
  if (++emptied_ * 4 < listed) return;
  Purge(m_EnemySoldiers);
  Purge(m_PlayerSoldiers);
  Purge(m_YellowEnemySoldiers);
  emptied_ = 0;
}

// A copy in registration order, so a caller may change sides or remove buildings while going
// through it.
std::vector<BuildBaseMgr*> ExpeditionBuildMgr::OnGetBuildsByType(BuildBelong side,
                                                                 bool isIncludeEmpty) const {
  std::vector<BuildBaseMgr*> out;
  out.reserve(FiledOf(side).size() + (isIncludeEmpty ? empties_.size() : 0));
  ForEachBuild(side, isIncludeEmpty, [&](BuildBaseMgr* b) { out.push_back(b); });
  return out;
}

std::vector<BuildBaseMgr*> ExpeditionBuildMgr::GetBuildsExceptByType(BuildBelong side) const {
  std::vector<BuildBaseMgr*> out;
  // Goes through the full list, so empty points owned by another side are included, unlike in the
  // per-side queries that leave them out.
  for (auto* b : m_BuildList)
    if (b->m_Type != BuildBelong::Neutrality && b->m_Type != side) out.push_back(b);
  return out;
}

BuildBaseMgr* ExpeditionBuildMgr::OnGetWeakestBuildByType(BuildBelong side) const {
  BuildBaseMgr* best = nullptr;
  ForEachBuild(side, false, [&](BuildBaseMgr* b) {
    // Strictly less, so among equals the building registered first wins. With no building the
    // result is null.
    if (!best || b->GetPower(true) < best->GetPower(true)) best = b;
  });
  return best;
}

BuildBaseMgr* ExpeditionBuildMgr::OnGetRandomBuildByType(BuildBelong side) const {
  int count = 0;
  ForEachBuild(side, false, [&](BuildBaseMgr*) { ++count; });
  if (count == 0) return nullptr;
  auto* random = engine::Services::Current().random;
  int pick = random ? random->Range(0, static_cast<int32_t>(count)) : 0;
  BuildBaseMgr* picked = nullptr;
  ForEachBuild(side, false, [&](BuildBaseMgr* b) {
    // Counts down once per building and goes on below zero, so it matches once: a pick of 1 among
    // three reads 1, 0, -1 and takes the second.
    if (pick-- == 0) picked = b;
  });
  return picked;
}

std::vector<BuildBaseMgr*> ExpeditionBuildMgr::OnGetRandomNumBuildsByType(BuildBelong side, int num) const {
  auto pool = OnGetBuildsByType(side, false);
  if (num <= 0 || pool.empty()) return {};
  // Fewer than asked for: all of them, in registration order. An exact match goes through the draw
  // and comes out in drawn order.
  if (static_cast<int>(pool.size()) < num) return pool;
  std::vector<BuildBaseMgr*> out;
  auto* random = engine::Services::Current().random;
  for (int i = 0; i < num; ++i) {
    int pick = random ? random->Range(0, static_cast<int32_t>(pool.size())) : 0;
    out.push_back(pool[static_cast<std::size_t>(pick)]);
    // A drawn building leaves the pool, so none comes twice. Drawing index 0 twice from A, B, C
    // gives A, then B.
    pool.erase(pool.begin() + pick);
  }
  return out;
}

BuildBaseMgr* ExpeditionBuildMgr::GetLowestLevelByType(BuildBelong side) const {
  BuildBaseMgr* best = nullptr;
  ForEachBuild(side, false, [&](BuildBaseMgr* b) {
    // Fully upgraded buildings are passed over, so the result is null when the side has nothing
    // left to upgrade.
    if (b->isMaxLevel()) return;
    if (!best || b->OnGetBuildLevel() < best->OnGetBuildLevel()) best = b;
  });
  return best;
}

int ExpeditionBuildMgr::CountOf(BuildBelong side) const {
  return sideCount_[SideSlot(side)];
}

bool ExpeditionBuildMgr::IsAllBuildByType(BuildBelong side) const {
  // Empty points are in both numbers, so one held by another side makes this false. With no
  // building registered it is true for whichever side is asked.
  return static_cast<std::size_t>(CountOf(side)) == m_BuildList.size();
}

bool ExpeditionBuildMgr::IsAllBelongByType(BuildBelong side) const {
  int count = CountOf(side);
  // Neutral buildings do not stand in the way: 3 own and 2 neutral out of 5 pass. The test keeps
  // the neutral side from being counted twice when it is the one asked about.
  if (side != BuildBelong::Neutrality) count += CountOf(BuildBelong::Neutrality);
  return static_cast<std::size_t>(count) == m_BuildList.size();
}

bool ExpeditionBuildMgr::IsOccupySpecific(BuildBelong side) const {
  // One building marked as final is enough, even if the map has several.
  return std::any_of(m_BuildList.begin(), m_BuildList.end(),
                     [&](auto* b) { return b->isFinalityBuild && b->m_Type == side; });
}

bool ExpeditionBuildMgr::IsHaveAmountLevelBuild(BuildBelong side, int num, int level) const {
  int count = 0;
  ForEachBuild(side, false, [&](BuildBaseMgr* b) {
    // Higher levels count towards the goal as well.
    if (b->OnGetBuildLevel() >= level) ++count;
  });
  return count >= num;
}

BuildBaseMgr* ExpeditionBuildMgr::GetBuildByNo(int no) const {
  for (auto* b : m_BuildList)
    if (b->No() == no) return b;
  return nullptr;
}

std::vector<ISoldierPathFinding*> ExpeditionBuildMgr::GetSoldiersByBelong(BuildBelong side) const {
  std::vector<ISoldierPathFinding*> out;
  if (const auto* list = ListOf(side))
    for (const auto& h : *list)
      if (h) out.push_back(h.Get());
  return out;
}

std::vector<ISoldierPathFinding*> ExpeditionBuildMgr::GetAnotherEnemySoldiers(BuildBelong side) const {
  // The order fixes which side's units come first in the result, and GetNearSoldier repeats it for
  // its ties.
  std::vector<BuildBelong> order;
  switch (side) {
    case BuildBelong::Player:
      order = {BuildBelong::Enemy, BuildBelong::YellowEnemy};
      break;
    case BuildBelong::Enemy:
      order = {BuildBelong::Player, BuildBelong::YellowEnemy};
      break;
    case BuildBelong::Neutrality:
      order = {BuildBelong::Enemy, BuildBelong::Player, BuildBelong::YellowEnemy};
      break;
    case BuildBelong::YellowEnemy:
      order = {BuildBelong::Enemy, BuildBelong::Player};
      break;
    default:
      return {};
  }
  std::vector<ISoldierPathFinding*> out;
  for (auto s : order)
    for (auto* u : GetSoldiersByBelong(s)) out.push_back(u);
  return out;
}

std::vector<ISoldierPathFinding*> ExpeditionBuildMgr::GetAttackSoldier(BuildBelong side) const {
  std::vector<ISoldierPathFinding*> out;
  for (auto* u : GetSoldiersByBelong(side))
    if (u->IsAttackEnemy()) out.push_back(u);
  return out;
}

ISoldierPathFinding* ExpeditionBuildMgr::GetAttackSoldier(BuildBelong side, std::string_view teamid) const {
  ISoldierPathFinding* found = nullptr;
  ForEachSoldier(side, [&](ISoldierPathFinding* u) {
    // Keeps the first match in list order, passing over units of that team without power; the walk
    // goes on but nothing replaces the find.
    if (!found && std::string_view(u->TeamId) == teamid && u->GetPower() > 0) found = u;
  });
  return found;
}

ISoldierPathFinding* ExpeditionBuildMgr::GetNearSoldier(BuildBelong side, engine::Vec3 position,
                                                        float r) const {
  // Every tower asks ten times a second: the lists are walked in place, in
  // the order GetAnotherEnemySoldiers gives, rather than copied.
  BuildBelong order[3];
  int sides = 0;
  switch (side) {
    case BuildBelong::Player:
      order[sides++] = BuildBelong::Enemy;
      order[sides++] = BuildBelong::YellowEnemy;
      break;
    case BuildBelong::Enemy:
      order[sides++] = BuildBelong::Player;
      order[sides++] = BuildBelong::YellowEnemy;
      break;
    case BuildBelong::Neutrality:
      order[sides++] = BuildBelong::Enemy;
      order[sides++] = BuildBelong::Player;
      order[sides++] = BuildBelong::YellowEnemy;
      break;
    case BuildBelong::YellowEnemy:
      order[sides++] = BuildBelong::Enemy;
      order[sides++] = BuildBelong::Player;
      break;
    default:
      return nullptr;
  }
  ISoldierPathFinding* best = nullptr;
  // Also an upper limit: a unit 10000 or more away is not found, however large r is.
  float bestDistance = 10000;
  for (int k = 0; k < sides; ++k) {
    const auto* list = ListOf(order[k]);
    if (!list) continue;
    for (const auto& h : *list) {
      auto* u = h.Get();
      if (!u) continue;
      engine::Vec3 p = u->GetPosition();
      float dx = p.x - position.x, dz = p.z - position.z;
      // Flat distance, height ignored: offsets of 3 in x and 4 in z give 5.
      float d = std::sqrt(dx * dx + dz * dz);
      // A unit exactly at r is in reach. At equal distance the one seen first stays, so the side
      // listed earlier wins. Power is asked last, only for units that would otherwise be taken.
      if (d < bestDistance && d <= r && u->GetPower() > 0) {
        best = u;
        bestDistance = d;
      }
    }
  }
  return best;
}

int ExpeditionBuildMgr::OnGetSoldierNum(BuildBelong side) const {
  const auto* list = ListOf(side);
  // A side without a unit list gives 0 even if it owns buildings, so neutral garrisons are not
  // counted here.
  if (!list) return 0;
  // Counted in place, as GetSoldiersByBelong and OnGetBuildsByType would list them.
  int total = 0;
  for (const auto& h : *list)
    if (h) ++total;
  for (const Filed& f : FiledOf(side)) total += f.build->SoldierNum;
  return total;
}

int ExpeditionBuildMgr::GetSoldierPowerByBuildBelong(BuildBelong side) const {
  const auto* list = ListOf(side);
  if (!list) return 0;
  // Read every frame by the scene: summed in place, in the order of GetSoldiersByBelong
  // then OnGetBuildsByType, so the total is the same to the last bit.
  double total = 0;
  for (const auto& h : *list)
    if (auto* u = h.Get()) total += u->GetPower();
  for (const Filed& f : FiledOf(side)) total += f.build->GetPower(true);
  // Fractions are cut once, at the end: two units of 2.6 make 5.2 and so 5, where cutting each
  // first would give 4.
  return static_cast<int>(total);
}

// Neutral on either end is no hostile act, nor is a side against itself.
bool ExpeditionBuildMgr::IsHurtEnemyBehavior(BuildBelong target, BuildBelong attacker) {
  return target != BuildBelong::Neutrality && attacker != BuildBelong::Neutrality && target != attacker;
}

bool ExpeditionBuildMgr::IsHaveAIBuildBelong(BuildBelong side) {
  return side == BuildBelong::Enemy || side == BuildBelong::YellowEnemy;
}

// A side is out when it owns no building, empty points included, and has no unit left alive. A
// side without a unit list is never out.
bool ExpeditionBuildMgr::IsDeadByBuildBlong(BuildBelong side) const {
  const auto* list = ListOf(side);
  if (!list) return false;
  if (CountOf(side) > 0) return false;
  return !HasLiveUnit(*list);
}

void ExpeditionBuildMgr::EndBattle(bool isWin) {
  // Can be reached more than once, as the checks run again after each arrival and death. The first
  // outcome is the one kept, while the scene is told every time.
  ++endedCount;
  if (endedCount == 1) lastOutcome = isWin;
  if (scene_) scene_->OnCompleteGame(isWin);
}

void ExpeditionBuildMgr::OnCheckResult() {
  // Runs after every arrival and death: the checks read only live units
  // (empty handles are skipped), so the lists are not compacted here.
  switch (sectionType_) {
    case SectionType::PVPVP:
      PVPVPCheck();
      break;
    case SectionType::PVP:
      PVPCheck();
      break;
    // Section types other than the two arena ones follow the mission rules.
    default:
      NormalCheck();
  }
}

void ExpeditionBuildMgr::NormalCheck() {
  auto& bus = engine::EventBus::Current();
  // A beaten enemy does not end the battle here: the two occupation missions get an event and the
  // others nothing. It is raised again at each check for as long as the enemy stays out.
  if (IsDeadByBuildBlong(BuildBelong::Enemy)) {
    if (missionType_ == MissionType::OccupySpecific)
      bus.Raise<BuildBelong>(EventName::OnMissionOccupyClock, BuildBelong::Player);
    else if (missionType_ == MissionType::OccupyAll)
      bus.Raise(EventName::OnMissionOccupyAll);
  }
  if (IsDeadByBuildBlong(BuildBelong::Player)) EndBattle(false);
  if (missionType_ == MissionType::OwnLevelBuild && IsOwnLevelBuildReached()) EndBattle(true);
}

bool ExpeditionBuildMgr::IsOwnLevelBuildReached() const {
  std::optional<SectionData::LevelBuildGoal> goal;
  if (section_) goal = section_->GetOwnLevelBuildGoal();
  if (!goal) {
    // A bad parameter is the validator's to report; the level is then only lost on time.
    if (!badGoalLogged_ && section_)
      engine::Log::Error("关卡任务参数错误：" + section_->para + " (level " + std::to_string(levelId_) + ")");
    // The check runs over and over, so a faulty parameter is logged once and not on each pass.
    badGoalLogged_ = true;
    return false;
  }
  return IsHaveAmountLevelBuild(BuildBelong::Player, goal->count, goal->level);
}

void ExpeditionBuildMgr::PVPCheck() {
  // The enemy is looked at first, so if both sides are out at the same check, the player wins.
  if (IsDeadByBuildBlong(BuildBelong::Enemy)) {
    ranking = ArenaRanking::第一;
    EndBattle(true);
  } else if (IsDeadByBuildBlong(BuildBelong::Player)) {
    ranking = ArenaRanking::第二;
    EndBattle(false);
  }
}

void ExpeditionBuildMgr::PVPVPCheck() {
  bool decided = false, win = false;
  if (IsDeadByBuildBlong(BuildBelong::Player)) {
    decided = true;
    // The player goes out third while both rivals still have buildings, and second once one of
    // them has none; second place counts as a win.
    if (OnGetBuildsByType(BuildBelong::Enemy, true).empty() ||
        OnGetBuildsByType(BuildBelong::YellowEnemy, true).empty()) {
      ranking = ArenaRanking::第二;
      win = true;
    } else {
      ranking = ArenaRanking::第三;
    }
  } else if (IsAllBelongByType(BuildBelong::Player) && !HasLiveUnit(m_EnemySoldiers) &&
             !HasLiveUnit(m_YellowEnemySoldiers)) {
    decided = true;
    win = true;
    ranking = ArenaRanking::第一;
  }
  if (!decided) return;
  engine::Log::Error("PVPVP ranking " + std::to_string(static_cast<int>(ranking)));
  EndBattle(win);
}

void ExpeditionBuildMgr::OnCheckPVPResultByTimeOver() {
  int p = GetSoldierPowerByBuildBelong(BuildBelong::Player);
  int e = GetSoldierPowerByBuildBelong(BuildBelong::Enemy);
  // Set before EndBattle, like the ranking, so both hold when the scene is told.
  isTimeOver = true;
  // A draw goes to the enemy: 100 against 100 is second place and a loss.
  ranking = e >= p ? ArenaRanking::第二 : ArenaRanking::第一;
  EndBattle(p > e);
}

void ExpeditionBuildMgr::OnCheckPVPVPResultByTimeOver() {
  int p = GetSoldierPowerByBuildBelong(BuildBelong::Player);
  std::vector<int> all = {p, GetSoldierPowerByBuildBelong(BuildBelong::Enemy),
                          GetSoldierPowerByBuildBelong(BuildBelong::YellowEnemy)};
  std::sort(all.begin(), all.end(), std::greater<int>());
  // The place is the number of sides with strictly more power. The player's 50 against 80 and 50
  // sorts to 80, 50, 50 and gives 1, so a tie goes to the player.
  int place = static_cast<int>(std::find(all.begin(), all.end(), p) - all.begin());
  ranking = static_cast<ArenaRanking>(place);
  engine::Log::Error("PVPVP ranking " + std::to_string(place));
  EndBattle(ranking != ArenaRanking::第三);
}

void ExpeditionBuildMgr::OnAddOccupyClock(OccupyClockMgr* clock) {
  if (clock) m_list_Occupy_Clock.emplace_back(clock);
}

// Clocks destroyed since they were added are left out.
std::vector<OccupyClockMgr*> ExpeditionBuildMgr::GetOccupyClocks() const {
  std::vector<OccupyClockMgr*> out;
  for (const auto& c : m_list_Occupy_Clock)
    if (auto* clock = c.Get()) out.push_back(clock);
  return out;
}

void ExpeditionBuildMgr::IsAllOccupyClockOver(BuildBelong side) {
  auto clocks = GetOccupyClocks();
  // Without clocks there is nothing to complete, and the loop below would otherwise let the event
  // through.
  if (clocks.empty()) return;
  for (auto* clock : clocks)
    if (clock->BuildBelong() != side || !clock->IsCompelet()) return;
  engine::EventBus::Current().Raise<BuildBelong>(EventName::OnMissionOccupyClock, side);
}

void ExpeditionBuildMgr::PlaceHeroes(BuildBelong side, const HeroList& heroes) {
  if (heroes.empty()) return;
  auto builds = OnGetBuildsByType(side, false);
  // A side without buildings has nowhere to station its heroes.
  if (builds.empty()) return;
  // Lowest GetBuildNear value first; the stable sort leaves equal ones in registration order, so
  // the same map always places its heroes alike.
  std::stable_sort(builds.begin(), builds.end(), [](BuildBaseMgr* a, BuildBaseMgr* b) {
    return static_cast<int>(a->GetBuildNear()) < static_cast<int>(b->GetBuildNear());
  });
  const std::size_t count = builds.size();
  placingHeroes_ = true;
  // Lowers the flag on leaving the function, also when placing a hero throws.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{placingHeroes_};
  // Goes round the buildings in turn: five heroes in three buildings enter 0, 1, 2, 0, 1, so the
  // nearest get the extra ones.
  for (std::size_t i = 0; i < heroes.size(); ++i) {
    // Full health for the building it enters, whatever the record carried.
    builds[i % count]->SetHeroToBuild(heroes[i], true, nullptr);
  }
}

ExpeditionBuildMgr::HeroList ExpeditionBuildMgr::RecordHeroes(BuildBelong side) const {
  HeroList out;
  if (!section_) return out;
  for (const auto& entry : section_->EnemyHeros) {
    if (entry.BuildBelong != side) continue;
    std::optional<progression::Hero::HeroPropertyData> hero;
    // A hero without stats, whether reported by an exception or by an empty result, is logged and
    // skipped; the rest of the side still gets placed.
    try {
      hero = progression::HeroConfig::GetHeroPropertyData(entry.HeroId, entry.HeroLevel, false);
    } catch (const std::exception& e) {
      engine::Log::Error("No hero stats for enemy hero " + std::to_string(entry.HeroId) + ": " + e.what());
      continue;
    }
    if (!hero) {
      engine::Log::Error("No hero stats for enemy hero " + std::to_string(entry.HeroId));
      continue;
    }
    out.push_back(*hero);
  }
  return out;
}

engine::Routine ExpeditionBuildMgr::PlaceHeroesAfterStart() {
  // Buildings register in their own time; one not filed when this wait ends receives no heroes.
  co_await engine::WaitGameSeconds(0.5);
  PlaceHeroes(BuildBelong::Enemy, enemyHeroesSet_ ? enemyHeroes_ : RecordHeroes(BuildBelong::Enemy));
  PlaceHeroes(BuildBelong::Player, playerHeroes_);
  // The yellow side's heroes are placed only in this section type, even if a list was set for it.
  if (sectionType_ == SectionType::PVPVP)
    PlaceHeroes(BuildBelong::YellowEnemy,
                yellowHeroesSet_ ? yellowHeroes_ : RecordHeroes(BuildBelong::YellowEnemy));
}

}  // namespace siege::battle
