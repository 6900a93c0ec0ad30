#pragma once

#include <vector>

#include "battle/data/BattleTypes.h"

namespace siege::battle {

class BuildBaseMgr;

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
};

}  // namespace siege::battle
