#pragma once

#include "battle/BuildBaseMgr.h"

namespace siege::battle {

// An arrow tower. Its firing is set up by the tower's own routine; here it
// keeps the building's core and the arrow start of the map.
class TurretBuildMgr : public BuildBaseMgr {
 public:
  void Deserialize(const nlohmann::json& data);

  engine::Vec3 m_TurretAttackPos{0, 0.5f, 0};
  int turretSetups = 0;

  void InitTurret() override { ++turretSetups; }
};

}  // namespace siege::battle
