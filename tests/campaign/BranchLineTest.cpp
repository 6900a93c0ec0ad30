/*
 * Checks the branch-line rules over in-memory services: which levels can be played, what opens
 * them, what the stars pay and when the red dot is due. Progress goes in through At, claims go
 * through BranchLineRules, and the outcome is read back from the player's assets and from
 * BranchLineManager's comma-separated records. Ads are answered by a fake card service that the
 * test settles by hand. The managers keep static state, so the fixture resets them before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "campaign/branch/BranchLineManager.h"
#include "campaign/branch/BranchLineRules.h"
#include "core/TableRow.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/InMemoryServices.h"
#include "engine/Log.h"
#include "progression/IRewardCardService.h"
#include "tests/progression/FakeRewardCards.h"

namespace siege::campaign {
namespace {

using core::ValueControl;
using economy::Currency;
using progression::BuyResult;

// Reward texts pair a currency with an amount: "1,400" is credited as 400 gold and "2,15" as 15
// diamonds in the claims below.
BranchStarRewardData Row(int star, const char* free, const char* ad) {
  core::RowMap row{{"ID", std::to_string(star)}, {"freereward", free}, {"ADreward", ad}};
  return BranchStarRewardData(core::TableRow(row));
}

// The services are a base class, so they are built before the constructor's Reset runs and outlive
// the one in the destructor.
class BranchLineTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  BranchLineTest()
      : InMemoryServices(3, std::filesystem::path(SIEGE_SOURCE_DIR) / "assets"), cards_(cards) {
    Reset();
  }
  ~BranchLineTest() override { Reset(); }
  static void Reset() {
    ValueControl::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    economy::BonusManager::ResetForTests();
  }
  // Main level to play next and branch level to play next.
  void At(int gameLevel, int branchLevel) {
    ValueControl::GMGameLevel(gameLevel);
    // This write goes to the store directly, past ValueControl, so the reset after it is needed to
    // make the next read start from the store.
    engine::Services::Current().secure->SetInt(ValueControl::BranchGameLevelKey, branchLevel);
    ValueControl::ResetForTests();
  }
  static int Gold() { return economy::PlayerAssetsManager::Instance().GetFinancial(Currency::Gold); }
  static int Diamonds() { return economy::PlayerAssetsManager::Instance().GetFinancial(Currency::Diamond); }

  const std::vector<BranchStarRewardData> rows{Row(1, "1,400", "2,15"), Row(2, "1,500", "2,20"),
                                               Row(3, "2,35", "2,25")};
  progression::testing::FakeRewardCards cards;
  // Declared after cards, so it is destroyed first and the registration never outlasts the fake it
  // was given.
  progression::ScopedRewardCardService cards_;
};

TEST_F(BranchLineTest, LevelsOpenByMainProgressAndEveryLevelAfterTheFirstByAnAd) {
  struct Case {
    int gameLevel, branchLevel;
    const char* label;
    bool playable, showStart;
  };
  // gameLevel is the level to play next, so a branch level that asks for 15 to be passed is closed
  // at 15 and opens at 16. showStart stays false for levels 2 and 3 even when playable, because no
  // ad is recorded for them; level 1 needs none.
  for (const Case& c : {Case{11, 1, "开战", true, true}, Case{15, 3, "通关15解锁", false, false},
                        Case{16, 3, "开战", true, false}, Case{10, 2, "通关10解锁", false, false},
                        Case{40, 2, "开战", true, false}}) {
    SCOPED_TRACE(std::to_string(c.gameLevel) + "/" + std::to_string(c.branchLevel));
    At(c.gameLevel, c.branchLevel);
    const BranchLevelInfo info = BranchLineRules::Describe(c.branchLevel, 24);
    EXPECT_EQ(info.playLabel, c.label);
    EXPECT_EQ(info.playable, c.playable);
    EXPECT_EQ(info.showStart, c.showStart);
    // The scroll position counts the levels already passed: level 3 of 24 gives 2 / 24.
    EXPECT_FLOAT_EQ(info.scroll, float(c.branchLevel - 1) / 24);
  }
  // nullopt means no branch level is left to play: the list is scrolled to its end and nothing can
  // be started.
  const BranchLevelInfo done = BranchLineRules::Describe(std::nullopt, 24);
  EXPECT_EQ(done.playLabel, "已通关");
  EXPECT_FALSE(done.playable);
  EXPECT_FLOAT_EQ(done.scroll, 1);
}

TEST_F(BranchLineTest, AWatchedAdOpensTheLevelOnceAndAnUnwatchedOneLeavesItClosed) {
  At(16, 2);
  std::vector<bool> decided;
  BranchLineRules::OpenByAd(2, [&](bool watched) { decided.push_back(watched); });
  ASSERT_EQ(cards.titles.back(), "支线关卡解锁");
  // A failed ad still reaches the callback, with false, but writes no record, so the same level
  // can be asked for again below.
  cards.Settle(BuyResult::Fail);
  EXPECT_FALSE(BranchLineManager::是否有关卡广告记录(2));
  EXPECT_FALSE(BranchLineRules::Describe(2, 24).showStart);

  BranchLineRules::OpenByAd(2, [&](bool watched) { decided.push_back(watched); });
  cards.Settle(BuyResult::Success);
  EXPECT_EQ(decided, (std::vector<bool>{false, true}));
  // Level 1 is in the record without an ad, which is why the text reads "1,2," after one watched
  // ad for level 2.
  EXPECT_EQ(BranchLineManager::获取关卡广告记录(), "1,2,");
  EXPECT_TRUE(BranchLineRules::Describe(2, 24).showStart);

  // A lost battle keeps it open; a second ad for it (a stale button) adds nothing.
  BranchLineRules::OpenByAd(2, {});
  cards.Settle(BuyResult::Success);
  EXPECT_EQ(BranchLineManager::获取关卡广告记录(), "1,2,");
}

TEST_F(BranchLineTest, RecordsHoldEachIdOnceAndSkipPiecesThatAreNotNumbers) {
  // Ids are kept in the order they first came, not sorted: the repeats of 2 and 1 are dropped and
  // 3 goes last.
  for (int star : {2, 1, 2, 1, 3}) BranchLineManager::设置关卡普通奖励记录(star);
  EXPECT_EQ(BranchLineManager::获取关卡普通奖励记录(), "2,1,3,");
  store.SetString(BranchLineManager::ADRewardRecordKey, "4,x,,5,");
  EXPECT_EQ(BranchLineManager::ParseRecord(BranchLineManager::获取关卡广告奖励记录()), (std::vector<int>{4, 5}));
  EXPECT_TRUE(BranchLineManager::是否领取过广告奖励(5));
  EXPECT_FALSE(BranchLineManager::是否领取过广告奖励(6));
  // Free and ad rewards have separate records, so the 4 stored for ads does not count as a free
  // claim.
  EXPECT_FALSE(BranchLineManager::是否领取过普通奖励(4));
}

TEST_F(BranchLineTest, FreeStarRewardIsCreditedOnce) {
  At(30, 3);  // two stars
  const int gold = Gold();
  // The second argument is the number of stars held. Star 3 is refused with 2 held, and a refusal
  // leaves no record that would block a later claim.
  EXPECT_EQ(BranchLineRules::ClaimFree(rows[2], 2), StarClaim::Locked);
  EXPECT_EQ(BranchLineRules::ClaimFree(rows[0], 2), StarClaim::Claimed);
  EXPECT_EQ(Gold(), gold + 400);
  EXPECT_EQ(BranchLineRules::ClaimFree(rows[0], 2), StarClaim::AlreadyClaimed);
  EXPECT_EQ(Gold(), gold + 400);
  EXPECT_EQ(BranchLineManager::获取关卡普通奖励记录(), "1,");
  EXPECT_TRUE(BranchLineManager::IsCanGetReward(rows));  // star 2 is still free
  EXPECT_EQ(BranchLineRules::ClaimFree(rows[1], 2), StarClaim::Claimed);
  EXPECT_FALSE(BranchLineManager::IsCanGetReward(rows));  // star 3 is not reached; ad rewards do not count
}

TEST_F(BranchLineTest, AdStarRewardIsCreditedOnlyForAWatchedAdAndOnce) {
  At(30, 2);
  const int diamonds = Diamonds();
  int granted = 0;
  EXPECT_EQ(BranchLineRules::ClaimAd(rows[1], 1, [&] { ++granted; }), StarClaim::Locked);
  // A locked star is refused before any ad is offered, so the card service has seen no request.
  EXPECT_TRUE(cards.titles.empty());

  ASSERT_EQ(BranchLineRules::ClaimAd(rows[0], 1, [&] { ++granted; }), StarClaim::WaitingForAd);
  EXPECT_EQ(cards.titles.back(), "支线关卡广告奖励");
  cards.Settle(BuyResult::Fail);
  EXPECT_EQ(Diamonds(), diamonds);
  EXPECT_EQ(BranchLineManager::获取关卡广告奖励记录(), "");

  // Two ads asked before either ended pay once.
  BranchLineRules::ClaimAd(rows[0], 1, [&] { ++granted; });
  BranchLineRules::ClaimAd(rows[0], 1, [&] { ++granted; });
  cards.Settle(BuyResult::Success);
  // The entry before the last is the older of the two requests. Its success comes when star 1 is
  // already recorded, so neither the 15 diamonds nor the granted callback may come a second time.
  cards.decided[cards.decided.size() - 2](true);
  EXPECT_EQ(Diamonds(), diamonds + 15);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(BranchLineManager::获取关卡广告奖励记录(), "1,");
  EXPECT_EQ(BranchLineRules::ClaimAd(rows[0], 1, {}), StarClaim::AlreadyClaimed);
}

TEST_F(BranchLineTest, AMissingStarRowLeavesThatStarWithoutARewardAndIsLogged) {
  engine::LogCapture log;
  const std::vector<economy::ArenaRewardItem> win{economy::ArenaRewardItem("1,120")};
  // The star's free reward is appended to the win rewards: 120 gold first, then the 35 diamonds of
  // star 3.
  const auto withRow = BranchLineRules::LevelRewards(win, rows, 3);
  ASSERT_EQ(withRow.size(), 2u);
  EXPECT_EQ(withRow[1].GetDiamond(), 35);
  EXPECT_EQ(log.Count("支线通关奖励表.csv"), 0);

  // With no row for star 9 the win rewards still come through alone, so a gap in the table costs
  // the player only the star's part.
  const auto without = BranchLineRules::LevelRewards(win, rows, 9);
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without[0].GetGold(), 120);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "支线通关奖励表.csv has no row for star 9"));
}

TEST_F(BranchLineTest, StarNodesAndTheirConnectors) {
  At(30, 3);  // two stars
  struct Case {
    size_t index;
    int nowStar;
    bool unLock;
    float fill;
  };
  // A locked node has fill 0, the latest star reached 0.5, and a star with the next one reached
  // too 1. With 2 stars the three nodes therefore read 1, 0.5 and 0; with 3 stars the last node
  // stops at 0.5, having none after it.
  for (const Case& c : {Case{0, 0, false, 0}, Case{0, 2, true, 1}, Case{1, 2, true, 0.5f},
                        Case{2, 2, false, 0}, Case{2, 3, true, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.index) + " at " + std::to_string(c.nowStar));
    const StarNodeState s = BranchLineRules::DescribeStar(rows, c.index, c.nowStar);
    EXPECT_EQ(s.unLock, c.unLock);
    EXPECT_FLOAT_EQ(s.fill, c.fill);
  }
}

TEST_F(BranchLineTest, RedDotRecordFollowsTheMainLevelStep) {
  At(23, 1);
  EXPECT_FALSE(BranchLineManager::是否有支线新关卡展示红点记录());
  BranchLineManager::设置支线新关卡展示红点记录();
  // The stored 4 matches 23 / 5 in whole numbers. Level 24 gives 4 again, so the dot counts as
  // shown; 25 gives 5, so it is due once more.
  EXPECT_EQ(store.GetInt(BranchLineManager::RedPointRecordKey), 4);
  EXPECT_TRUE(BranchLineManager::是否有支线新关卡展示红点记录());
  At(24, 1);
  EXPECT_TRUE(BranchLineManager::是否有支线新关卡展示红点记录());
  At(25, 1);
  EXPECT_FALSE(BranchLineManager::是否有支线新关卡展示红点记录());
}

}  // namespace
}  // namespace siege::campaign
