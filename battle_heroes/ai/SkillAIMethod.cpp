#include "battle_heroes/ai/SkillAIMethod.h"

#include <string>
#include <utility>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/units/SoldierPathFinding.h"
#include "battle/units/UnitDispatchSink.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::battle_heroes {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using battle::ExpeditionBuildMgr;
using battle::ISoldierPathFinding;

namespace {

ExpeditionBuildMgr* Registry() { return ExpeditionBuildMgr::Instance; }

BuildBaseMgr* Weakest(BuildBelong side) {
  auto* r = Registry();
  return r ? r->OnGetWeakestBuildByType(side) : nullptr;
}

// A uniformly random building of side, as the registry draws its pick of one.
BuildBaseMgr* RandomBuild(BuildBelong side) {
  auto* r = Registry();
  return r ? r->OnGetRandomBuildByType(side) : nullptr;
}

// A uniformly random building of side that can still go up a level.
BuildBaseMgr* RandomBelowTop(BuildBelong side) {
  auto* r = Registry();
  if (!r) return nullptr;
  // Counted, drawn, then walked to: no list made for a check that runs often.
  int count = 0;
  r->ForEachBuild(side, false, [&](BuildBaseMgr* b) { count += b->isMaxLevel() ? 0 : 1; });
  if (count == 0) return nullptr;
  int left = SkillAIMethod::RandomIndex(count);
  BuildBaseMgr* picked = nullptr;
  r->ForEachBuild(side, false, [&](BuildBaseMgr* b) {
    if (!picked && !b->isMaxLevel() && left-- == 0) picked = b;
  });
  return picked;
}

std::optional<engine::Vec3> PositionOf(const BuildBaseMgr* b) {
  if (!b) return std::nullopt;
  return b->Position();
}

std::optional<engine::Vec3> PositionOf(const ISoldierPathFinding* u) {
  if (!u) return std::nullopt;
  return u->GetPosition();
}

bool IsLive(const ISoldierPathFinding* u) {
  if (!u || u->IsDestroying()) return false;
  const auto* walker = dynamic_cast<const battle::SoldierPathFinding*>(u);
  return !walker || !walker->IsDead();
}

// Kept between searches (every skill check of every computer hero runs one):
// the units in the order met, each with its team's index; the teams by
// dispatch id in the order their first unit comes. Flat lists, so a search
// with more teams or larger ones than before makes no new list.
struct TeamScratch {
  std::vector<ISoldierPathFinding*> units;
  std::vector<std::size_t> teamOf;
  std::vector<ISoldierPathFinding*> firsts;
  std::vector<int> sizes;
  std::vector<std::size_t> eligible;

  void Reserve(std::size_t n) {
    units.reserve(n);
    teamOf.reserve(n);
    firsts.reserve(n);
    sizes.reserve(n);
    eligible.reserve(n);
  }
  void Clear() {
    units.clear();
    teamOf.clear();
    firsts.clear();
    sizes.clear();
    eligible.clear();
  }
  void Add(ISoldierPathFinding* u) {
    std::size_t t = 0;
    while (t < firsts.size() && firsts[t]->TeamId != u->TeamId) ++t;
    if (t == firsts.size()) {
      firsts.push_back(u);
      sizes.push_back(0);
    }
    units.push_back(u);
    teamOf.push_back(t);
    ++sizes[t];
  }
  // The member-th unit of team t, in the order met.
  ISoldierPathFinding* Member(std::size_t t, int member) const {
    for (std::size_t i = 0; i < units.size(); ++i)
      if (teamOf[i] == t && member-- == 0) return units[i];
    return nullptr;
  }
};

TeamScratch& Scratch() {
  thread_local TeamScratch scratch;
  return scratch;
}

}  // namespace

SkillAIMethod::SkillAIMethod() {
  // Made with the battle: the search lists take room for the soldiers it keeps room for.
  Scratch().Reserve(battle::UnitDispatchSink::kReservedUnits);
  using S = BuildBelong;
  auto attacker = [](bool player) {
    return [player](S side) { return player ? S::Player : GetAnotherEnemyBuildBelong(side); };
  };
  const auto player = attacker(true);
  const auto other = attacker(false);
  auto unitAttackingUs = [](auto from, bool weakest) {
    return [from, weakest](S side) { return PositionOf(GetSoldier(from(side), side, true, weakest)); };
  };
  // Modes 7 and 8 name the side whose units they look for; they are hostile
  // to the caster, so the search is over that side's own marching units.
  auto anyUnitOf = [](auto from) {
    return [from](S side) { return PositionOf(GetSoldier(from(side), side, false, false)); };
  };
  auto weakestOf = [](auto from) { return [from](S side) { return Weakest(from(side)); }; };
  auto randomOf = [](auto from) { return [from](S side) { return RandomBuild(from(side)); }; };
  auto at = [](auto find) { return [find](S side) { return PositionOf(find(side)); }; };
  auto targetOfUnitAttackingUs = [](auto from) {
    return [from](S side) { return TargetOf(GetSoldier(from(side), side, true, false)); };
  };

  dict_RangeMethod = {
      {1, unitAttackingUs(player, false)},
      {2, unitAttackingUs(other, false)},
      {3, at(weakestOf(player))},
      {4, at(weakestOf(other))},
      {5, at(randomOf(player))},
      {6, at(randomOf(other))},
      {7, anyUnitOf(player)},
      {8, anyUnitOf(other)},
      {14, unitAttackingUs(player, true)},
      {15, unitAttackingUs(other, true)},
  };
  dict_BuildMethod = {
      {10, targetOfUnitAttackingUs(player)},
      {11, targetOfUnitAttackingUs(other)},
      {12, [](S side) { return Registry() ? Registry()->GetLowestLevelByType(side) : nullptr; }},
      {13, [](S side) { return RandomBelowTop(side); }},
      {17, weakestOf(player)},
      {18, weakestOf(other)},
      {19, randomOf(player)},
      {20, randomOf(other)},
  };
}

std::optional<engine::Vec3> SkillAIMethod::GetTransform(int mode, BuildBelong side) const {
  auto it = dict_RangeMethod.find(mode);
  if (it == dict_RangeMethod.end()) {
    engine::Log::Error("AI拿transform随机到错误行为" + std::to_string(mode));
    return std::nullopt;
  }
  return it->second(side);
}

BuildBaseMgr* SkillAIMethod::GetBuildBaseMgr(int mode, BuildBelong side) const {
  auto it = dict_BuildMethod.find(mode);
  if (it == dict_BuildMethod.end()) {
    engine::Log::Error("AI拿建筑随机到错误行为" + std::to_string(mode));
    return nullptr;
  }
  return it->second(side);
}

ISoldierPathFinding* SkillAIMethod::GetSoldier(BuildBelong attackerBelong, BuildBelong selfBelong,
                                               bool needAttack, bool checkWeakest) {
  auto* r = Registry();
  if (!r) return nullptr;
  TeamScratch& scratch = Scratch();
  scratch.Clear();
  if (needAttack || attackerBelong != selfBelong)
    r->ForEachSoldier(attackerBelong, [&](ISoldierPathFinding* u) {
      if (needAttack && !u->IsAttackEnemy()) return;
      if (IsLive(u)) scratch.Add(u);
    });
  for (std::size_t t = 0; t < scratch.firsts.size(); ++t) {
    if (needAttack) {
      const BuildBaseMgr* target = TargetOf(scratch.firsts[t]);
      if (!target || target->m_Type != selfBelong) continue;
    }
    scratch.eligible.push_back(t);
  }
  const auto& teams = scratch.eligible;
  if (teams.empty()) return nullptr;
  std::size_t chosen = 0;
  if (needAttack && checkWeakest) {
    float lowest = 0;
    bool any = false;
    for (std::size_t t : teams) {
      const float power = TargetOf(scratch.firsts[t])->GetPower();
      if (!any || power < lowest) {
        chosen = t;
        lowest = power;
        any = true;
      }
    }
  } else {
    chosen = teams[static_cast<std::size_t>(RandomIndex(static_cast<int>(teams.size())))];
  }
  return scratch.Member(chosen, RandomIndex(scratch.sizes[chosen]));
}

BuildBelong SkillAIMethod::GetAnotherEnemyBuildBelong(BuildBelong side) {
  return side == BuildBelong::Enemy ? BuildBelong::YellowEnemy : BuildBelong::Enemy;
}

BuildBaseMgr* SkillAIMethod::TargetOf(const ISoldierPathFinding* unit) {
  const auto* walker = dynamic_cast<const battle::SoldierPathFinding*>(unit);
  return walker ? walker->GetTargetBuild() : nullptr;
}

float SkillAIMethod::RandomRange(float min, float max) {
  if (auto* random = engine::Services::Current().random) return random->Range(min, max);
  static engine::Random fallback;
  return fallback.Range(min, max);
}

int SkillAIMethod::RandomIndex(int n) {
  if (auto* random = engine::Services::Current().random) return random->Range(0, n);
  static engine::Random fallback;
  return fallback.Range(0, n);
}

}  // namespace siege::battle_heroes
