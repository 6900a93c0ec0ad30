#pragma once

namespace siege::battle {

class BuildBaseMgr;
class ExpeditionBuildMgr;

// A simple stand-in player for unattended runs. It picks the cheapest enemy
// or neutral building that all its buildings able to reach it can take
// together (with a margin), and sends from all of them for a few turns, each
// send taking half of what a building holds; with nothing to take, a full
// building spends soldiers on an upgrade.
class ReferenceBot {
 public:
  // Game seconds between two turns.
  static constexpr double kTurnSeconds = 0.5;
  // How long an attack is pressed with fresh sends.
  static constexpr double kPressSeconds = 1.5;
  // Margin on the target's strength, and soldiers of the target's kind on top.
  static constexpr float kMargin = 1.5f;
  static constexpr float kExtraSoldiers = 3;

  // One turn of the player's side at game second now of the battle.
  void Act(ExpeditionBuildMgr& registry, double now);
  // The power an attack on the building should bring.
  static float Need(const BuildBaseMgr& target);

 private:
  const BuildBaseMgr* target_ = nullptr;
  double pressUntil_ = -1;
};

}  // namespace siege::battle
