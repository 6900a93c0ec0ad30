#pragma once

#include "core/TableRow.h"

namespace siege::battle {

// One row of "远征建筑表.csv": one building kind at one level.
class ExpeditionBuildData {
 public:
  explicit ExpeditionBuildData(const core::TableRow& row)
      : buildid(row.Int("buildid")),
        level(row.Int("level")),
        cost(row.Int("cost")),
        upgradetime(row.Float("Upgrade time")),
        recoveryspeed(row.Float("recoveryspeed")),
        limit(row.Int("limit")),
        debuff(row.Float("debuff")),
        attackradius(row.Float("attackradius")),
        bulletspeed(row.Float("bulletspeed")) {}

  int buildid = 0;  // the BuildKind number
  int level = 0;
  int cost = 0;  // soldiers spent to start the upgrade to the next level
  float upgradetime = 0;
  float recoveryspeed = 0;  // seconds per soldier grown
  int limit = 0;            // soldier capacity
  float debuff = 0;         // seconds per soldier lost above capacity
  float attackradius = 0;
  float bulletspeed = 0;  // stored only; towers use a fixed arrow speed
};

}  // namespace siege::battle
