#pragma once

namespace siege::battle {

class ExpeditionBuildMgr;

// A simple stand-in player for unattended runs: attacks the weakest building
// it can reach from its strongest one when that is clearly stronger, and
// otherwise spends an idle turn on an upgrade.
class ReferenceBot {
 public:
  // Game seconds between two turns.
  static constexpr double kTurnSeconds = 0.5;
  // One turn of the player's side.
  static void Act(ExpeditionBuildMgr& registry);
};

}  // namespace siege::battle
