#pragma once

#include <cstdint>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/RouteVersion.h"

namespace siege::battle {

class BuildBaseMgr;
class ExpeditionBuildMgr;
class PathSelectionMgr;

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
  // A building that can send a real share, and what it could send.
  struct Sender {
    BuildBaseMgr* build;
    float share;
  };
  // An enemy or neutral building one lane from the player's.
  struct Candidate {
    BuildBaseMgr* target;
    float need;
    float already;  // the player's power marching on it
  };

  // The power of each side's units marching on each building, by the
  // building's place in sorted_.
  void CountMarches(const ExpeditionBuildMgr& registry);
  float Marching(const std::vector<float>& power, const BuildBaseMgr* b) const;
  // The senders with a route to target, into sources_, and what they could
  // send together.
  float SourcesFor(PathSelectionMgr& paths, BuildBaseMgr* target, OperationType order);

  // Kept between turns so that a turn allocates nothing once warm.
  std::vector<const BuildBaseMgr*> sorted_;
  std::vector<float> incoming_, enemy_, yellow_;
  std::vector<Sender> senders_;
  std::vector<BuildBaseMgr*> sources_;
  std::vector<Candidate> candidates_;
  // sorted_ and near_ are kept while the buildings and lanes they were read from stand.
  bool sortedKnown_ = false, nearKnown_ = false;
  std::uint64_t sortedShared_ = 0;
  RouteVersion::Stamp nearStamp_;
  const ExpeditionBuildMgr *sortedOf_ = nullptr, *nearOf_ = nullptr;
  std::vector<int> near_;

  const BuildBaseMgr* target_ = nullptr;
  double pressUntil_ = -1;
  double nextTurn_ = 0;
};

}  // namespace siege::battle
