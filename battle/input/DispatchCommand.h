#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

class BuildBaseMgr;
class IExpeditionGuide;

// The one path of every send and upgrade: the player's drags and taps, the
// computer AI and scripted runs all come through here.
class DispatchCommand {
 public:
  // Move to an own building, Occupy a neutral one, Attack the others.
  static OperationType OrderFor(BuildBelong targetSide);
  // One building sends to target on behalf of side; false when it cannot
  // dispatch or no lane route exists.
  static bool Send(BuildBaseMgr& from, BuildBaseMgr& target, BuildBelong side);
  // The same with the order given by the caller: the computer AI attacks
  // neutral buildings with Attack rather than Occupy.
  static bool Send(BuildBaseMgr& from, BuildBaseMgr& target, BuildBelong side, OperationType order);
  // The release of a drag: the pressed building sends first, then every other
  // gathered building of its side that can; the target itself sends nothing. Returns the
  // number of sends made; the lock sound plays once when any was.
  static int Release(BuildBaseMgr& pressed, const std::vector<BuildBaseMgr*>& gathered, BuildBaseMgr& target);
  // Pays for and starts the next level; false when the building cannot.
  static bool Upgrade(BuildBaseMgr& build);

  // The player's own drag release and double-tap upgrade, as the buildings'
  // input and scripted players make them: while the battle tutorial is on
  // screen it has its say first (what the current step allows, the one target
  // of the third fight's hero step) and hears of the dispatch made. Without a
  // tutorial on screen they are Release and Upgrade.
  static int PlayerRelease(BuildBaseMgr& pressed, const std::vector<BuildBaseMgr*>& gathered,
                           BuildBaseMgr& target);
  static bool PlayerUpgrade(BuildBaseMgr& build);
  // The battle tutorial while the scene shows one, else null.
  static IExpeditionGuide* ShownGuide();
  // The scene shows the tutorial of the main tutorial fight at that level (1 to 4).
  static bool IsGuideFight(int level);
};

}  // namespace siege::battle
