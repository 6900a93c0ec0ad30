#pragma once

namespace siege::battle {

class BuildBaseMgr;
class ExpeditionBuildMgr;

// A simple stand-in player for unattended runs. Each turn, in this order:
// it reinforces a building that a march on it would take, when the others
// can save it; presses the attack it launched for a few turns; upgrades a
// full building that nothing marches on; or else launches an attack on the
// cheapest enemy or neutral building (towers count dearer) that all its
// buildings able to reach it can take together, with a margin. Every send
// takes half of what a building holds.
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
  // Called every frame: plays a turn once the next one is due.
  void Tick(ExpeditionBuildMgr& registry, double now) {
    if (now < nextTurn_) return;
    Act(registry, now);
    nextTurn_ += kTurnSeconds;
  }
  // The power an attack on the building should bring.
  static float Need(const BuildBaseMgr& target);

 private:
  const BuildBaseMgr* target_ = nullptr;
  double pressUntil_ = -1;
  double nextTurn_ = 0;
};

}  // namespace siege::battle
