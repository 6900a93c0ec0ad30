/*
 * Loads one AI level's weights into a map with one list per behaviour, and turns such lists into
 * running sums. The behaviour's name is the column key, so the enum drives which cells are read.
 * The map holds plain weights; summing is a separate step.
 */
#include "battle/data/records/AIData.h"

#include "battle/data/records/CellReaders.h"

namespace siege::battle {

// These texts double as the table's column keys, so changing one changes which column the
// constructor looks up.
const char* ToString(EnemyAIBehavior behavior) {
  switch (behavior) {
    case EnemyAIBehavior::Idle:
      return "Idle";
    case EnemyAIBehavior::Rescue:
      return "Rescue";
    case EnemyAIBehavior::Dispatch:
      return "Dispatch";
    case EnemyAIBehavior::Upgrade:
      return "Upgrade";
    case EnemyAIBehavior::Attack1:
      return "Attack1";
    case EnemyAIBehavior::Attack2:
      return "Attack2";
    case EnemyAIBehavior::UpgradeProbabilityUp:
      return "UpgradeProbabilityUp";
  }
  return "?";
}

AIData::AIData(const core::TableRow& row) : AILevel(row.Int("typeid")) {
  for (EnemyAIBehavior behavior : kEnemyAIBehaviors) {
    std::string key = ToString(behavior);
    std::vector<float> weights = ReadPercents(row, key);
    // The building AI reads exactly four bands.
    if (weights.size() != kWeights)
      row.Fail(key, "expected 4 weights \"a|b|c|d\", got " + std::to_string(weights.size()));
    aiPercentDict[behavior] = std::move(weights);
  }
}

std::vector<float> AIData::GetCumulative(const std::vector<float>& arr) {
  std::vector<float> sums;
  Cumulate(arr, sums);
  return sums;
}

void AIData::Cumulate(const std::vector<float>& arr, std::vector<float>& out) {
  out.resize(arr.size());
  float total = 0;
  // Stores the total after each addition: 0.2, 0.3, 0.5 becomes 0.2, 0.5, 1.0.
  for (size_t i = 0; i < arr.size(); ++i) out[i] = total += arr[i];
}

std::vector<int> AIData::GetCumulative(const std::vector<int>& arr) {
  std::vector<int> sums(arr.size());
  int total = 0;
  for (size_t i = 0; i < arr.size(); ++i) sums[i] = total += arr[i];
  return sums;
}

}  // namespace siege::battle
