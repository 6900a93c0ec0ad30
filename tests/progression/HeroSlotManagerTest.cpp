/*
 * Checks how a hero slot's state follows from the main game level and from timed ad unlocks, and
 * how those unlocks start, expire and persist. The tests set a level, change slots through the
 * shared HeroSlotManager instance and read the result back with GetSlotStateNew. Time moves only
 * when a test advances the fixture's clock, and the locked event is checked after Update, so
 * expiry checks advance first and update second.
 */
#include "FakeRewardCards.h"
#include "ProgressionFixture.h"

namespace siege::progression::testing {
namespace {

using State = HeroSlotManager::SlotState;
using HeroSlotManagerTest = ProgressionTest;

TEST_F(HeroSlotManagerTest, StatesByMainLevelAndAdFlags) {
  struct Case {
    int gameLevel;
    std::vector<int> adFlags;
    std::vector<State> states;
    int inCombat;
  } cases[] = {
      {1,
       {},
       {State::Unlocked, State::UnlockWhenReachLevelAndLockByAd, State::UnlockWhenReachLevel,
        State::UnlockWhenReachLevel},
       1},
      {6,
       {},
       {State::Unlocked, State::UnlockWhenReachLevelAndLockByAd, State::UnlockWhenReachLevel,
        State::UnlockWhenReachLevel},
       1},
      {7,
       {},
       {State::Unlocked, State::Unlocked, State::UnlockWhenReachLevelAndLockByAd,
        State::UnlockWhenReachLevel},
       2},
      // Slot 3's previous slot is open by ad, not by level: no ad offer for slot 3.
      {7, {2}, {State::Unlocked, State::Unlocked, State::Unlocked, State::UnlockWhenReachLevel}, 3},
      {41, {}, {State::Unlocked, State::Unlocked, State::Unlocked, State::Unlocked}, 4},
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    // Emptying the store is not enough, because the slot instance could keep the previous case's
    // unlocks in memory. The level is set afterwards, as the reset also covers ValueControl.
    ResetProgressionCaches();
    SetGameLevel(c.gameLevel);
    for (int slot : c.adFlags) HeroSlotManager::Instance().UnlockAdSlot(slot);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(HeroSlotManager::GetSlotStateNew(i), c.states[i]) << "level " << c.gameLevel << " slot " << i;
    EXPECT_EQ(HeroConfig::HeroCountInCombat(), c.inCombat) << "level " << c.gameLevel;
  }
  // The level is still 41 from the last case, which opens slots 0 to 3 but leaves index 4 hidden
  // until its own flag is set.
  EXPECT_EQ(HeroSlotManager::GetSlotStateNew(4), State::Hidden);
  HeroSlotManager::广告武将位解锁.Set("4", true);
  EXPECT_EQ(HeroSlotManager::GetSlotStateNew(4), State::Unlocked);
  EXPECT_EQ(store.GetInt("广告武将位解锁_4"), 1);
}

TEST_F(HeroSlotManagerTest, AdUnlockRunsTwoHoursThenLocksOnce) {
  SetGameLevel(8);
  auto& slots = HeroSlotManager::Instance();
  int locked = 0;
  HeroSlotManager::AddSlotLockedListener([&] { ++locked; });
  slots.UnlockAdSlot(1);  // already open by level
  slots.UnlockAdSlot(2);
  int cd = -1;
  EXPECT_FALSE(slots.TryGetSlotUnlockRemaining(1, cd));
  EXPECT_EQ(cd, 0);
  // 7199 of the 7200 seconds pass, which leaves 1, so the next Update must not report a lock yet.
  clock.AdvanceMillis(7199'000);
  EXPECT_TRUE(slots.TryGetSlotUnlockRemaining(2, cd));
  EXPECT_EQ(cd, 1);
  slots.Update();
  EXPECT_EQ(locked, 0);
  clock.AdvanceMillis(1'000);
  slots.Update();  // both expire in one frame: one event
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(HeroSlotManager::GetSlotStateNew(2), State::UnlockWhenReachLevelAndLockByAd);
  // Level 8 holds slot 1 open without any ad time, while slot 2 falls back to the ad offer.
  EXPECT_EQ(HeroSlotManager::GetSlotStateNew(1), State::Unlocked);
  slots.Update();
  EXPECT_EQ(locked, 1);
}

TEST_F(HeroSlotManagerTest, AnUnlockSurvivesARestartThroughTheStore) {
  SetGameLevel(7);
  HeroSlotManager::Instance().UnlockAdSlot(2);
  clock.AdvanceMillis(3600'000);
  HeroSlotManager::ResetForTests();  // a new process
  int cd = 0;
  EXPECT_TRUE(HeroSlotManager::Instance().TryGetSlotUnlockRemaining(2, cd));
  EXPECT_EQ(cd, 3600);
  // The stored value is the full 7200 seconds, not the time left, which is worked out as 7200 -
  // 3600 = 3600.
  EXPECT_EQ(store.GetInt("HeroSlotManager_2_persistCd"), 7200);
}

TEST_F(HeroSlotManagerTest, RewardedAdOpensTheOfferedSlot) {
  SetGameLevel(7);
  auto& slots = HeroSlotManager::Instance();
  // Until the economy registers its service, the stand-in fails.
  std::vector<bool> outcomes;
  ASSERT_TRUE(slots.TryAdUnlock(2, [&](bool ok) { outcomes.push_back(ok); }));
  slots.Update();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(HeroSlotManager::GetSlotStateNew(2), State::UnlockWhenReachLevelAndLockByAd);

  FakeRewardCards cards;
  // Declared after cards so that it is destroyed first, while the fake it refers to still exists.
  ScopedRewardCardService scope(cards);
  EXPECT_FALSE(slots.TryAdUnlock(3));  // not on offer
  ASSERT_TRUE(slots.TryAdUnlock(2, [&](bool ok) { outcomes.push_back(ok); }));
  EXPECT_FALSE(slots.TryAdUnlock(2));  // one request at a time
  slots.Update();
  // The request is still unsettled, so this Update adds no outcome to the earlier failure.
  EXPECT_EQ(outcomes.size(), 1u);
  cards.Settle(BuyResult::Success);
  slots.Update();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(cards.titles, std::vector<std::string>{"解锁英雄槽位"});
  EXPECT_EQ(HeroSlotManager::GetSlotStateNew(2), State::Unlocked);
}

}  // namespace
}  // namespace siege::progression::testing
