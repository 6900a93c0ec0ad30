/*
 * Runs the draw and credit path of BonusManager against two small CSV tables written for each
 * test. A shop draw narrows the rows by pool, slot and game level, picks one by weight and turns
 * its content into a BonusResult; ApplyBonus credits such a reward and reports it to analytics.
 * EconomyTest seeds the shared random with kSeed, so a second generator with that seed predicts
 * the draws, as long as both take their numbers in the same order.
 */
#include "economy/BonusManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "economy/GameSoldierCardBonusInterceptor.h"
#include "progression/HeroManager.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

using Items = std::vector<std::string>;

// Pool 1 slot 1 has weights 10, 0, 5 in file order (0, 5, 10 once sorted);
// one row cannot be read.
constexpr const char* kShop =
    "type,prop,stage_id,jackpottype,rewardpos,groupprop\n"
    "类型,内容,关卡,奖池,位置,权重\n"
    "int,string,string,int,int,int\n"
    "1,100,\"1,10\",1,1,10\n"
    "1,200,\"1,10\",1,1,0\n"
    "1,300,\"1,10\",1,1,5\n"
    "2,50,\"1,20\",1,2,1\n"
    "1,500$20,\"1,99\",6,1,1\n"
    "3,\"101,2|302,3\",\"1,99\",3,1,1\n"
    "1,abc,\"1,10\",4,1,1\n";

constexpr const char* kSignIn =
    "type,prop,signin,day\n"
    "类型,内容,周,天\n"
    "int,string,int,int\n"
    "1,100,1,1\n"
    "3,\"101,1|302,2\",1,2\n"
    "2,5,2,1\n"
    "4,9,-1,1\n";

// The base constructor resets the managers, then this one writes the tables, so both are in place
// before a test body first calls Bonus().
class BonusManagerTest : public testing::EconomyTest {
 protected:
  BonusManagerTest() {
    WriteTable(BonusManager::ShopTable, kShop);
    WriteTable(BonusManager::SignInTable, kSignIn);
  }
  BonusManager& Bonus() { return BonusManager::Instance(); }
};

TEST(PickWeightedTest, FirstEntryWhoseRunningTotalReachesR) {
  // The running totals are 0, 5 and 15. r = 0 is already reached by the first entry, so a weight
  // of 0 can still be picked; r = 5 stays on index 1 and r = 6 moves on to index 2.
  const std::vector<int> weights{0, 5, 10};
  struct Case {
    int r;
    size_t pick;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{14, 2}})
    EXPECT_EQ(BonusManager::PickWeighted(weights, c.r), c.pick) << "r = " << c.r;
  EXPECT_EQ(BonusManager::PickWeighted({7}, 0), 0u);
  EXPECT_THROW(BonusManager::PickWeighted({}, 0), std::out_of_range);
}

TEST_F(BonusManagerTest, SeededDrawsPickByWeight) {
  engine::Random probe(kSeed);
  for (int i = 0; i < 40; ++i) {
    // The weights add up to 15. Sorted ascending, r = 0 falls on the 200 row, 1 to 5 on the 300
    // row and the rest on the 100 row. Each draw takes one number; a further one inside
    // GetBonusItem would put the probe out of step.
    const int r = probe.Range(0, 15);
    const int expected = r == 0 ? 200 : r <= 5 ? 300 : 100;
    std::optional<BonusResult> drawn = Bonus().GetBonusItem(1, 1);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->GetGold(), expected) << "draw " << i << ", r = " << r;
  }
}

TEST_F(BonusManagerTest, DrawFollowsTheLevelAndThePosition) {
  struct Case {
    int level, id, position;
    std::optional<int> diamond;
  };
  // Level bounds are inclusive: 20 still matches "1,20" and 21 does not. The last two cases ask
  // for a slot and a pool without rows, which gives an empty optional, not a throw.
  for (const Case& c :
       {Case{1, 1, 2, 50}, Case{20, 1, 2, 50}, Case{21, 1, 2, std::nullopt}, Case{11, 1, 1, std::nullopt},
        Case{1, 1, 3, std::nullopt}, Case{1, 9, 1, std::nullopt}}) {
    SetGameLevel(c.level);
    std::optional<BonusResult> drawn = Bonus().GetBonusItem(c.id, c.position);
    ASSERT_EQ(drawn.has_value(), c.diamond.has_value()) << c.level << " " << c.id << " " << c.position;
    if (drawn) {
      EXPECT_EQ(drawn->GetDiamond(), *c.diamond);
    }
  }
}

TEST_F(BonusManagerTest, ShopRowsReadTheirContent) {
  std::optional<BonusResult> exchange = Bonus().GetBonusItem(6, 1);
  ASSERT_TRUE(exchange);
  EXPECT_EQ(exchange->GetGold(), 500);
  EXPECT_EQ(exchange->GetDiamond(), 20);

  engine::Random probe(kSeed);
  // A pool with a single row still takes a number, over its total weight of 1, so both row draws
  // must be skipped before the fragment index comes up.
  probe.Range(0, 1);  // the exchange's row draw
  probe.Range(0, 1);  // the box's row draw
  const int index = probe.Range(0, 2);
  std::optional<BonusResult> box = Bonus().GetBonusItem(3, 1);
  ASSERT_TRUE(box);
  // A table row keeps both offers and records the drawn one as an index, which
  // GetSingleHeroFragment follows.
  ASSERT_EQ(box->GetHeroFragments().size(), 2u);
  EXPECT_EQ(box->HeroFragmentIndex(), index);
  EXPECT_EQ(box->GetSingleHeroFragment().HeroId, index == 0 ? 101 : 302);
}

TEST_F(BonusManagerTest, BadRowIsLeftOutAndLogged) {
  BonusManager::ResetForTests();
  engine::LogCapture log;
  EXPECT_EQ(Bonus().LuckDraws().size(), 6u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "商城表.csv line 10"));
  EXPECT_FALSE(Bonus().GetBonusItem(4, 1));
}

TEST_F(BonusManagerTest, MissingTableIsLoggedAndEmpty) {
  BonusManager::ResetForTests();
  const engine::AssetLocator& assets = *engine::Services::Current().assets;
  std::filesystem::remove(assets.Resolve(std::string("tables/") + BonusManager::SignInTable));
  std::filesystem::remove(assets.Resolve(BonusManager::SignInTable));
  engine::LogCapture log;
  EXPECT_TRUE(Bonus().SignInBonus().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取错误："));
  EXPECT_TRUE(log.Contains("签到表.csv"));
  EXPECT_EQ(Bonus().LuckDraws().size(), 6u);
}

TEST_F(BonusManagerTest, InterceptorAnswersFirstAndAltersRows) {
  struct Fixed : BonusResultInterceptor {
    std::optional<BonusResult> GetBonusItem(int id, int) override {
      if (id == 1) return BonusResult("2,77");
      return std::nullopt;
    }
    bool AlterContent(const BonusConfigItem& item, BonusConfigItem& altered) override {
      altered = item;
      // The row's type stays 1, so pool 6 pays 999 gold in place of its 500.
      altered.Content = "999";
      return true;
    }
  } fixed;
  Bonus().RegisterInterceptor(&fixed);
  Bonus().RegisterInterceptor(&fixed);  // once only
  EXPECT_EQ(Bonus().GetBonusItem(1, 1)->GetDiamond(), 77);
  EXPECT_EQ(Bonus().GetBonusItem(6, 1)->GetGold(), 999);
  // One call has to be enough: had the second registration been kept, pool 6 would still pay 999
  // below.
  Bonus().UnregisterInterceptor(&fixed);
  GameSoldierCardBonusInterceptor idle;
  Bonus().RegisterInterceptor(&idle);
  EXPECT_EQ(Bonus().GetBonusItem(6, 1)->GetGold(), 500);
}

TEST_F(BonusManagerTest, SignInWeekAndOfferKeptForTheRun) {
  struct Case {
    int day;
    bool activity;
    int signIn;
    size_t rows;
  };
  // Days count from 0, so day 6 still belongs to week 1 and day 7 opens week 2. Day 30 gets week 2
  // as well, the highest week in the table. With the activity flag set, day 3 reads the -1 row
  // instead of week 1.
  for (const Case& c : {Case{0, false, 1, 2}, Case{6, false, 1, 2}, Case{7, false, 2, 1},
                        Case{30, false, 2, 1}, Case{3, true, -1, 1}}) {
    std::vector<SignInBonusItem*> rows = Bonus().GetCurrentSevenData(c.day, c.activity);
    ASSERT_EQ(rows.size(), c.rows) << c.day;
    for (SignInBonusItem* row : rows) EXPECT_EQ(row->signIn, c.signIn);
  }
  // GetSignInBonus writes the drawn offer back into the row's Content, so the first call decides
  // between the two heroes and later calls find a single offer. It therefore needs the row itself,
  // not a copy.
  SignInBonusItem& fragments = *Bonus().GetCurrentSevenData(0, false)[1];
  BonusResult first = Bonus().GetSignInBonus(fragments);
  ASSERT_EQ(first.GetHeroFragments().size(), 1u);
  EXPECT_EQ(fragments.Content, first.GetSingleHeroFragment().HeroId == 101 ? "101,1" : "302,2");
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Bonus().GetSignInBonus(fragments).GetSingleHeroFragment(), first.GetSingleHeroFragment());
}

TEST_F(BonusManagerTest, ApplyBonusPerType) {
  // fragments101 starts from 3, so 3 means no fragments were credited and 13 is 3 + 5 × 2. Scores
  // ignore multiply: 30 stays 30 at 3. item_left is the balance after the credit, and a reward
  // holding both gold and diamonds sends the gold event first.
  struct Case {
    const char* name;
    BonusResult reward;
    int multiply;
    int gold, diamond, dan, pass, fragments101;
    std::vector<std::pair<std::string, Items>> events;
  };
  const Case cases[] = {
      {"gold doubled",
       BonusResult("1,100"),
       2,
       200,
       0,
       0,
       0,
       3,
       {{"get_items", {"item_type:金币", "item_num:200", "method:多倍领取", "item_left:200"}}}},
      {"diamonds tripled",
       BonusResult("2,30"),
       3,
       0,
       90,
       0,
       0,
       3,
       {{"get_items", {"item_type:钻石", "item_num:90", "method:多倍领取", "item_left:90"}}}},
      {"dan score once",
       BonusResult("4,30"),
       3,
       0,
       0,
       30,
       0,
       3,
       {{"get_items", {"item_type:段位积分", "item_num:30", "method:多倍领取", "item_left:30"}}}},
      {"pass-card score once",
       BonusResult("5,7"),
       2,
       0,
       0,
       0,
       7,
       3,
       {{"get_items", {"item_type:通行证积分", "item_num:7", "method:多倍领取", "item_left:7"}}}},
      {"fragments to the hero",
       BonusResult(BonusType::HeroFragment, {{101, 5}}, 0, 0),
       2,
       0,
       0,
       0,
       0,
       13,
       {{"get_items", {"item_type:司马懿碎片", "item_num:10", "method:多倍领取", "item_left:13"}}}},
      {"gold and diamonds of one row",
       BonusResult(BonusType::Gold, {}, 500, 20),
       1,
       500,
       20,
       0,
       0,
       3,
       {{"get_items", {"item_type:金币", "item_num:500", "method:多倍领取", "item_left:500"}},
        {"get_items", {"item_type:钻石", "item_num:20", "method:多倍领取", "item_left:20"}}}},
      {"zero gold credits nothing", BonusResult(""), 2, 0, 0, 0, 0, 3, {}},
      {"gold near the top stops there",
       BonusResult(BonusType::Gold, {}, 2'000'000'000, 0),
       2,
       INT_MAX,
       0,
       0,
       0,
       3,
       {{"get_items", {"item_type:金币", "item_num:2147483647", "method:多倍领取", "item_left:2147483647"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left behind. The fragment count has to be saved after
    // DeleteAll, which would wipe it.
    store.DeleteAll();
    sink->events.clear();
    progression::HeroManager::SaveFragment(101, 3);
    // No home screen exists in this test: the reward must still be credited.
    Bonus().ApplyBonus(c.reward, MoneyMethods::多倍领取, c.multiply);
    EXPECT_EQ(Assets().GetFinancial(Currency::Gold), c.gold);
    EXPECT_EQ(Assets().GetFinancial(Currency::Diamond), c.diamond);
    EXPECT_EQ(Assets().GetFinancial(Currency::DanScore), c.dan);
    EXPECT_EQ(Assets().GetFinancial(Currency::PassCardScore), c.pass);
    EXPECT_EQ(progression::HeroManager::GetFragment(101), c.fragments101);
    ASSERT_EQ(sink->events.size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) {
      EXPECT_EQ(sink->events[i].eventId, c.events[i].first);
      EXPECT_EQ(sink->events[i].info, c.events[i].second);
    }
  }
}

TEST_F(BonusManagerTest, FragmentOfAnUnknownHeroIsStoredAndReportedByItsId) {
  Bonus().ApplyBonus(BonusResult("3,555,4"), MoneyMethods::普通宝箱, 1);
  EXPECT_EQ(store.GetInt("HeroFragment555"), 4);
  EXPECT_EQ(OnlyEvent("get_items"),
            (Items{"item_type:555碎片", "item_num:4", "method:普通宝箱", "item_left:4"}));
}

TEST_F(BonusManagerTest, NegativeMultiplyIsRefusedBeforeAnyCredit) {
  // The starting balance tells an untouched 1000 from the 900 that crediting 100 × -1 would leave.
  store.SetInt("goldNumberData", 1000);
  EXPECT_THROW(Bonus().ApplyBonus(BonusResult("1,100"), MoneyMethods::结算, -1), std::invalid_argument);
  EXPECT_EQ(Assets().GetFinancial(Currency::Gold), 1000);
  EXPECT_TRUE(sink->events.empty());
}

TEST_F(BonusManagerTest, LevelBonus) {
  EXPECT_EQ(BonusManager::GetBonus(8), LevelBonus::Gold);
  EXPECT_EQ(BonusManager::GetBonus(9), std::nullopt);
  EXPECT_EQ(BonusManager::LoadBonusSprite(LevelBonus::Gold), "LevelBonus/Gold");
}

}  // namespace
}  // namespace siege::economy
