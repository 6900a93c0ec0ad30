/*
 * Answers the battle's number lookups by sending each question to the right table or manager. For
 * power and bonuses the side decides the path: Player reads the player's own progress and ignores
 * the section, while the other sides use the level record, which may be null. The class holds no
 * data of its own, so one shared instance is enough.
 */
#include "battle/data/BattleStats.h"

#include <vector>

#include "battle/data/BuildPropertyManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/SectionData.h"
#include "progression/HeroPropertyManager.h"
#include "progression/MilitaryManager.h"

namespace siege::battle {

const BattleStats& BattleStats::Shipped() {
  static const BattleStats stats;
  return stats;
}

const ExpeditionBuildData* BattleStats::GetBuild(BuildKind kind, int level) const {
  return ExpeditionConfig::GetBuild(static_cast<int>(kind), level);
}

int BattleStats::GetBuildMaxLevel(BuildKind kind) const {
  return ExpeditionConfig::GetBuildMaxLevel(static_cast<int>(kind));
}

// Neutral buildings use the Enemy entry. With no section, or no entry for the side, both levels
// passed on are 0.
float BattleStats::SoldierPower(BuildKind kind, BuildBelong side, const SectionData* section) const {
  using progression::MilitaryManager;
  if (side == BuildBelong::Player) return static_cast<float>(MilitaryManager::GetPlayerSoldierPower(kind));
  // Read for every building every frame: the entry is not copied.
  const EnemyAIData* entry =
      section ? section->FindEnemyAIData(side == BuildBelong::Neutrality ? BuildBelong::Enemy : side)
              : nullptr;
  return static_cast<float>(MilitaryManager::GetEnemySoldierPower(kind, entry ? entry->enemy_qorl_level : 0,
                                                                  entry ? entry->enemy_brastle_level : 0));
}

progression::HeroPropertyData BattleStats::HeroExtra(BuildBelong side, const SectionData* section) const {
  if (side == BuildBelong::Player) return progression::HeroPropertyManager::GetPlayerExtra();
  // Asked at every arrival: the list keeps its memory from one call to the next.
  static thread_local std::vector<progression::EnemyHeroRef> refs;
  // Without this the heroes of the previous call would be counted again.
  refs.clear();
  if (section)
    for (const auto& hero : section->EnemyHeros)
      refs.push_back({hero.HeroId, static_cast<int>(hero.BuildBelong), hero.HeroLevel});
  // The list holds the heroes of all sides, so the side goes along; Neutrality is not turned into
  // Enemy here as it is in SoldierPower.
  return progression::HeroPropertyManager::GetEnemyExtra(static_cast<int>(side), refs);
}

float BattleStats::BuildExtra(BuildBelong side, const SectionData* section, BuildKind kind) const {
  if (side == BuildBelong::Player) {
    // Other kinds have no player bonus and return before the manager is asked; GetEnemyExtra makes
    // the same test itself.
    if (kind != BuildKind::LowBarracks && kind != BuildKind::HighBarracks && kind != BuildKind::Turret)
      return 0;
    return BuildPropertyManager::GetPlayerExtra(kind).Value1;
  }
  return BuildPropertyManager::GetEnemyExtra(side, section, kind).Value1;
}

}  // namespace siege::battle
