/*
 * Follows a card purchase from the click, through a rewarded ad, to the callback and the stored
 * cooldown. A fake ad road holds requests until a test ends them as watched or closed, so the
 * order of ad endings, frames and routine stops is under the test's control. Purchases run as
 * routines on the engine's host and can also be started by name through RewardCardService. Further
 * tests pin the card list, lookup by name or id, ad event fields, cooldowns read back after a
 * restart, and prices. The shop is a single shared instance, so it is reset around each test, and
 * the ad road is installed again after a reset that precedes a purchase.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "economy/Card.h"
#include "economy/RewardCardService.h"
#include "economy/ShopManager.h"
#include "engine/Engine.h"
#include "hub/analytics/ReportEvents.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

// An ad road that keeps each request until the test ends it.
struct FakeAds {
  struct Request {
    std::string cardId;
    // Called by the test with true for an ad watched to its end and false for one closed early.
    std::function<void(bool)> done;
  };
  // When false, the road turns the request down at once and records nothing.
  bool available = true;
  std::vector<Request> requests;

  // The returned function points at this object, which therefore has to stay at its address for as
  // long as the road is installed.
  ShopManager::AdRoad Road() {
    return [this](const std::string& cardId, std::function<void(bool)> done) {
      if (!available) return false;
      requests.push_back({cardId, std::move(done)});
      return true;
    };
  }
  // Takes the callback out of the list before calling it, so a callback that asks for another ad
  // may grow the list without harm. The request itself stays, keeping later indexes valid, and may
  // be ended once.
  void End(size_t i, bool watched) {
    auto done = std::move(requests.at(i).done);
    done(watched);
  }
};

class ShopManagerTest : public testing::EconomyTest {
 protected:
  // Tests that leave the clock alone expect cooldowns to be counted from this second.
  static constexpr int64_t kNow = 1'800'000'000;

  ShopManagerTest() {
    // Reset first, then install the road, so the purchase below starts from a new shop that
    // already has this test's ads.
    ShopManager::ResetForTests();
    ShopManager::SetAdRoad(ads.Road());
  }
  // The installed road points into the ads member, so the shop is reset while that member still
  // exists.
  ~ShopManagerTest() override { ShopManager::ResetForTests(); }

  static const Cards& C() { return Cards::Get(); }
  ShopManager& Shop() { return ShopManager::Instance(); }

  // Starts a purchase on the engine's host: its first step runs at once.
  engine::ValueRoutine<BuyResult> Start(const Card& card) {
    auto routine = ShopManager::BuyCard(card, [this](bool ok) { callbacks.push_back(ok); });
    engine.Host().StartRoutine(routine);
    return routine;
  }
  // A routine that has not yielded a value yet reads as Waiting.
  static BuyResult Now(const engine::ValueRoutine<BuyResult>& r) {
    return r.Value().value_or(BuyResult::Waiting);
  }

  engine::Engine engine;
  FakeAds ads;
  std::vector<bool> callbacks;
};

// An id is the card's type and title joined by an underscore, not its field name. A card made with
// an empty type uses the title for both halves, as the last check shows. The set drops duplicates,
// so a size of 29 proves the ids distinct, which lookup by id depends on.
TEST_F(ShopManagerTest, CardsHoldAllTwentyNineInOrderWithTheirIds) {
  const auto& all = Cards::All();
  ASSERT_EQ(all.size(), 29u);
  EXPECT_EQ(all.front(), &C().神奇宝箱);
  EXPECT_EQ(all[4], &C().看广告神秘商店CD刷新);
  EXPECT_EQ(all[18], &C().结束多倍奖励);
  EXPECT_EQ(all.back(), &C().通行证高级奖励);
  EXPECT_EQ(C().神奇宝箱.id, "商店-免费_神奇宝箱");
  EXPECT_EQ(C().看广告神秘商店CD刷新.id, "随机商店_随机商店-刷新");
  EXPECT_EQ(C().结束多倍奖励.id, "奖励关卡_结束3倍奖励");
  std::set<std::string> ids;
  for (const Card* card : all) ids.insert(card->id);
  EXPECT_EQ(ids.size(), 29u);
  EXPECT_EQ(Shop().ShowAds, all);
  EXPECT_EQ(Card("x", "标题", "").id, "标题_标题");
}

// Features may use a card's field name, its title or its id, and these differ for several cards.
// There is no partial matching: a title with 4 in place of 3 finds nothing, and neither does an
// empty name.
TEST_F(ShopManagerTest, ACardIsFoundByTheNameAFeatureUses) {
  struct Case {
    std::string name;
    const Card* card;
  } cases[] = {
      {"结束多倍奖励", &C().结束多倍奖励},    // field name, title "结束3倍奖励"
      {"结束3倍奖励", &C().结束多倍奖励},     // its title
      {"神秘商店位置1", &C().神秘商店位置1},  // title "随机商店位置1"
      {"随机商店位置3", &C().神秘商店位置3},
      {"看广告神秘商店CD刷新", &C().看广告神秘商店CD刷新},  // title "随机商店-刷新"
      {"通用不足看广告补充", &C().通用不足看广告补充},      // title "通用货币"
      {"体力增加", &C().体力增加},                          // title "增加体力"
      {"增加体力", &C().体力增加},
      {"商店-免费_黄金宝箱", &C().黄金宝箱},  // an id
      {"结束4倍奖励", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cards::Find(c.name), c.card);
  }
  EXPECT_EQ(ShopManager::GetCardById("随机商店_随机商店位置2"), &C().神秘商店位置2);
  // Unlike Find, this lookup takes ids alone, so a field name gives nullptr.
  EXPECT_EQ(ShopManager::GetCardById("神秘商店位置2"), nullptr);
}

// Each purchase step by step: what it yields in its first steps, whether an
// ad was asked for, what the callback got and where the cooldown ends.
TEST_F(ShopManagerTest, BuyCardStepsFromClickToResult) {
  // Refused means the road was asked and had no ad; NotAsked means the purchase ended before
  // reaching the road. Neither leaves a request behind.
  enum class Ad { NotAsked, Refused, Watched, ClosedEarly };
  struct Case {
    const char* name;
    const Card* card;
    int64_t now;
    // Seconds until the running cooldown ends. Left empty, the row starts with no cooldown set.
    std::optional<int64_t> cdLeft;  // a running cooldown before the purchase
    Ad ad;
    std::vector<BuyResult> steps;  // the value after each step
    std::vector<bool> callback;    // after the last step
    // A value of -kNow puts the end at 0, which is how a card that never started a cooldown reads.
    // A value of 0 means the purchase did set an end, but at the current second.
    int64_t endAfter;              // stored end, relative to now
  } cases[] = {
      {"miracle box watched",
       &C().神奇宝箱,
       kNow,
       {},
       Ad::Watched,
       {BuyResult::Waiting, BuyResult::Success},
       {true},
       14400},
      {"past 32 bits",
       &C().神奇宝箱,
       3'000'000'000,
       {},
       Ad::Watched,
       {BuyResult::Waiting, BuyResult::Success},
       {true},
       14400},
      {"no cooldown of its own",
       &C().看广告获取金币,
       kNow,
       {},
       Ad::Watched,
       {BuyResult::Waiting, BuyResult::Success},
       {true},
       0},
      {"no ad ready",
       &C().看广告获取金币,
       kNow,
       {},
       Ad::Refused,
       {BuyResult::Fail, BuyResult::Fail},
       {false},
       -kNow},
      {"closed early",
       &C().神奇宝箱,
       kNow,
       {},
       Ad::ClosedEarly,
       {BuyResult::Waiting, BuyResult::Fail},
       {false},
       -kNow},
      {"cooling, no shortening",
       &C().看广告获取金币,
       kNow,
       100,
       Ad::NotAsked,
       {BuyResult::Fail, BuyResult::Fail},
       {false},
       100},
      {"cooling, shortened",
       &C().神奇宝箱,
       kNow,
       10000,
       Ad::Watched,
       {BuyResult::Waiting, BuyResult::Fail},
       {false},
       2800},
      {"cooling, shortened to usable",
       &C().神奇宝箱,
       kNow,
       5000,
       Ad::Watched,
       {BuyResult::Waiting, BuyResult::Fail},
       {false},
       -2200},
      {"cooling, shortening ad closed",
       &C().神奇宝箱,
       kNow,
       5000,
       Ad::ClosedEarly,
       {BuyResult::Waiting, BuyResult::Fail},
       {false},
       5000},
  };
  // A cooling miracle box offers an ad that takes 7200 seconds off: 10000 left becomes 2800, and
  // 5000 left becomes -2200, which is already over. The result is still Fail, because that ad paid
  // for the shortening and not for the card. A card without shortening fails with no ad asked for.
  // A completed purchase of the box sets the end 14400 seconds ahead, also when the clock is past
  // the signed 32-bit range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The saved end goes before the shop is reset, or the miracle box would read the previous
    // row's cooldown back.
    store.DeleteKey("CD_" + c.card->title);  // a fresh install
    ShopManager::ResetForTests();
    // Assigned in place, so the address that the road captures stays the same.
    ads = FakeAds{};
    ads.available = c.ad != Ad::Refused;
    ShopManager::SetAdRoad(ads.Road());
    callbacks.clear();
    sink->events.clear();
    clock.SetUnixSeconds(c.now);
    if (c.cdLeft) Shop().SetWhenCoolDown(*c.card, c.now + *c.cdLeft);

    auto routine = Start(*c.card);
    // Starting the routine already ran its first step, so this is the value before the ad has
    // ended. A refused purchase shows Fail here, yet its callback is still to come.
    std::vector<BuyResult> steps{Now(routine)};
    EXPECT_TRUE(callbacks.empty()) << "the callback waits for a step";
    const bool asked = c.ad == Ad::Watched || c.ad == Ad::ClosedEarly;
    ASSERT_EQ(ads.requests.size(), asked ? 1u : 0u);
    if (asked) {
      EXPECT_EQ(ads.requests[0].cardId, c.card->id);
      ads.End(0, c.ad == Ad::Watched);
    }
    engine.RunFrames(1);
    steps.push_back(Now(routine));
    // Extra frames past the end show that the callback is not called a second time and the result
    // does not change.
    engine.RunFrames(2);
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(callbacks, c.callback);
    EXPECT_EQ(Shop().GetWhenCoolDown(*c.card), c.now + c.endAfter);
    // Where the end is 0 and no cooldown was set beforehand, nothing has been written, so there is
    // no string to compare.
    if (c.now + c.endAfter != 0 || c.cdLeft) {
      EXPECT_EQ(store.GetString("CD_" + c.card->title), std::to_string(c.now + c.endAfter));
    }
    // The click is reported whatever follows.
    ASSERT_FALSE(sink->events.empty());
    EXPECT_EQ(sink->events[0].eventId, "ad_button_click");
    EXPECT_EQ(sink->events[0].info,
              (std::vector<std::string>{"cardId:" + c.card->id, "ad_position_type:" + c.card->type,
                                        "ad_position:" + c.card->title}));
  }
}

// Ad events sent below the economy name their card's placement once the
// shop is up: the title, not the field name, where the two differ.
TEST_F(ShopManagerTest, AdEventsCarryTheirCardsTypeAndTitle) {
  // Clears the lookup so that the card details seen below can come only from the shop installing
  // its own when it is brought up. An id that no card has is sent without a placement type, with
  // the id itself as the position.
  hub::AdStatData::SetCardLookup(nullptr);
  ShopManager::Instance();
  struct Case {
    std::string cardId;
    std::vector<std::string> items;
  } cases[] = {
      {C().结束多倍奖励.id,
       {"ad_type:Reward", "code_id:r1", "ad_platform:", "cardId:奖励关卡_结束3倍奖励",
        "ad_position_type:奖励关卡", "ad_position:结束3倍奖励"}},
      {"not-a-card",
       {"ad_type:Reward", "code_id:r1", "ad_platform:", "cardId:not-a-card", "ad_position:not-a-card"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cardId);
    sink->events.clear();
    hub::ReportEvents::AdShown shown;
    shown.ad_type = "Reward";
    shown.code_id = "r1";
    shown.cardId = c.cardId;
    shown.Report();
    EXPECT_EQ(OnlyEvent("ad_show"), c.items);
  }
}

// Ends are saved as decimal text and read as 64-bit numbers, so 5000000000 survives. Text that is
// not wholly a number counts as no cooldown: "12x" gives 0, not 12. The gold card's saved end is
// ignored after a restart even though it is well formed.
TEST_F(ShopManagerTest, OnlyTheMiracleBoxReadsItsCooldownBackAtTheNextLaunch) {
  struct Case {
    const char* stored;
    int64_t readBack;
  } cases[] = {{"1800014400", 1'800'014'400}, {"5000000000", 5'000'000'000}, {"soon", 0}, {"12x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store.SetString("CD_神奇宝箱", c.stored);
    store.SetString("CD_看广告获取金币", "1800000100");
    // Stands for a new launch: the shop forgets what it held in memory, while the store keeps its
    // strings.
    ShopManager::ResetForTests();
    EXPECT_EQ(Shop().GetWhenCoolDown(C().神奇宝箱), c.readBack);
    EXPECT_EQ(Shop().GetWhenCoolDown(C().看广告获取金币), 0);
  }
  // A purchase's cooldown survives a restart.
  ShopManager::SetAdRoad(ads.Road());
  Start(C().神奇宝箱);
  // No frame runs between the ad's end and the reset, so the cooldown must be saved by the ad's
  // end itself.
  ads.End(0, true);
  ShopManager::ResetForTests();
  EXPECT_EQ(Shop().GetWhenCoolDown(C().神奇宝箱), kNow + 14400);
  EXPECT_GT(Shop().GetCdRemaining(C().神奇宝箱), 0);
}

// Two purchases at once, of two cards or of the same card twice: each keeps
// its own result, whichever ad ends first.
TEST_F(ShopManagerTest, TwoPurchasesAtOnceKeepTheirOwnResults) {
  // On the second pass both purchases are of the same card, so a result kept per card instead of
  // per purchase would be overwritten.
  for (const Card* second : {&C().结束2倍奖励, &C().看广告获取金币}) {
    SCOPED_TRACE(second->title);
    ads.requests.clear();
    std::vector<std::string> granted;
    auto a = ShopManager::BuyCard(C().看广告获取金币, [&](bool ok) { granted.push_back(ok ? "a" : "-a"); });
    auto b = ShopManager::BuyCard(*second, [&](bool ok) { granted.push_back(ok ? "b" : "-b"); });
    engine.Host().StartRoutine(a);
    engine.Host().StartRoutine(b);
    ASSERT_EQ(ads.requests.size(), 2u);
    // The later request ends first. Purchase a must go on waiting, and its failure afterwards must
    // not touch the success of b; the grants follow the order in which the ads ended.
    ads.End(1, true);
    engine.RunFrames(1);
    EXPECT_EQ(Now(a), BuyResult::Waiting);
    EXPECT_EQ(Now(b), BuyResult::Success);
    ads.End(0, false);
    engine.RunFrames(1);
    EXPECT_EQ(Now(a), BuyResult::Fail);
    EXPECT_EQ(Now(b), BuyResult::Success);
    EXPECT_EQ(granted, (std::vector<std::string>{"b", "-a"}));
  }
}

// The ad's end decides, not the routine that waits for it: a routine stopped
// or ended with its owner still grants what was watched.
TEST_F(ShopManagerTest, AWatchedAdIsGrantedAfterItsRoutineStopped) {
  auto view = std::make_unique<engine::RoutineHost>(engine.Routines(), "view");
  bool granted = false;
  auto routine = ShopManager::BuyCard(C().神奇宝箱, [&](bool ok) { granted = ok; });
  // Starting the routine asks for the ad. The routine is then stopped and its host destroyed
  // before the ad ends, so the grant and the cooldown cannot come from a further step.
  view->StartRoutine(routine);
  view->StopRoutine(routine);
  engine.RunFrames(1);
  view.reset();  // the view is gone
  ads.End(0, true);
  EXPECT_TRUE(granted);
  EXPECT_EQ(Shop().GetWhenCoolDown(C().神奇宝箱), kNow + 14400);
}

// The service hands out a handle for polling, but the purchase does not depend on it: the handle
// is dropped while the ad is showing and the callback still gets its true.
TEST_F(ShopManagerTest, ThroughTheSeamAPurchaseOutlivesItsHandle) {
  RewardCardService service(&engine.Host());
  std::vector<bool> decided;
  auto purchase = service.BuyCard("结束多倍奖励", [&](bool ok) { decided.push_back(ok); });
  // The first step runs within the call, so the ad is requested before a frame has passed.
  ASSERT_EQ(ads.requests.size(), 1u);
  EXPECT_EQ(ads.requests[0].cardId, "奖励关卡_结束3倍奖励");
  EXPECT_EQ(purchase->Poll(), BuyResult::Waiting);
  purchase.reset();
  ads.End(0, true);
  engine.RunFrames(2);
  EXPECT_EQ(decided, std::vector<bool>{true});

  // A handle kept goes on answering its result; an unknown card fails at once.
  auto kept = service.BuyCard("体力增加", {});
  ads.End(1, false);
  engine.RunFrames(3);
  EXPECT_EQ(kept->Poll(), BuyResult::Fail);
  // Polling does not use the result up, so asking again gives the same answer.
  EXPECT_EQ(kept->Poll(), BuyResult::Fail);
  // An unknown name reports false to the callback without a frame and without asking for an ad, so
  // the request count stays at 2.
  auto unknown = service.BuyCard("结束4倍奖励", [&](bool ok) { decided.push_back(ok); });
  EXPECT_EQ(unknown->Poll(), BuyResult::Fail);
  EXPECT_EQ(decided, (std::vector<bool>{true, false}));
  EXPECT_EQ(ads.requests.size(), 2u);
}

TEST_F(ShopManagerTest, ShorteningAndPricesOnlyWhereTheCardHasThem) {
  // Caught by hand instead of with EXPECT_THROW because the message, which names the card, is
  // checked too.
  try {
    Shop().DecreaseWhenCoolDown(C().看广告获取金币);
    ADD_FAILURE() << "no decrease for this card";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "看广告获取金币不支持缩减CD");
  }
  EXPECT_EQ(PriceManager::PriceMap().size(), 3u);
  EXPECT_EQ(PriceManager::Instance().GetPrice(C().黄金宝箱).number, 0.0f);
  EXPECT_EQ(PriceManager::Instance().GetPrice(C().士兵突破).number, 0.0f) << "the merge board's soldier cards";
  EXPECT_EQ(PriceManager::Instance().GetPrice(C().神奇宝箱).currency, Currency::Gold);
  // Just three cards carry a price. Asking for another card's price throws instead of answering 0,
  // which is a real price here.
  EXPECT_THROW(PriceManager::Instance().GetPrice(C().看广告获取钻石), std::out_of_range);
  EXPECT_THROW(Shop().GetCards(CardPools::Free), std::out_of_range);
  // The remaining time is not cut off at zero: a card with no cooldown has its end at 0, so the
  // difference from now is negative. Callers have to test for greater than zero.
  EXPECT_LT(Shop().GetCdRemaining(C().看广告获取钻石), 0);
}

}  // namespace
}  // namespace siege::economy
