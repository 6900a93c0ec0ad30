#pragma once

#include "battle/data/BattleTypes.h"
#include "progression/HeroPropertyData.h"

namespace siege::battle {

class ExpeditionBuildData;
class SectionData;

// Numbers a building takes from outside the battle: its table rows, the
// soldier power of its side, and the hero and building extras of its side.
// The battle uses BattleStats; tests hand in their own tables.
class IBuildingStats {
 public:
  virtual ~IBuildingStats() = default;
  // nullptr when the kind has no such level.
  virtual const ExpeditionBuildData* GetBuild(BuildKind kind, int level) const = 0;
  virtual int GetBuildMaxLevel(BuildKind kind) const = 0;
  virtual float SoldierPower(BuildKind kind, BuildBelong side, const SectionData* section) const = 0;
  virtual progression::HeroPropertyData HeroExtra(BuildBelong side, const SectionData* section) const = 0;
  // The building bonus fraction (growth for barracks, attack for towers).
  virtual float BuildExtra(BuildBelong side, const SectionData* section, BuildKind kind) const = 0;
};

}  // namespace siege::battle
