#pragma once

#include "battle/buildings/BuildBaseMgr.h"

namespace siege::battle {

// A building class of the map templates that replaces and adds nothing: it
// behaves exactly as a base building.
class StaticOccupyBuildMgr : public BuildBaseMgr {};

}  // namespace siege::battle
