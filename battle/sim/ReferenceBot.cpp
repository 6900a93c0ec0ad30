#include "battle/sim/ReferenceBot.h"

#include <algorithm>
#include <map>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/units/SoldierPathFinding.h"

namespace siege::battle {

namespace {

// Soldiers a building keeps when it joins an attack: one, which it cannot send anyway.
constexpr int kReserve = 1;
// Fewest soldiers worth one send.
constexpr int kMinSend = 3;
// How much dearer a tower counts than a barracks of the same strength.
constexpr float kTowerCost = 2.5f;

bool IsTarget(const BuildBaseMgr* b) { return b->m_Kind != BuildKind::EmptyPoint; }

// The power of a side's units marching on each building.
std::map<const BuildBaseMgr*, float> Incoming(const ExpeditionBuildMgr& registry, BuildBelong side) {
  std::map<const BuildBaseMgr*, float> incoming;
  for (ISoldierPathFinding* u : registry.GetSoldiersByBelong(side))
    if (auto* unit = dynamic_cast<SoldierPathFinding*>(u))
      if (BuildBaseMgr* target = unit->GetTargetBuild()) incoming[target] += unit->GetPower();
  return incoming;
}

float At(const std::map<const BuildBaseMgr*, float>& m, const BuildBaseMgr* b) {
  auto it = m.find(b);
  return it == m.end() ? 0.f : it->second;
}

struct Plan {
  BuildBaseMgr* target = nullptr;
  std::vector<BuildBaseMgr*> sources;
  float need = 0;
  float already = 0;    // the player's power marching on it
  float potential = 0;  // what the sources could send in a few turns
};

}  // namespace

float ReferenceBot::Need(const BuildBaseMgr& target) {
  // What holds the building now, a margin for what it grows while the
  // soldiers walk, and a few soldiers for the spread of their arrival.
  return target.GetPower() * kMargin + target.soldierPower() * kExtraSoldiers;
}

void ReferenceBot::Act(ExpeditionBuildMgr& registry, double now) {
  auto* paths = PathSelectionMgr::Instance;
  std::vector<BuildBaseMgr*> own = registry.OnGetBuildsByType(BuildBelong::Player, false);
  if (own.empty() || !paths) return;
  const auto incoming = Incoming(registry, BuildBelong::Player);
  std::map<const BuildBaseMgr*, float> threats = Incoming(registry, BuildBelong::Enemy);
  for (const auto& [b, power] : Incoming(registry, BuildBelong::YellowEnemy)) threats[b] += power;

  // Sources that can still send a real share, and the lane route to a target.
  auto sourcesFor = [&](BuildBaseMgr* target, OperationType order, float& potential) {
    std::vector<BuildBaseMgr*> sources;
    potential = 0;
    for (BuildBaseMgr* b : own) {
      // A trickle of one or two soldiers only feeds the target's growth.
      if (b == target || !b->IsCanDispatch() || b->OnGetSoldierNum() < 2 * kMinSend) continue;
      if (!paths->SetBuildPos(BuildBelong::Player, order, b, target, false)) continue;
      sources.push_back(b);
      potential += static_cast<float>(std::max(0, b->OnGetSoldierNum() - kReserve)) * b->soldierPower();
    }
    return sources;
  };

  // A building about to fall to a march on it is reinforced when the others can save it.
  for (BuildBaseMgr* b : own) {
    const float gap = At(threats, b) * kMargin - b->GetPower() - At(incoming, b);
    if (gap <= 0) continue;
    float potential = 0;
    auto sources = sourcesFor(b, OperationType::Move, potential);
    if (sources.empty() || potential < gap) continue;
    if (DispatchCommand::Release(*sources.front(), sources, *b) > 0) return;
  }

  std::vector<Plan> plans;
  // Only a building one lane from the player's can be reached at all.
  const std::vector<int> near = paths->OneLaneFrom(BuildBelong::Player);
  for (BuildBelong side : {BuildBelong::Enemy, BuildBelong::YellowEnemy, BuildBelong::Neutrality}) {
    for (BuildBaseMgr* target : registry.OnGetBuildsByType(side, false)) {
      if (!IsTarget(target) || !std::binary_search(near.begin(), near.end(), target->No())) continue;
      Plan plan;
      plan.target = target;
      plan.need = Need(*target);
      plan.already = At(incoming, target);
      plan.sources = sourcesFor(target, DispatchCommand::OrderFor(target->m_Type), plan.potential);
      if (!plan.sources.empty()) plans.push_back(std::move(plan));
    }
  }

  auto send = [&](const Plan& plan) {
    return DispatchCommand::Release(*plan.sources.front(), plan.sources, *plan.target) > 0;
  };
  // The attack under way is pressed for a few turns while short of its need.
  if (now < pressUntil_)
    for (const Plan& plan : plans)
      if (plan.target == target_) {
        if (plan.already < plan.need) send(plan);
        return;
      }

  // A full building wastes its growth: it upgrades unless a march threatens it.
  for (BuildBaseMgr* b : own)
    if (b->OnGetSoldierNum() >= b->maxSoldierNum && At(threats, b) == 0 && DispatchCommand::Upgrade(*b))
      return;

  // Else the cheapest building the player can take now.
  // Barracks grow soldiers and towers do not: a tower counts as dearer.
  auto cost = [](const Plan& p) {
    return p.need * (p.target->m_Kind == BuildKind::Turret ? kTowerCost : 1.f);
  };
  std::stable_sort(plans.begin(), plans.end(),
                   [&](const Plan& a, const Plan& b) { return cost(a) < cost(b); });
  for (const Plan& plan : plans) {
    if (plan.already >= plan.need) continue;  // enough on the way
    // A new attack must bring the whole need by itself: leftovers on the way
    // melt into the target's growth.
    if (plan.potential < plan.need) continue;
    if (!send(plan)) continue;
    target_ = plan.target;
    pressUntil_ = now + kPressSeconds;
    return;
  }
}

}  // namespace siege::battle
