#include "battle/sim/ReferenceBot.h"

#include <algorithm>
#include <vector>

#include "battle/BuildBaseMgr.h"
#include "battle/DispatchCommand.h"
#include "battle/ExpeditionBuildMgr.h"

namespace siege::battle {

void ReferenceBot::Act(ExpeditionBuildMgr& registry) {
  std::vector<BuildBaseMgr*> own = registry.OnGetBuildsByType(BuildBelong::Player, false);
  if (own.empty()) return;
  BuildBaseMgr* strongest = *std::max_element(
      own.begin(), own.end(), [](auto* a, auto* b) { return a->OnGetSoldierNum() < b->OnGetSoldierNum(); });
  std::vector<BuildBaseMgr*> others;
  for (BuildBelong side : {BuildBelong::Neutrality, BuildBelong::Enemy, BuildBelong::YellowEnemy})
    for (BuildBaseMgr* b : registry.OnGetBuildsByType(side, true)) others.push_back(b);
  // Stable order keeps runs with the same seed identical.
  std::stable_sort(others.begin(), others.end(),
                   [](auto* a, auto* b) { return a->OnGetSoldierNum() < b->OnGetSoldierNum(); });
  for (BuildBaseMgr* target : others) {
    if (strongest->OnGetSoldierNum() <= target->OnGetSoldierNum() + 2) break;
    // A failed send means no lane reaches it: try the next weakest.
    if (DispatchCommand::Release(*strongest, {strongest}, *target) > 0) return;
  }
  for (BuildBaseMgr* b : own)
    if (DispatchCommand::Upgrade(*b)) return;
}

}  // namespace siege::battle
