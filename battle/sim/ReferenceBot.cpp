#include "battle/sim/ReferenceBot.h"

#include <algorithm>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/data/ISoldierPathFinding.h"
#include "battle/data/RouteVersion.h"

namespace siege::battle {

namespace {

// Soldiers a building keeps when it joins an attack: one, which it cannot send anyway.
constexpr int kReserve = 1;
// Fewest soldiers worth one send.
constexpr int kMinSend = 3;
// How much dearer a tower counts than a barracks of the same strength.
constexpr float kTowerCost = 2.5f;

bool IsTarget(const BuildBaseMgr* b) { return b->m_Kind != BuildKind::EmptyPoint; }

}  // namespace

float ReferenceBot::Need(const BuildBaseMgr& target) {
  // What holds the building now, a margin for what it grows while the
  // soldiers walk, and a few soldiers for the spread of their arrival.
  return target.GetPower() * kMargin + target.soldierPower() * kExtraSoldiers;
}

void ReferenceBot::CountMarches(const ExpeditionBuildMgr& registry) {
  // The buildings change only with a route change shared by every side.
  if (!sortedKnown_ || sortedShared_ != RouteVersion::Shared() || sortedOf_ != &registry) {
    const auto& all = registry.OnGetAll();
    sorted_.assign(all.begin(), all.end());
    std::sort(sorted_.begin(), sorted_.end());
    sortedKnown_ = true;
    sortedShared_ = RouteVersion::Shared();
    sortedOf_ = &registry;
  }
  for (auto* power : {&incoming_, &enemy_, &yellow_}) power->assign(sorted_.size(), 0.f);
  // Each building's sum is taken in the units' order. The soldiers of a send
  // are listed one after another: the building found last is looked up once.
  auto count = [&](BuildBelong side, std::vector<float>& power) {
    const BuildBaseMgr* last = nullptr;
    float* sum = nullptr;
    registry.ForEachSoldier(side, [&](ISoldierPathFinding* unit) {
      const BuildBaseMgr* target = unit->GetTargetBuild();
      if (!target) return;
      if (target != last) {
        last = target;
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), target);
        sum = it != sorted_.end() && *it == target ? &power[static_cast<std::size_t>(it - sorted_.begin())] : nullptr;
      }
      if (sum) *sum += unit->GetPower();
    });
  };
  count(BuildBelong::Player, incoming_);
  count(BuildBelong::Enemy, enemy_);
  count(BuildBelong::YellowEnemy, yellow_);
}

float ReferenceBot::Marching(const std::vector<float>& power, const BuildBaseMgr* b) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), b);
  return it != sorted_.end() && *it == b ? power[static_cast<std::size_t>(it - sorted_.begin())] : 0.f;
}

float ReferenceBot::SourcesFor(PathSelectionMgr& paths, BuildBaseMgr* target, OperationType order) {
  sources_.clear();
  float potential = 0;
  for (const Sender& s : senders_) {
    if (s.build == target || !paths.HasRoute(BuildBelong::Player, order, s.build, target)) continue;
    sources_.push_back(s.build);
    potential += s.share;
  }
  return potential;
}

void ReferenceBot::Act(ExpeditionBuildMgr& registry, double now) {
  auto* paths = PathSelectionMgr::Instance;
  const std::vector<BuildBaseMgr*> own = registry.OnGetBuildsByType(BuildBelong::Player, false);
  if (own.empty() || !paths) return;
  CountMarches(registry);
  auto incoming = [&](const BuildBaseMgr* b) { return Marching(incoming_, b); };
  auto threat = [&](const BuildBaseMgr* b) { return Marching(enemy_, b) + Marching(yellow_, b); };

  // Buildings that can still send a real share: a trickle of one or two
  // soldiers only feeds the target's growth. Nothing changes them until a
  // send, and every send ends the turn.
  senders_.clear();
  // What all senders could send in a few turns. The shares are not negative,
  // so no subset of them sums to more, added in the same order.
  float all = 0;
  bool bounded = true;
  for (BuildBaseMgr* b : own) {
    if (!b->IsCanDispatch() || b->OnGetSoldierNum() < 2 * kMinSend) continue;
    const float share = static_cast<float>(std::max(0, b->OnGetSoldierNum() - kReserve)) * b->soldierPower();
    senders_.push_back({b, share});
    all += share;
    bounded = bounded && share >= 0;
  }
  // Whether the senders cannot bring need whichever of them reach the target.
  auto beyondAll = [&](float need) { return bounded && all < need; };

  // A building about to fall to a march on it is reinforced when the others can save it.
  for (BuildBaseMgr* b : own) {
    const float gap = threat(b) * kMargin - b->GetPower() - incoming(b);
    if (gap <= 0 || beyondAll(gap)) continue;
    const float potential = SourcesFor(*paths, b, OperationType::Move);
    if (sources_.empty() || potential < gap) continue;
    if (DispatchCommand::Release(*sources_.front(), sources_, *b) > 0) return;
  }

  // Only a building one lane from the player's can be reached at all; which
  // senders reach it is asked only of the candidates weighed below.
  candidates_.clear();
  // Only the player's buildings and lanes change the ones a lane away.
  if (!nearKnown_ || nearStamp_ != RouteVersion::Of(BuildBelong::Player) || nearOf_ != &registry) {
    near_ = paths->OneLaneFrom(BuildBelong::Player);
    nearKnown_ = true;
    nearStamp_ = RouteVersion::Of(BuildBelong::Player);
    nearOf_ = &registry;
  }
  const std::vector<int>& near = near_;
  for (BuildBelong side : {BuildBelong::Enemy, BuildBelong::YellowEnemy, BuildBelong::Neutrality})
    for (BuildBaseMgr* target : registry.OnGetBuildsByType(side, false))
      if (IsTarget(target) && std::binary_search(near.begin(), near.end(), target->No()))
        candidates_.push_back({target, Need(*target), incoming(target)});
  // The sources of a candidate, into sources_ (none: no sender reaches it).
  auto sourcesOf = [&](const Candidate& c) {
    return SourcesFor(*paths, c.target, DispatchCommand::OrderFor(c.target->m_Type));
  };
  auto send = [&](const Candidate& c) {
    return DispatchCommand::Release(*sources_.front(), sources_, *c.target) > 0;
  };

  // The attack under way is pressed for a few turns while short of its need.
  if (now < pressUntil_)
    for (const Candidate& c : candidates_)
      if (c.target == target_) {
        sourcesOf(c);
        if (sources_.empty()) break;
        if (c.already < c.need) send(c);
        return;
      }

  // A full building wastes its growth: it upgrades unless a march threatens it.
  for (BuildBaseMgr* b : own)
    if (b->OnGetSoldierNum() >= b->maxSoldierNum && threat(b) == 0 && DispatchCommand::Upgrade(*b)) return;

  // Else the cheapest building the player can take now.
  // Barracks grow soldiers and towers do not: a tower counts as dearer.
  auto cost = [](const Candidate& c) {
    return c.need * (c.target->m_Kind == BuildKind::Turret ? kTowerCost : 1.f);
  };
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [&](const Candidate& a, const Candidate& b) { return cost(a) < cost(b); });
  for (const Candidate& c : candidates_) {
    if (c.already >= c.need) continue;  // enough on the way
    // A new attack must bring the whole need by itself: leftovers on the way
    // melt into the target's growth.
    if (beyondAll(c.need)) continue;
    const float potential = sourcesOf(c);
    if (sources_.empty() || potential < c.need) continue;
    if (!send(c)) continue;
    target_ = c.target;
    pressUntil_ = now + kPressSeconds;
    return;
  }
}

}  // namespace siege::battle
