#include "battle/units/TurretBuildMgr.h"

#include <vector>

#include "battle/units/ExpeditionTurretMgr.h"
#include "engine/TemplateFields.h"

namespace siege::battle {

void TurretBuildMgr::Deserialize(const nlohmann::json& data) {
  BuildBaseMgr::Deserialize(data);
  auto p = engine::TemplateFields::Optional<std::vector<float>>(data, "m_TurretAttackPos", {0, 0.5f, 0});
  if (p.size() != 3) throw engine::TemplateError("", "/m_TurretAttackPos", "needs [x, y, z]");
  m_TurretAttackPos = {p[0], p[1], p[2]};
}

void TurretBuildMgr::Start() {
  BuildBaseMgr::Start();
  InitTurret();
}

void TurretBuildMgr::OnCompletedGame(bool) {
  if (m_Type != BuildBelong::Player && m_Type != BuildBelong::Neutrality) StopAI();
  colliderEnabled = false;
}

void TurretBuildMgr::InitTurret() {
  ++turretSetups;
  ExpeditionTurretMgr::InitTurret(*this, m_TurretAttackPos);
}

}  // namespace siege::battle
