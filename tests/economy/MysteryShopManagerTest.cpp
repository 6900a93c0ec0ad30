/*
 * Follows the goods of the mystery shop through their life in the settings store. A slot's goods
 * are drawn from the shop table when first asked for, written under a key for that slot and read
 * back from there until Refresh clears them. Sold marks and watched ads are kept per slot beside
 * the goods, so replacing the goods has to reset them too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PrefValue.h"
#include "economy/shop/MysteryShopManager.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

// Pool 5 covers levels 1..10 only; slot 3 has no row at all. Slot 1 offers
// hero 101 for 20 diamonds, slot 2 hero 302 for two ads.
constexpr const char* kShop =
    "type,prop,stage_id,jackpottype,rewardpos,groupprop\n"
    "类型,内容,关卡,奖池,位置,权重\n"
    "int,string,string,int,int,int\n"
    "3,\"101,2$20@1\",\"1,10\",5,1,1\n"
    "3,\"302,1@2\",\"1,10\",5,2,1\n";

class MysteryShopManagerTest : public testing::EconomyTest {
 protected:
  MysteryShopManagerTest() {
    WriteTable(BonusManager::ShopTable, kShop);
    // Level 5 lies inside the 1 to 10 range of both rows, so slots 1 and 2 have goods unless a
    // test changes the level.
    SetGameLevel(5);
  }
  engine::ISettingsStore& Store() { return core::PrefStore(); }
};

TEST_F(MysteryShopManagerTest, GoodsAreDrawnOnceAndKept) {
  const Mystery first = MysteryShopManager::GetMystery(1);
  EXPECT_EQ(first.id, 101);
  EXPECT_EQ(first.count, 2);
  ASSERT_TRUE(Store().HasKey("MysteryRewardInex1"));
  const std::string stored = Store().GetString("MysteryRewardInex1");
  (void)MysteryShopManager::GetMystery(1);
  EXPECT_EQ(Store().GetString("MysteryRewardInex1"), stored) << "asking again does not redraw";
  const HeroFragment offer = MysteryShopManager::Offer(*MysteryShopManager::GetGoods(2));
  EXPECT_NE(offer.Currency, Currency::Diamond) << "an offer without $ is bought with ads";
  EXPECT_EQ(offer.AdCount, 2);
}

// A record that reads back as 0 gold (or not at all) would throw when its
// fragment is asked for: that slot alone is drawn again and its ads restart.
TEST_F(MysteryShopManagerTest, ABrokenSlotRecordIsRedrawnAloneWithItsProgressReset) {
  // The last two records are well-formed JSON, so parsing alone does not reveal them: one has the
  // wrong type, the other has the right type but an empty fragment list.
  const struct {
    const char* name;
    const char* record;
  } cases[] = {
      {"not JSON", "{broken"},
      {"a gold reward", R"({"_type":1,"_heroFragments":[],"_gold":0,"_diamond":0,"_danScore":0,)"
                        R"("_passCardScore":0,"heroFragmentIndex":0})"},
      {"fragments without an offer", R"({"_type":3,"_heroFragments":[],"_gold":0,"_diamond":0,)"
                                     R"("_danScore":0,"_passCardScore":0,"heroFragmentIndex":0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)MysteryShopManager::GetGoods(2);
    const std::string slot2 = Store().GetString("MysteryRewardInex2");
    Store().SetString("MysteryRewardInex1", c.record);
    MysteryShopManager::SetAdsWatched(1, 1);
    const Mystery m = MysteryShopManager::GetMystery(1);
    EXPECT_EQ(m.id, 101);
    EXPECT_EQ(MysteryShopManager::AdsWatched(1), 0);
    EXPECT_EQ(Store().GetString("MysteryRewardInex2"), slot2) << "the other slot keeps its goods";
  }
}

TEST_F(MysteryShopManagerTest, PastTheTablesLastStageTheLastStagesGoodsServe) {
  // Level 40 is past both ranges, so the level filter alone would match no row; slot 1 still
  // offers hero 101.
  SetGameLevel(40);
  EXPECT_EQ(MysteryShopManager::GetMystery(1).id, 101);
  // A slot the table has no row for offers nothing, without throwing.
  EXPECT_FALSE(MysteryShopManager::GetGoods(3).has_value());
  // An id of 0 stands for an empty slot.
  EXPECT_EQ(MysteryShopManager::GetMystery(3).id, 0);
}

TEST_F(MysteryShopManagerTest, ARefreshClearsGoodsSoldMarksAndProgressAndWaitsFourHours) {
  for (int i = 1; i <= 2; ++i) (void)MysteryShopManager::GetGoods(i);
  MysteryShopManager::MarkSold(1);
  MysteryShopManager::SetAdsWatched(2, 1);
  MysteryShopManager::Refresh();
  // Refresh removes the record without drawing a new one; that waits until the slot is next asked
  // for.
  EXPECT_FALSE(Store().HasKey("MysteryRewardInex1"));
  EXPECT_FALSE(MysteryShopManager::IsSold(1));
  EXPECT_EQ(MysteryShopManager::AdsWatched(2), 0);
  // The clock gives milliseconds and the refresh time is in seconds, hence the division; 14400 is
  // 4 × 3600.
  EXPECT_EQ(MysteryShopManager::RefreshAt(), clock.NowUnixMillis() / 1000 + 14400);
  Store().SetString("MysteryCD", "soon");
  EXPECT_FALSE(MysteryShopManager::RefreshAt().has_value()) << "an unreadable time counts as due";
}

}  // namespace
}  // namespace siege::economy
