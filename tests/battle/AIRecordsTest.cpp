/*
 * Checks how AI table rows turn into weights for random draws. A row arrives as text cells by
 * column name, and the record's constructor splits, scales and checks them, throwing ConfigError
 * on a malformed cell. The running sums built from the weights give each choice its upper limit
 * for a draw.
 */
#include <gtest/gtest.h>

#include "battle/data/records/AIData.h"
#include "battle/data/records/SkillAIDataNew.h"

namespace siege::battle {
namespace {

using core::RowMap;
using core::TableRow;

TEST(AIDataTest, RunningSums) {
  EXPECT_TRUE(AIData::GetCumulative(std::vector<int>{}).empty());
  EXPECT_EQ(AIData::GetCumulative(std::vector<int>{5}), (std::vector<int>{5}));
  EXPECT_EQ(AIData::GetCumulative(std::vector<int>{1, 2, 3}), (std::vector<int>{1, 3, 6}));
  // The sums are 0.3, 0.5, 0.8 and 1.0, so the width of each step is the weight at that index.
  std::vector<float> sums = AIData::BecomeCumulative(std::vector<float>{0.3f, 0.2f, 0.3f, 0.2f});
  ASSERT_EQ(sums.size(), 4u);
  EXPECT_FLOAT_EQ(sums[1], 0.5f);
  EXPECT_FLOAT_EQ(sums[3], 1.0f);
  // Into a kept list: nothing of what it held before stays.
  AIData::Cumulate(std::vector<float>{1, 2}, sums);
  EXPECT_EQ(sums, (std::vector<float>{1, 3}));
  AIData::Cumulate(std::vector<float>{}, sums);
  EXPECT_TRUE(sums.empty());
}

TEST(AIDataTest, EveryBehaviourHasFourWeights) {
  RowMap row{{"typeid", "2"}};
  for (EnemyAIBehavior b : kEnemyAIBehaviors) row[ToString(b)] = "30|20|30|20";
  AIData data{TableRow(row)};
  EXPECT_EQ(data.AILevel, 2);
  // Cells hold percentages and the record holds fractions, so 30 becomes 0.3.
  EXPECT_FLOAT_EQ(data.aiPercentDict.at(EnemyAIBehavior::Rescue)[0], 0.3f);
  // Three weights that still add up to 100: the count is checked, not just the total.
  row["Attack2"] = "30|20|50";
  EXPECT_THROW(AIData{TableRow(row)}, core::ConfigError);
  row.erase("Attack2");
  EXPECT_THROW(AIData{TableRow(row)}, core::ConfigError);
}

TEST(SkillAIDataNewTest, CellsArePairsOfModeAndWeight) {
  RowMap row{{"AILevel", "3"}, {"1001", "3,50|17,50"}, {"3001", "16,0|16,80"}, {"2001", ""}};
  SkillAIDataNew data{TableRow(row)};
  EXPECT_EQ(data.aiLevel, 3);
  const auto& a = data.dict_AIPercentData.at(1001);
  EXPECT_EQ(a.modes, (std::vector<int>{3, 17}));
  std::vector<float> sums = AIData::BecomeCumulative(a.percents);
  EXPECT_FLOAT_EQ(sums[0], 0.5f);
  EXPECT_FLOAT_EQ(sums[1], 1.0f);
  // A pair of weight 0 is dropped, so its mode is never drawn.
  EXPECT_EQ(data.dict_AIPercentData.at(3001).modes, (std::vector<int>{16}));
  // An empty cell still gets an entry, with no modes in it, so at() does not throw.
  EXPECT_TRUE(data.dict_AIPercentData.at(2001).modes.empty());

  // The first has parts without a weight, the second a weight that is no number, the third one
  // value too many.
  for (const char* bad : {"3|50", "3,x", "3,50,1"}) {
    RowMap broken = row;
    broken["1001"] = bad;
    EXPECT_THROW(SkillAIDataNew{TableRow(broken)}, core::ConfigError) << bad;
  }
  RowMap badKey = row;
  // Column names other than AILevel are read as numeric ids, so a word there is an error.
  badKey["skill"] = "3,50";
  EXPECT_THROW(SkillAIDataNew{TableRow(badKey)}, core::ConfigError);
}

}  // namespace
}  // namespace siege::battle
