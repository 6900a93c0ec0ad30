/*
 * Covers the JSON form of BonusResult, the form in which rewards are kept in the settings store,
 * and the arithmetic on rewards. FromJson throws on input it cannot accept, while ReadStored sits
 * on top of it and turns a damaged or absent record into an empty reward. Multiply, Merge and
 * MergeAll build new rewards whose amounts stop at INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>

#include "economy/BonusResult.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

class BonusJsonTest : public testing::EconomyTest {};

TEST_F(BonusJsonTest, JsonFormKeepsItsMemberOrder) {
  BonusResult reward(BonusType::HeroFragment, {{203, 1, Currency::Diamond, 30, 2}}, 0, 0);
  EXPECT_EQ(reward.ToJson(),
            R"({"_type":3,"_heroFragments":[{"HeroId":203,"Count":1,"Currency":1,"Cost":30,"AdCount":2}],)"
            R"("_gold":0,"_diamond":0,"_danScore":0,"_passCardScore":0,"heroFragmentIndex":0})");
}

TEST_F(BonusJsonTest, TextAndJsonRoundTrips) {
  for (const char* text : {"", "1,100", "1,-50", "2,50", "4,-8", "5,7", "3,203,1$30@2", "3,101,5"}) {
    // Equality is checked against the parsed reward, not the text: "1,-50" is already 50 gold
    // before it is written. The row further down keeps two offers, so its drawn index must survive
    // as well.
    BonusResult reward(text);
    EXPECT_EQ(BonusResult::FromJson(reward.ToJson()), reward) << text;
  }
  BonusResult row(BonusItemBase(BonusType::HeroFragment, "101,2|302,3"));
  EXPECT_EQ(BonusResult::FromJson(row.ToJson()), row);
  EXPECT_EQ(BonusResult::FromJson(row.ToJson()).GetSingleHeroFragment(), row.GetSingleHeroFragment());
}

TEST_F(BonusJsonTest, MalformedJsonIsAFormatError) {
  // Types run from 1 to 5, so 0 and 6 fail. 3000000000 does not fit an int, 1e999 does not fit a
  // double, and an index of 1 points past a list of one fragment. An index of 2 is refused even
  // for a diamond reward.
  for (const char* json :
       {"", "[]", "{\"_type\":0}", "{\"_type\":6}", "{\"_type\":1,\"_gold\":\"5\"}",
        "{\"_type\":1,\"_gold\":3000000000}", "{\"_type\":3,\"_heroFragments\":{}}",
        "{\"_type\":3,\"_heroFragments\":[{\"HeroId\":1,\"Count\":1}],\"heroFragmentIndex\":1}",
        "{\"_type\":2,\"heroFragmentIndex\":2}", "{\"_type\":1,", "{\"_type\":1,\"_gold\":1e999}"}) {
    EXPECT_THROW(BonusResult::FromJson(json), BonusFormatError) << json;
  }
  // Members the serialiser left out read as 0, as it writes them.
  EXPECT_EQ(BonusResult::FromJson(R"({"_type":2,"_diamond":9,"_heroFragments":null})").GetDiamond(), 9);
}

TEST_F(BonusJsonTest, CorruptStoredRewardReadsAsNothingAndStaysStored) {
  BonusResult("2,40").WriteStored("MysteryReward_1");
  EXPECT_EQ(BonusResult::ReadStored("MysteryReward_1").GetDiamond(), 40);
  EXPECT_EQ(BonusResult::ReadStored("absent"), BonusResult());

  store.SetString("MysteryReward_2", "{\"_type\":2,\"_diam");
  engine::LogCapture log;
  EXPECT_EQ(BonusResult::ReadStored("MysteryReward_2"), BonusResult());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "奖励数据损坏：MysteryReward_2"));
  EXPECT_EQ(store.GetString("MysteryReward_2"), "{\"_type\":2,\"_diam");
}

TEST_F(BonusJsonTest, ArithmeticStopsAtTheTop) {
  BonusResult big(BonusType::Gold, {}, INT_MAX - 1, 0);
  EXPECT_EQ(big.Multiply(3).GetGold(), INT_MAX);
  EXPECT_EQ(big.Merge(BonusResult("1,10"))->GetGold(), INT_MAX);
  BonusResult fragments(BonusType::HeroFragment, {{101, 1'500'000'000}}, 0, 0);
  EXPECT_EQ(fragments.Multiply(2).GetSingleHeroFragment().Count, INT_MAX);
}

TEST_F(BonusJsonTest, MergeAddsScoresAndMergeAllSumsByType) {
  EXPECT_EQ(BonusResult("4,30").Merge(BonusResult("4,20"))->GetDanScore(), 50);
  EXPECT_EQ(BonusResult("5,3").Merge(BonusResult("5,4"))->GetPassCardScore(), 7);

  // Groups come out in the order their type first appears: diamonds 5 + 1 = 6, then gold 100 + 50
  // = 150, as "1,-50" counts as 50. Fragments of different heroes stay separate, so six rewards
  // become four.
  std::vector<BonusResult> sum =
      BonusResult::MergeAll({BonusResult("2,5"), BonusResult("1,100"), BonusResult("3,101,2"),
                             BonusResult("1,-50"), BonusResult("2,1"), BonusResult("3,302,1")});
  ASSERT_EQ(sum.size(), 4u);
  EXPECT_EQ(sum[0].GetBonusType(), BonusType::Diamond);
  EXPECT_EQ(sum[0].GetDiamond(), 6);
  EXPECT_EQ(sum[1].GetGold(), 150);
  EXPECT_EQ(sum[2].GetSingleHeroFragment().HeroId, 101);
  EXPECT_EQ(sum[3].GetSingleHeroFragment().HeroId, 302);
}

}  // namespace
}  // namespace siege::economy
