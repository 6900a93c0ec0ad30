/*
 * Runs the season pass against a fixed clock, an in-memory store and a fake ad service. The score,
 * the season's end and the two claim records live in the store, so the tests seed or read them
 * there or through the manager's own accessors. CheckUpdateRecord sets the season's end on first
 * use and wipes score and claims once that end has passed. A free claim pays at once, while an ad
 * claim pays only when the ad settles with success, and both write the tier's level into their own
 * record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/pass/PassCardManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/AssetLocator.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "progression/FakeRewardCards.h"
#include "progression/IRewardCardService.h"

namespace siege::arena {
namespace {

namespace fs = std::filesystem;
using battle::ExpeditionConfig;
using battle::PassCardData;
using economy::Currency;
using economy::PlayerAssetsManager;

constexpr int64_t kStart = 1'800'000'000;  // a Friday in 2027
constexpr int64_t kWeek = PassCardManager::UpdateCdTime;

// The shipped tiers: tier n spans [10(n-1), 10n), free n×100 gold (every
// fifth a fragment), ad n+5 diamonds.
class PassCardTest : public ::testing::Test {
 protected:
  // The clock is built from milliseconds, hence the factor 1000, while SetUnixSeconds in the tests
  // takes seconds. The body runs after scoped_ is built, so the loading and the resets already
  // find these services.
  PassCardTest()
      : assets_(fs::path(SIEGE_SOURCE_DIR) / "assets"), clock(kStart * 1000), random(7), scoped_(Make()) {
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    PlayerAssetsManager::ResetForTests();
    economy::BonusManager::ResetForTests();
    PassCardManager::ResetForTests();
  }
  // The services are still installed here, because members are destroyed only after this body.
  ~PassCardTest() override {
    PassCardManager::ResetForTests();
    PlayerAssetsManager::ResetForTests();
    economy::BonusManager::ResetForTests();
    ExpeditionConfig::ResetForTests();
  }

  // Hands out plain pointers to the members, so they must outlive the ScopedServices built from
  // the result.
  engine::Services Make() {
    engine::Services s;
    s.store = &store;
    s.wallClock = &clock;
    s.random = &random;
    s.assets = &assets_;
    return s;
  }

  // Levels count from 1 and the list from 0, so Tier(3) is the entry at index 2.
  static const PassCardData& Tier(int level) { return ExpeditionConfig::GetAllPassCardDatas().at(level - 1); }
  int Balance(Currency c) { return PlayerAssetsManager::Instance().GetFinancial(c); }
  // Writes the stored score directly, so no claim or season logic runs while a test sets its
  // scene.
  void SetScore(int score) { store.SetInt(PlayerAssetsManager::PrefPassCard, score); }

  engine::AssetLocator assets_;
  engine::MemorySettingsStore store;
  engine::FixedWallClock clock;
  engine::Random random;
  // Must stay the last member: Make() takes the addresses of those above, and being destroyed
  // first it withdraws the services before they go.
  engine::ScopedServices scoped_;
};

TEST_F(PassCardTest, FirstCheckKeepsTheScoreAndTheSeasonResetsOnceAfterItsEnd) {
  SetScore(57);
  // Seeds a claim before any season exists, to show that the first check keeps claims as well as
  // the score.
  PassCardManager::设置普通奖励领取记录(1);
  EXPECT_FALSE(PassCardManager::CheckUpdateRecord());
  EXPECT_EQ(Balance(Currency::PassCardScore), 57);
  EXPECT_EQ(PassCardManager::PassCardSeasonRecord(), 1);
  // The end is stored as decimal text in Unix seconds, here 1800604800.
  EXPECT_EQ(store.GetString("PassCardUpdateRecord"), std::to_string(kStart + kWeek));
  clock.SetUnixSeconds(kStart + 1);
  // The days count down: 604,799 seconds left read as day 7, and the single second left further
  // down reads as day 1.
  EXPECT_EQ(PassCardManager::GetSeasonDay(), 7);

  clock.SetUnixSeconds(kStart + kWeek - 1);
  EXPECT_EQ(PassCardManager::GetSeasonDay(), 1);
  EXPECT_FALSE(PassCardManager::CheckUpdateRecord());
  EXPECT_EQ(PassCardManager::获取通行证普通奖励记录(), "1,");

  // Ten days later: one reset, the new season runs a full week from now.
  const int64_t later = kStart + kWeek + 3 * 86400;
  clock.SetUnixSeconds(later);
  EXPECT_TRUE(PassCardManager::CheckUpdateRecord());
  // The first call has already stored the new end, later + kWeek, so a second call in the same
  // second finds a running season.
  EXPECT_FALSE(PassCardManager::CheckUpdateRecord());
  EXPECT_EQ(Balance(Currency::PassCardScore), 0);
  EXPECT_EQ(PassCardManager::获取通行证普通奖励记录(), "");
  EXPECT_EQ(PassCardManager::PassCardSeasonRecord(), 2);
  EXPECT_EQ(PassCardManager::PassCardDataUpdateRecord(), later + kWeek);
  EXPECT_EQ(PassCardManager::SeasonRemaining(), kWeek);
}

// Text that is no number is treated like a missing end: the player keeps the 40 points and gets
// seven full days instead of losing them.
TEST_F(PassCardTest, AnUnreadableSeasonEndStartsAFullSeasonWithoutAReset) {
  SetScore(40);
  store.SetString("PassCardUpdateRecord", "soon");
  EXPECT_FALSE(PassCardManager::CheckUpdateRecord());
  EXPECT_EQ(Balance(Currency::PassCardScore), 40);
  EXPECT_EQ(PassCardManager::PassCardDataUpdateRecord(), kStart + kWeek);
}

TEST_F(PassCardTest, CountdownText) {
  struct Case {
    int64_t remaining;
    const char* text;
  };
  // Hours appear only when they are not zero and carry no leading zero, while minutes and seconds
  // have two digits. So 86400 + 3661 seconds give 1d, then 1:01:01, and a whole day gives
  // 1d:00:00. Negative time reads as zero.
  for (const Case& c :
       {Case{0, "倒计时00:00"}, Case{59, "倒计时00:59"}, Case{3661, "倒计时1:01:01"},
        Case{86399, "倒计时23:59:59"}, Case{86400, "倒计时1d:00:00"}, Case{86400 + 3661, "倒计时1d:1:01:01"},
        Case{kWeek, "倒计时7d:00:00"}, Case{-5, "倒计时00:00"}}) {
    EXPECT_EQ(PassCardManager::CountdownText(c.remaining), c.text) << c.remaining;
  }
}

// A score of 25 reaches tier 3, which starts at 20. Tier 3 pays 300 and tier 1 pays 100, so gold
// stands at 400 after both. The record keeps the order of claiming, not of level, and refused
// claims leave both gold and record as they were.
TEST_F(PassCardTest, FreeClaimIsGrantedOnce) {
  SetScore(25);
  EXPECT_EQ(PassCardManager::ClaimFree(Tier(3)), PassCardClaim::Granted);
  EXPECT_EQ(Balance(Currency::Gold), 300);
  EXPECT_EQ(PassCardManager::ClaimFree(Tier(3)), PassCardClaim::AlreadyClaimed);
  EXPECT_EQ(PassCardManager::ClaimFree(Tier(1)), PassCardClaim::Granted);
  EXPECT_EQ(Balance(Currency::Gold), 400);
  EXPECT_EQ(PassCardManager::获取通行证普通奖励记录(), "3,1,");
  // Tier 4 starts at 30.
  EXPECT_EQ(PassCardManager::ClaimFree(Tier(4)), PassCardClaim::NotReached);
  EXPECT_EQ(Balance(Currency::Gold), 400);
  EXPECT_EQ(PassCardManager::获取通行证普通奖励记录(), "3,1,");
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "");
}

TEST_F(PassCardTest, AdClaimIsRecordedOnlyAfterAWatchedAdAndOnce) {
  progression::testing::FakeRewardCards ads;
  progression::ScopedRewardCardService scope(ads);
  SetScore(5);
  std::vector<PassCardClaim> decided;
  // The return value of ClaimAd tells what the tap did, and this callback tells how the ad ended.
  auto note = [&decided](PassCardClaim c) { decided.push_back(c); };

  EXPECT_EQ(PassCardManager::ClaimAd(Tier(1), note), PassCardClaim::AdStarted);
  EXPECT_EQ(ads.titles, std::vector<std::string>{"通行证高级奖励"});
  EXPECT_TRUE(PassCardManager::IsAdPending(1));
  // Taps while the ad runs start nothing and record nothing.
  EXPECT_EQ(PassCardManager::ClaimAd(Tier(1), note), PassCardClaim::AdPending);
  EXPECT_EQ(ads.titles.size(), 1u);
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "");

  ads.Settle(progression::BuyResult::Fail);
  // Exactly one entry: AdStarted and AdPending were returned to the caller but not sent through
  // the callback.
  EXPECT_EQ(decided, std::vector<PassCardClaim>{PassCardClaim::AdFailed});
  EXPECT_FALSE(PassCardManager::IsAdPending(1));
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "");
  EXPECT_EQ(Balance(Currency::Diamond), 0);

  // The failed ad left the claim open.
  EXPECT_EQ(PassCardManager::ClaimAd(Tier(1), note), PassCardClaim::AdStarted);
  ads.Settle(progression::BuyResult::Success);
  EXPECT_EQ(decided.back(), PassCardClaim::Granted);
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "1,");
  // Tier 1 pays 1 + 5 diamonds, and only the second, watched ad has paid.
  EXPECT_EQ(Balance(Currency::Diamond), 6);
  EXPECT_EQ(PassCardManager::ClaimAd(Tier(1), note), PassCardClaim::AlreadyClaimed);
  EXPECT_EQ(ads.titles.size(), 2u);
  // The free track of the tier is its own.
  EXPECT_FALSE(PassCardManager::是否领取过普通奖励(1));
}

// The claim is tested again when the ad settles, not only when it starts. Without that second
// test, a tier recorded in the meantime would pay its 7 diamonds on top.
TEST_F(PassCardTest, AdWatchedAfterTheTierWasTakenGrantsNothingMore) {
  progression::testing::FakeRewardCards ads;
  progression::ScopedRewardCardService scope(ads);
  SetScore(15);
  // Starts with a value that is not the expected outcome, so a callback that is not called fails
  // the test.
  PassCardClaim decided = PassCardClaim::AdStarted;
  ASSERT_EQ(PassCardManager::ClaimAd(Tier(2), [&](PassCardClaim c) { decided = c; }),
            PassCardClaim::AdStarted);
  PassCardManager::设置高级奖励领取记录(2);
  ads.Settle(progression::BuyResult::Success);
  EXPECT_EQ(decided, PassCardClaim::AlreadyClaimed);
  EXPECT_EQ(Balance(Currency::Diamond), 0);
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "2,");
}

TEST_F(PassCardTest, AdNotReachedStartsNoAd) {
  progression::testing::FakeRewardCards ads;
  progression::ScopedRewardCardService scope(ads);
  // One point short of tier 2, which starts at 10.
  SetScore(9);
  EXPECT_EQ(PassCardManager::ClaimAd(Tier(2)), PassCardClaim::NotReached);
  EXPECT_TRUE(ads.titles.empty());
}

TEST_F(PassCardTest, ClaimRecordsAreReadAsNumbers) {
  struct Case {
    const char* record;
    int level;
    bool holds;
  };
  // Comparing text would find 1 and 2 inside "12", so the pieces are compared as numbers. Empty or
  // unreadable pieces are skipped: "" does not hold level 0, and "x,,4" still holds 4. The closing
  // comma is optional when reading.
  for (const Case& c :
       {Case{"12,3,", 3, true}, Case{"12,3,", 1, false}, Case{"12,3,", 2, false}, Case{"12,3,", 12, true},
        Case{"", 0, false}, Case{"x,,4", 4, true}, Case{"7", 7, true}}) {
    PassCardManager::Set通行证普通奖励记录(c.record);
    EXPECT_EQ(PassCardManager::是否领取过普通奖励(c.level), c.holds) << c.record << " " << c.level;
  }
  PassCardManager::Set通行证普通奖励记录("");
  PassCardManager::设置普通奖励领取记录(4);
  // Recording a level twice leaves one entry.
  PassCardManager::设置普通奖励领取记录(4);
  EXPECT_EQ(PassCardManager::获取通行证普通奖励记录(), "4,");
}

TEST_F(PassCardTest, TiersByScore) {
  struct Case {
    int score;
    int tierIndex;
    const char* tierText;
    int numerator, denominator, nextLevel;
    float fill, progress;
  };
  // The tier of a score is lo <= s < hi; the next one the first starting above s.
  for (const Case& c : {
           Case{0, 0, "0", 0, 10, 1, 0.0f, 0.0f},
           Case{2, 0, "0", 2, 10, 1, 0.2f, 0.0f},
           Case{3, 0, "1", 3, 10, 2, 0.3f, 0.0f},
           Case{10, 1, "2", 0, 10, 3, 0.0f, 7.0f / 297},
           Case{25, 2, "3", 5, 10, 4, 0.5f, 22.0f / 297},
           Case{299, 29, "30", 9, 10, 30, 0.9f, 296.0f / 297},
           Case{300, 29, "30", 10, 10, 30, 1.0f, 1.0f},
           Case{5000, 29, "30", 4710, 10, 30, 1.0f, 1.0f},
       }) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(PassCardManager::CurrentTierIndex(c.score), c.tierIndex);
    const PassCardSummary s = PassCardSummary::Of(c.score);
    EXPECT_EQ(s.tierText, c.tierText);
    EXPECT_EQ(s.numerator, c.numerator);
    EXPECT_EQ(s.denominator, c.denominator);
    // Past the last tier, next still points at level 30 instead of being null.
    ASSERT_NE(s.next, nullptr);
    EXPECT_EQ(s.next->level, c.nextLevel);
    EXPECT_FLOAT_EQ(s.fill, c.fill);
    EXPECT_FLOAT_EQ(PassCardManager::Progress(c.score), c.progress);
  }
}

TEST_F(PassCardTest, UnclaimedRewardsLightTheBadge) {
  SetScore(15);  // tiers 1 and 2 reached
  EXPECT_TRUE(PassCardManager::是否拥有未领取的());
  PassCardManager::Set通行证普通奖励记录("1,2,");
  PassCardManager::Set通行证高级奖励记录("2,");
  // Both free rewards are taken, but the ad reward of tier 1 is open, and one open reward on
  // either track is enough.
  EXPECT_TRUE(PassCardManager::是否拥有未领取的());
  PassCardManager::Set通行证高级奖励记录("2,1,");
  EXPECT_FALSE(PassCardManager::是否拥有未领取的());
  SetScore(20);
  // 20 points reach tier 3, which neither record holds.
  EXPECT_TRUE(PassCardManager::是否拥有未领取的());
  // An ended season has nothing left to claim: its score goes at the next check.
  clock.SetUnixSeconds(kStart + kWeek);
  // Score and records are unchanged since the last check, so the clock alone turns the badge off.
  // The end second itself already counts as ended.
  EXPECT_FALSE(PassCardManager::是否拥有未领取的());
}

}  // namespace
}  // namespace siege::arena
