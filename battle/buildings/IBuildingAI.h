#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace siege::battle {

class BuildBaseMgr;

// The AI loop of a computer side's building. The building creates the loop
// once, on its own object, and stops or resumes it as owners change; a
// building without this component (main levels 1 and 2) runs the registry's
// plain loop, if one is installed.
class IBuildingAI : public engine::Component {
 public:
  virtual engine::Routine CreateLoop(BuildBaseMgr& build) = 0;
};

}  // namespace siege::battle
