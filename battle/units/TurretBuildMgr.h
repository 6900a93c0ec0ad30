#pragma once

#include "battle/buildings/BuildBaseMgr.h"

namespace siege::battle {

// An arrow tower. Its firing is set up by the tower's own routine; here it
// keeps the building's core and the arrow start of the map.
class TurretBuildMgr : public BuildBaseMgr {
 public:
  void Deserialize(const nlohmann::json& data);

  engine::Vec3 m_TurretAttackPos{0, 0.5f, 0};
  int turretSetups = 0;

  // Arms its firing as soon as the map exists, and again at every change of
  // level or owner.
  void Start() override;
  void InitTurret() override;
  // A tower keeps its routines, firing included, after the battle: only the
  // computer side's AI stops and the collider goes off.
  void OnCompletedGame(bool isWin) override;
};

}  // namespace siege::battle
