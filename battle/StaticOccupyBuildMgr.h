#pragma once

#include "battle/BuildBaseMgr.h"

namespace siege::battle {

// An occupation point: behaves exactly as a base building.
class StaticOccupyBuildMgr : public BuildBaseMgr {};

}  // namespace siege::battle
