#pragma once

#include "battle/data/IBuildingStats.h"

namespace siege::battle {

// The shipped numbers: the battle tables, the player's military levels and
// hero line-up, and the level record for the computer sides.
class BattleStats : public IBuildingStats {
 public:
  static const BattleStats& Shipped();

  const ExpeditionBuildData* GetBuild(BuildKind kind, int level) const override;
  int GetBuildMaxLevel(BuildKind kind) const override;
  float SoldierPower(BuildKind kind, BuildBelong side, const SectionData* section) const override;
  progression::HeroPropertyData HeroExtra(BuildBelong side, const SectionData* section) const override;
  float BuildExtra(BuildBelong side, const SectionData* section, BuildKind kind) const override;
};

}  // namespace siege::battle
