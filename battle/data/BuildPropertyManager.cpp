/*
 * Works out building bonuses: the player's from the level of the matching military building, a
 * computer side's from the level record's entry for that side. Both paths end in
 * BuildingConfig::GetBuildProperty. For a computer side, a missing record, a kind without a level
 * field or a level of 0 gives a bonus of 0 before that lookup.
 */
#include "battle/data/BuildPropertyManager.h"

#include "battle/data/SectionData.h"
#include "progression/BuildingConfig.h"
#include "progression/MilitaryManager.h"

namespace siege::battle {

BuildPropertyData BuildPropertyManager::GetPlayerExtra(BuildKind kind) {
  using progression::MilitaryManager;
  return BuildPropertyData(progression::BuildingConfig::GetBuildProperty(
      MilitaryManager::GetLevel(MilitaryManager::GetMilitaryBuildByKind(kind)), kind));
}

BuildPropertyData BuildPropertyManager::GetEnemyExtra(BuildBelong bl, const SectionData* record,
                                                      BuildKind kind) {
  if (!record) return BuildPropertyData(0);
  const EnemyAIData& entry = record->GetEnemyAIData(bl == BuildBelong::Neutrality ? BuildBelong::Enemy : bl);
  int level = 0;
  switch (kind) {
    case BuildKind::LowBarracks:
      level = entry.enemy_qorlbingying_level;
      break;
    case BuildKind::HighBarracks:
      level = entry.enemy_brastlebingying_level;
      break;
    case BuildKind::Turret:
      level = entry.enemy_jianta_level;
      break;
    default:
      return BuildPropertyData(0);
  }
  if (level <= 0) return BuildPropertyData(0);
  // The record stores a plain level, so the grade is 0: a Turret with enemy_jianta_level 5 is
  // looked up as grade 0, level 5.
  return BuildPropertyData(
      progression::BuildingConfig::GetBuildProperty(progression::HeroLevel::Create(0, level), kind));
}

}  // namespace siege::battle
