/*
 * Covers how reward text becomes a BonusResult and how ArenaRewardItem wraps one for a table cell.
 * The text starts with a type number, and the rest is read according to that type. Fragment text
 * may list several offers, and one is drawn through the random in Services, so the fixture
 * installs a seeded generator first.
 */
#include <gtest/gtest.h>

#include "economy/ArenaRewardItem.h"
#include "economy/BonusResult.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::economy {
namespace {

class RewardTest : public ::testing::Test {
 protected:
  RewardTest() : random_(42), scoped_(With(random_)) {}
  static engine::Services With(engine::Random& random) {
    engine::Services s = engine::Services::Current();
    s.random = &random;
    return s;
  }
  // Must be declared before scoped_: the services hold a pointer to it, so it has to be built
  // first and destroyed last.
  engine::Random random_;
  engine::ScopedServices scoped_;
};

TEST_F(RewardTest, RewardTextsOfEachType) {
  struct Case {
    const char* text;
    BonusType type;
    int gold, diamond, dan, pass;
  };
  // Gold loses its sign, so "1,-50" is 50, while a dan score keeps it, so "4,-8" stays -8. Empty
  // text is a reward of 0 gold, and fields after the amount are ignored: "5,7,99" gives 7.
  for (const Case& c :
       {Case{"", BonusType::Gold, 0, 0, 0, 0}, Case{"1,100", BonusType::Gold, 100, 0, 0, 0},
        Case{"1,-50", BonusType::Gold, 50, 0, 0, 0}, Case{"2,50", BonusType::Diamond, 0, 50, 0, 0},
        Case{"4,30", BonusType::DanScore, 0, 0, 30, 0}, Case{"4,-8", BonusType::DanScore, 0, 0, -8, 0},
        Case{"5,7,99", BonusType::PassCardScore, 0, 0, 0, 7}}) {
    BonusResult r(c.text);
    EXPECT_EQ(r.GetBonusType(), c.type) << c.text;
    EXPECT_EQ(r.GetGold(), c.gold) << c.text;
    EXPECT_EQ(r.GetDiamond(), c.diamond) << c.text;
    EXPECT_EQ(r.GetDanScore(), c.dan) << c.text;
    EXPECT_EQ(r.GetPassCardScore(), c.pass) << c.text;
  }
}

TEST_F(RewardTest, MalformedRewardTextsThrow) {
  // A readable number outside 1 to 5 is a range error; text that is not a number, or a missing
  // amount, is a format error.
  EXPECT_THROW(BonusResult("6,10"), std::out_of_range);
  EXPECT_THROW(BonusResult("0,10"), std::out_of_range);
  EXPECT_THROW(BonusResult("1,ten"), BonusFormatError);
  EXPECT_THROW(BonusResult("x,1"), BonusFormatError);
  EXPECT_THROW(BonusResult("1"), BonusFormatError);
}

TEST_F(RewardTest, FragmentTextKeepsOneOfItsOffers) {
  bool saw203 = false, saw202 = false;
  for (int i = 0; i < 100; ++i) {
    // Unlike a table row, which keeps its whole list, reward text drops the offers that were not
    // drawn, so the list has size 1. The fixed seed makes it repeatable that both heroes turn up
    // within 100 rounds.
    BonusResult r("3,203,1|202,2");
    ASSERT_EQ(r.GetBonusType(), BonusType::HeroFragment);
    ASSERT_EQ(r.GetHeroFragments().size(), 1u);
    const HeroFragment& f = r.GetSingleHeroFragment();
    if (f.HeroId == 203) {
      saw203 = true;
      EXPECT_EQ(f.Count, 1);
    } else {
      ASSERT_EQ(f.HeroId, 202);
      saw202 = true;
      EXPECT_EQ(f.Count, 2);
    }
  }
  EXPECT_TRUE(saw203 && saw202);
}

TEST_F(RewardTest, FragmentOffers) {
  struct Case {
    const char* offer;
    HeroFragment expected;
  };
  // An offer is hero, count, then an optional $ with a diamond price and an optional @ with a
  // number of ads. Without a price the currency is Gold at cost 0, and an empty price after $
  // reads the same way. A missing count is 0, but a missing hero id throws.
  for (const Case& c :
       {Case{"203,1$30@2", {203, 1, Currency::Diamond, 30, 2}}, Case{"203,1", {203, 1, Currency::Gold, 0, 0}},
        Case{"203,1@3", {203, 1, Currency::Gold, 0, 3}}, Case{" 203 , 4 ", {203, 4, Currency::Gold, 0, 0}},
        Case{"203,1$", {203, 1, Currency::Gold, 0, 0}}, Case{"203", {203, 0, Currency::Gold, 0, 0}}}) {
    EXPECT_EQ(BonusResult::ParseHeroFragment(c.offer), c.expected) << c.offer;
  }
  EXPECT_THROW(BonusResult::ParseHeroFragment(",1"), BonusFormatError);
  EXPECT_THROW(BonusResult::ParseHeroFragment("203,1$$4"), BonusFormatError);
}

TEST_F(RewardTest, MultiplyScalesGoldDiamondsAndFragmentsAndKeepsScores) {
  BonusResult gold("1,100");
  EXPECT_EQ(gold.Multiply(2).GetGold(), 200);
  EXPECT_EQ(gold.GetGold(), 100);  // the receiver is unchanged
  BonusResult fragments(BonusType::HeroFragment, {{101, 5}, {102, 2}}, 0, 0);
  BonusResult tripled = fragments.Multiply(3);
  EXPECT_EQ(tripled.GetHeroFragments()[0].Count, 15);
  EXPECT_EQ(tripled.GetHeroFragments()[1].Count, 6);
  EXPECT_EQ(tripled.HeroFragmentIndex(), 0);
  BonusResult dan("4,30");
  // Scores pass through Multiply unchanged, so 30 times 5 is still 30.
  EXPECT_EQ(dan.Multiply(5).GetDanScore(), 30);
  EXPECT_EQ(dan.Multiply(5).GetBonusType(), BonusType::DanScore);
}

TEST_F(RewardTest, MergeOnlyJoinsRewardsOfOneType) {
  auto merged = BonusResult("1,100").Merge(BonusResult("1,50"));
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->GetGold(), 150);
  EXPECT_FALSE(BonusResult("1,100").Merge(BonusResult("2,5")));
}

TEST_F(RewardTest, RewardCells) {
  struct Case {
    const char* cell;
    BonusType type;
    int count;
  };
  for (const Case& c : {Case{"4,30", BonusType::DanScore, 30}, Case{"1,-50", BonusType::Gold, 50},
                        Case{"3,101,5", BonusType::HeroFragment, 5}, Case{"", BonusType::Gold, 0}}) {
    ArenaRewardItem item(c.cell);
    EXPECT_EQ(item.rewardType(), c.type) << c.cell;
    EXPECT_EQ(item.count(), c.count) << c.cell;
  }
  EXPECT_EQ(ArenaRewardItem("3,101,5").heroId(), 101);
  EXPECT_THROW(ArenaRewardItem("1,5").heroId(), std::logic_error);

  // Here the bar separates whole rewards, not offers to draw from, so both cells are returned.
  std::vector<ArenaRewardItem> list = ArenaRewardItem::ParseList("1,100|3,101,5");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].count(), 100);
  EXPECT_EQ(list[1].heroId(), 101);
  // ParseList turns empty text into one reward of 0 gold, whereas Create leaves out rewards that
  // amount to nothing: "1,0|2,5" keeps just the diamonds.
  EXPECT_EQ(ArenaRewardItem::ParseList("").size(), 1u);

  EXPECT_TRUE(ArenaRewardItem::Create("").empty());
  std::vector<ArenaRewardItem> created = ArenaRewardItem::Create("1,0|2,5");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].rewardType(), BonusType::Diamond);
}

TEST_F(RewardTest, CopiesOfACellShareOneReward) {
  ArenaRewardItem item("1,100");
  ArenaRewardItem copy = item;
  // Copying an item copies the pointer, so both items refer to the same BonusResult object.
  EXPECT_EQ(copy.bonus.get(), item.bonus.get());
}

}  // namespace
}  // namespace siege::economy
