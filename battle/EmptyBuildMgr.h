#pragma once

#include "battle/BuildBaseMgr.h"

namespace siege::battle {

// An empty map point: an inert lane waypoint. It only registers; no rows,
// no routines, no receivers, and no taps.
class EmptyBuildMgr : public BuildBaseMgr {
 public:
  void Awake() override;
  void Start() override;
};

}  // namespace siege::battle
