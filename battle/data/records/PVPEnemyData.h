#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/data/EnemyHeroData.h"
#include "battle/data/records/ArenaTypes.h"
#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"

namespace siege::battle {

// Where generated opponents take their heroes from: the enabled hero ids of
// one rarity, and all enabled hero ids.
struct PVPHeroPool {
  std::function<std::vector<int>(int rare)> enabledByRare;
  std::function<std::vector<int>()> allEnabled;

  // The game's hero table.
  static PVPHeroPool FromHeroTable();
};

// One row of "pvp段位对手表.csv": the template of a generated arena opponent
// for one dan and difficulty grade.
class PVPEnemyData {
 public:
  explicit PVPEnemyData(const core::TableRow& row);

  // The heroes of one generated opponent, distinct within the list.
  std::vector<EnemyHeroData> GetPVPHeros(BuildBelong side, const PVPHeroPool& pool) const;
  // One hero id for a slot of running rarity weights, or 0 for none.
  static int GetRandomHero(const std::vector<EnemyHeroData>& chosen, const std::vector<int>& cumulative,
                           const PVPHeroPool& pool);
  // A whole number from "low,high", both included.
  static int GetRandomValue(const std::string& range);

  RankDan rank = RankDan::青铜1;
  int Grade = 0;
  // Slot 0..3 -> running sums of the weights of rarities 1, 2, ...
  std::map<int, std::vector<int>> general;
  int general_star_range = 0;
  std::string general_level_range;
  std::string enemy_level_range;
  std::string build_level_range;
  int AItype = 0;
  std::vector<float> AIaction_pro;
  float AIaction_rate = 0;
  int wujiang_kill_AIaction_level = 0;
  float wujiang_kill_AIaction_rate = 0;
  std::vector<economy::ArenaRewardItem> winreward;
  std::vector<economy::ArenaRewardItem> losereward;
};

}  // namespace siege::battle
