#pragma once

#include "battle/buildings/BuildBaseMgr.h"

namespace siege::battle {

// An empty map point: an inert lane waypoint. It only registers with the
// registry; it loads no rows, runs no growth, decay or recovery, adds no
// skill or buff receivers and takes no taps or ray hits. The handlers it
// keeps from the base (enable/disable subscriptions, "OnGameStart", the
// per-frame step) run as for any building.
class EmptyBuildMgr : public BuildBaseMgr {
 public:
  void Awake() override;
  void Start() override;
};

}  // namespace siege::battle
