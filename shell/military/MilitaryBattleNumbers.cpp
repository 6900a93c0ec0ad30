/*
 * Looks up battle figures for the military screens and turns failures into plain results: an
 * exception from the tables is logged and does not reach the caller.
 */
#include "shell/military/MilitaryBattleNumbers.h"

#include <exception>

#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "core/ValueControl.h"
#include "engine/Log.h"
#include "progression/MilitaryManager.h"

namespace siege::shell {

using progression::MilitaryKind;
using progression::MilitaryManager;

// Rates the kind against the enemy levels of the current main level. An empty result means either
// that this level has no record or that a lookup failed; only the failure is logged.
std::optional<int> MilitaryBattleNumbers::SuggestLevel(MilitaryKind kind) {
  try {
    const battle::SectionData* section =
        battle::ExpeditionConfig::GetSection(core::ValueControl::GameLevel(), battle::SectionType::Main);
    if (section == nullptr) return std::nullopt;
    const battle::EnemyAIData enemy = section->GetEnemyAIData(battle::BuildBelong::Enemy);
    return MilitaryManager::GetSuggestLevel(kind, enemy.enemy_qorl_level, enemy.enemy_brastle_level);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("军事推荐等级: ") + e.what());
    return std::nullopt;
  }
}

// Reads the level 1 row whatever the building's present level is. A result of 0 covers kinds other
// than the two barracks, a missing row and a failed lookup alike.
float MilitaryBattleNumbers::Level1RecoverySpeed(MilitaryKind kind) {
  if (kind != MilitaryKind::LowBarracks && kind != MilitaryKind::HighBarracks) return 0;
  try {
    const auto* build =
        battle::ExpeditionConfig::GetBuild(static_cast<int>(MilitaryManager::GetBuildByMilitary(kind)), 1);
    return build ? build->recoveryspeed : 0;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("军事建筑数值: ") + e.what());
    return 0;
  }
}

}  // namespace siege::shell
