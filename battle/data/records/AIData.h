#pragma once

#include <array>
#include <map>
#include <vector>

#include "core/TableRow.h"

namespace siege::battle {

// Behaviours of the building AI; each names a column of "AI表.csv".
enum class EnemyAIBehavior {
  Idle = 0,
  Rescue = 1,
  Dispatch = 2,
  Upgrade = 3,
  Attack1 = 4,
  Attack2 = 5,
  UpgradeProbabilityUp = 6
};
inline constexpr std::array<EnemyAIBehavior, 7> kEnemyAIBehaviors{EnemyAIBehavior::Idle,
                                                                  EnemyAIBehavior::Rescue,
                                                                  EnemyAIBehavior::Dispatch,
                                                                  EnemyAIBehavior::Upgrade,
                                                                  EnemyAIBehavior::Attack1,
                                                                  EnemyAIBehavior::Attack2,
                                                                  EnemyAIBehavior::UpgradeProbabilityUp};
const char* ToString(EnemyAIBehavior behavior);

// One row of "AI表.csv": per behaviour, the four weights (attack a side,
// attack neutral, upgrade, move) of one AI level, as fractions.
class AIData {
 public:
  // Number of weights in every weight vector.
  static constexpr size_t kWeights = 4;

  explicit AIData(const core::TableRow& row);

  // Running sums, added one after the other in order.
  static std::vector<float> GetCumulative(const std::vector<float>& arr);
  static std::vector<int> GetCumulative(const std::vector<int>& arr);
  // The running sums of arr into out, keeping out's room (read every AI cycle).
  static void Cumulate(const std::vector<float>& arr, std::vector<float>& out);
  static std::vector<float> BecomeCumulative(const std::vector<float>& aiPercents) {
    return GetCumulative(aiPercents);
  }
  static std::vector<int> BecomeCumulative(const std::vector<int>& aiPercents) {
    return GetCumulative(aiPercents);
  }

  int AILevel = 0;
  std::map<EnemyAIBehavior, std::vector<float>> aiPercentDict;
};

}  // namespace siege::battle
