/*
 * Tests the shop of the merge game: free gifts with a cooldown, upgrade rows paid for by watching
 * ads, value texts and the flags of the elite cards. The current time is passed in as a number, so
 * the tests jump to a deadline instead of waiting. A gift object must be enabled and then updated
 * before its button can be used; taking the gift writes a deadline into the settings store, from
 * which a second object continues. The ad tests settle each purchase by hand, so the state between
 * asking and watching can be checked too.
 */
#include "legacy/merge/MergeShop.h"

#include <gtest/gtest.h>

#include "core/ValueControl.h"
#include "engine/InMemoryServices.h"
#include "progression/FakeRewardCards.h"

namespace siege::legacy {
namespace {

using progression::BuyResult;
using progression::testing::FakeRewardCards;

// The reference time in seconds, on the same scale as the stored deadlines.
constexpr int64_t T0 = 1'800'000'000;

// The member order matters: store refers into services, and free is built on store. The
// constructor also resets the global ValueControl, so that counts from an earlier test do not
// carry over.
struct Shop {
  engine::InMemoryServices services{1};
  engine::ISettingsStore& store = services.store;
  ShopFree free{store};
  int gold = 0;
  bool Gold(int64_t now) {
    return free.OnAds_gold(now, [this](int g, economy::MoneyMethods m) {
      EXPECT_EQ(m, economy::MoneyMethods::商店获取免费金币);
      gold += g;
      return true;
    });
  }
  Shop() { core::ValueControl::ResetForTests(); }
};

// A gift taken at T shows again at T + its cooldown, also after a restart.
TEST(MergeShopTest, GiftsComeBackAfterTheirCooldown) {
  struct Case {
    ShopFree::Slot slot;
    const char* key;
    int cooldown;
  };
  for (const Case& c : {Case{ShopFree::Gold, "shop_free_gold_time", 300}, Case{ShopFree::One, "shop_free_one_time", 300},
                        Case{ShopFree::Two, "shop_free_two_time", 600}}) {
    SCOPED_TRACE(c.key);
    Shop s;
    s.free.OnEnable();
    s.free.Update(T0);
    ASSERT_TRUE(s.free.At(c.slot).buttonShown) << "nothing stored: free";
    const bool taken = c.slot == ShopFree::Gold ? s.Gold(T0)
                       : c.slot == ShopFree::One ? s.free.OnAds_one(T0, [] { return true; })
                                                 : s.free.OnAds_two(T0, [] { return true; });
    ASSERT_TRUE(taken);
    // The deadline is stored as decimal text, for example 1800000300 for a cooldown of 300 taken
    // at T0.
    EXPECT_EQ(s.store.GetString(c.key), std::to_string(T0 + c.cooldown));
    // A second run of the app reads the stored deadline.
    ShopFree again(s.store);
    again.OnEnable();
    // One second before the deadline the countdown still shows; at the deadline itself the gift is
    // already free, so the limit is inclusive.
    again.Update(T0 + c.cooldown - 1);
    EXPECT_FALSE(again.At(c.slot).buttonShown);
    EXPECT_TRUE(again.At(c.slot).countdownShown);
    EXPECT_EQ(again.At(c.slot).countdown, " 00:01");
    again.Update(T0 + c.cooldown);
    EXPECT_TRUE(again.At(c.slot).buttonShown);
    EXPECT_FALSE(again.At(c.slot).countdownShown);
  }
}

// Being enabled is not enough: the button appears with the first Update, and until then the gift
// is refused. Once taken it is refused again a second later, and neither the gold nor the purchase
// count may grow.
TEST(MergeShopTest, GoldGiftPaysCountsAndCannotBeTakenTwice) {
  Shop s;
  s.free.OnEnable();
  EXPECT_EQ(s.free.txt_free_gold(), "0");
  EXPECT_FALSE(s.Gold(T0)) << "the button is not shown before the first frame";
  s.free.Update(T0);
  ASSERT_TRUE(s.Gold(T0));
  EXPECT_EQ(s.gold, ShopFree::kFreeGold);
  EXPECT_EQ(s.free.txt_free_gold(), std::to_string(ShopFree::kFreeGold));
  EXPECT_EQ(core::ValueControl::BuyFreeGoldCount(), 1);
  EXPECT_FALSE(s.Gold(T0 + 1));
  EXPECT_EQ(s.gold, ShopFree::kFreeGold);
}

// The callback reports that nothing could be handed out. No deadline may then be written, or the
// player would wait out a cooldown without having received a gift.
TEST(MergeShopTest, AGiftThatCannotBeHandedOutKeepsItsButton) {
  Shop s;
  s.free.OnEnable();
  s.free.Update(T0);
  EXPECT_FALSE(s.free.OnAds_one(T0, [] { return false; }));
  EXPECT_TRUE(s.free.At(ShopFree::One).buttonShown);
  EXPECT_FALSE(s.store.HasKey("shop_free_one_time"));
}

// An absent, damaged or wrongly typed deadline reads as none: the gift is free;
// one further off than a cooldown waits a cooldown at most.
TEST(MergeShopTest, BadStoredDeadlineReadsAsNone) {
  // The whole text must be one integer that fits. Trailing letters, a leading space, a fraction
  // and a twenty-digit number are all rejected, while a negative number is accepted and simply
  // lies in the past.
  EXPECT_EQ(ParseDeadline("1800000300"), 1800000300);
  EXPECT_EQ(ParseDeadline("-5"), -5);
  for (const char* bad : {"", "abc", "12abc", " 12", "1.5", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseDeadline(bad), std::nullopt);
    Shop s;
    s.store.SetString("shop_free_two_time", bad);
    s.free.OnEnable();
    s.free.Update(T0);
    EXPECT_TRUE(s.free.At(ShopFree::Two).buttonShown);
  }
  {
    Shop s;
    // A deadline this far off is cut to one cooldown from now: 300 s, shown as five minutes, after
    // which the gift is free.
    s.store.SetString("shop_free_one_time", "99999999999");  // centuries away
    s.free.OnEnable();
    s.free.Update(T0);
    EXPECT_EQ(s.free.At(ShopFree::One).countdown, " 5:00");
    s.free.Update(T0 + 300);
    EXPECT_TRUE(s.free.At(ShopFree::One).buttonShown);
  }
  Shop s;
  // Read as a deadline, this number would lie after T0 and hide the button. It was stored as an
  // integer and not as text, so it counts as none.
  s.store.SetInt("shop_free_gold_time", 1900000000);  // not text
  s.free.OnEnable();
  s.free.Update(T0);
  EXPECT_TRUE(s.free.At(ShopFree::Gold).buttonShown);
}

// An upgrade row counts only ads watched to the end, through the reward cards.
TEST(MergeShopTest, UpgradeRowUnlocksAfterWatchedAdsOnly) {
  Shop s;
  FakeRewardCards ads;
  ShopItem row(s.store);
  // The row needs 2 ads, its icon is the second argument minus one, and 0.2 is the speed bonus
  // shown as 20%. The last argument picks the stored counter, here shop_item_ads_1.
  row.OnRefreshData(2, 3, 0, 0, 0.2f, 0, 1);
  EXPECT_EQ(row.txt_ads, "观看2次视频");
  EXPECT_EQ(row.txt_info, "移速+20%");
  EXPECT_EQ(row.left_icon, 2);
  EXPECT_EQ(row.txt_component, "0/2");
  int counted = 0;
  auto refresh = [&] {
    ++counted;
    row.OnRefreshAds();
  };
  auto p1 = row.WatchAd(ads, refresh);
  ads.Settle(BuyResult::Fail);
  auto p2 = row.WatchAd(ads, refresh);
  EXPECT_EQ(row.txt_component, "0/2") << "a pending ad counts nothing";
  ads.Settle(BuyResult::Success);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(row.txt_component, "1/2");
  EXPECT_FLOAT_EQ(row.image_fill, 0.5f);
  auto p3 = row.WatchAd(ads, refresh);
  ads.Settle(BuyResult::Success);
  EXPECT_EQ(row.txt_component, "已完成");
  EXPECT_TRUE(row.Completed());
  EXPECT_EQ(row.WatchAd(ads, refresh), nullptr) << "a complete row buys no more ads";
  // Three ads were asked for: the failed one and the two that were watched. The call on the
  // completed row adds no title, and the stored counter holds only the two successes.
  EXPECT_EQ(ads.titles, (std::vector<std::string>(3, kMergeShopCard)));
  EXPECT_EQ(s.store.GetInt("shop_item_ads_1"), 2);
}

// The store holds 7 watched ads where 5 are needed, so the row is complete and its fill stops at
// 1. When several bonuses are positive the first one decides the text, here 0.1 and not 0.3.
TEST(MergeShopTest, RowTextsAndOverviewValues) {
  Shop s;
  s.store.SetInt("shop_item_ads_0", 7);
  ShopItem row(s.store);
  row.txt_info = "kept";
  row.OnRefreshData(5, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(row.txt_info, "kept") << "no positive bonus leaves the text";
  EXPECT_EQ(row.txt_component, "已完成");
  EXPECT_FLOAT_EQ(row.image_fill, 1.0f);
  row.OnRefreshData(5, 1, 0.1f, 0.3f, 0, 0, 0);
  EXPECT_EQ(row.txt_info, "攻击+10%") << "the first positive bonus";
  row.OnRefreshData(0, 1, 0, 0, 0, 0, 9);
  EXPECT_FLOAT_EQ(row.image_fill, 1.0f) << "no ads to watch: complete, no division by zero";

  EXPECT_EQ(ShopAllItem::GetValueText(0), "0%");
  EXPECT_EQ(ShopAllItem::GetValueText(-0.5f), "0%");
  EXPECT_EQ(ShopAllItem::GetValueText(0.25f), "<color=#00FF26>+25%</Color>");
  ShopAllItem all;
  all.OnRefreshData(3);
  EXPECT_EQ(all.heroType, 4);
  EXPECT_EQ(all.soldierTypeName, "法师");
  // The previous call shows that 3 is accepted and becomes hero type 4; the next index up is out
  // of range and throws.
  EXPECT_THROW(all.OnRefreshData(4), std::out_of_range);
}

// Each position has its own stored flag, and a missing one counts as not set. Setting the middle
// one stops position 1 and leaves position 2 alone. Positions outside 0 to 2 throw instead of
// reading some other key.
TEST(MergeShopTest, EliteCardFlagsByPosition) {
  Shop s;
  EXPECT_FALSE(JingBingCards::Intercept(s.store, 0)) << "a fresh install never stops a purchase";
  s.store.SetInt("shop_jingbing_middle_get", 1);
  EXPECT_TRUE(JingBingCards::Intercept(s.store, 1));
  EXPECT_FALSE(JingBingCards::Intercept(s.store, 2));
  for (int bad : {-1, 3}) {
    try {
      JingBingCards::Intercept(s.store, bad);
      // Reached only if the call above did not throw.
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "p");
    }
  }
  EXPECT_EQ(SoldierCardStar(SoldierCardSlot::LevelOne, 0), 1);
  EXPECT_EQ(SoldierCardStar(SoldierCardSlot::LevelTwo, 0), 2);
  EXPECT_EQ(SoldierCardStar(SoldierCardSlot::Random, -4), 2);
}

}  // namespace
}  // namespace siege::legacy
