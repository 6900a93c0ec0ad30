/*
 * A tower building that takes its arrow start from the map data and has ExpeditionTurretMgr set up
 * its firing, first in Start after the base building has started.
 */
#include "battle/units/TurretBuildMgr.h"

#include <vector>

#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/data/MapPoint.h"
#include "engine/TemplateFields.h"

namespace siege::battle {

void TurretBuildMgr::Deserialize(const nlohmann::json& data) {
  ReadBuildFields(data, "m_TurretAttackPos");
  auto p = ReadMapPoint(data, "m_TurretAttackPos", 3, "[x, y, z]", {0, 0.5f, 0});
  m_TurretAttackPos = {p[0], p[1], p[2]};
}

void TurretBuildMgr::Start() {
  BuildBaseMgr::Start();
  InitTurret();
}

void TurretBuildMgr::OnCompletedGame(bool) {
  // The yellow side counts as a computer side here too.
  if (m_Type != BuildBelong::Player && m_Type != BuildBelong::Neutrality) StopAI();
  colliderEnabled = false;
}

void TurretBuildMgr::InitTurret() {
  ++turretSetups;
  ExpeditionTurretMgr::InitTurret(*this, m_TurretAttackPos);
}

}  // namespace siege::battle
