/*
 * Tests the static player settings and progress values, together with the form in which they are
 * stored. Settings go to the plain store, while levels and the victory streak go through the
 * encrypted layer and are cached in static state. That state outlives a test, so the fixture
 * resets it on both sides. Tests often write to a store directly, to see what a getter makes of a
 * value that no setter wrote.
 */
#include "core/ValueControl.h"

#include <gtest/gtest.h>

#include "CoreServices.h"
#include "core/AnalyticsGate.h"
#include "engine/Log.h"

namespace siege::core {
namespace {

class ValueControlTest : public ::testing::Test {
 protected:
  // Runs after services is constructed and before the test body, so no cached level from an
  // earlier test can hide this test's store.
  void SetUp() override { ValueControl::ResetForTests(); }
  void TearDown() override {
    ValueControl::ResetForTests();
    // The analytics callbacks are installed globally and would otherwise still receive events in
    // later tests.
    AnalyticsGate::Uninstall();
  }
  testing::CoreServices services;
};

TEST_F(ValueControlTest, FreshInstallDefaults) {
  EXPECT_EQ(ValueControl::GameLevel(), 1);
  EXPECT_EQ(ValueControl::BranchGameLevel(), 1);
  EXPECT_EQ(ValueControl::ContinuousVictory(), 0);
  // This switch is on although nothing is stored: an absent entry counts as on here, while
  // vibration starts off.
  EXPECT_TRUE(ValueControl::SettingsIsPlayBGM());
  EXPECT_TRUE(ValueControl::SettingsIsPlaySound());
  EXPECT_FALSE(ValueControl::SettingsIsVibration());
  EXPECT_TRUE(ValueControl::是否首次失败());
  EXPECT_TRUE(ValueControl::PlayerFirstADLuckyDraw());
  EXPECT_EQ(ValueControl::BuyFreeGoldCount(), 0);
  EXPECT_EQ(ValueControl::GetFreeGold(), 0);
  EXPECT_FALSE(ValueControl::是否能展示辅助技能光圈());
  // Reading writes nothing.
  EXPECT_TRUE(services.store.List().empty());
}

TEST_F(ValueControlTest, InvertedFlagsStoreZeroForTrue) {
  struct Flag {
    const char* key;
    std::function<void(bool)> set;
    std::function<bool()> get;
  };
  // The key strings, FirtstDefeated included, must match the stored keys letter for letter,
  // because the test reads the store by them.
  const Flag flags[] = {
      {"SettingsBGM", ValueControl::SetSettingsIsPlayBGM, ValueControl::SettingsIsPlayBGM},
      {"SettingsSound", ValueControl::SetSettingsIsPlaySound, ValueControl::SettingsIsPlaySound},
      {"FirtstDefeated", ValueControl::Set是否首次失败, ValueControl::是否首次失败},
      {"PlayerFirstADLuckyDraw", ValueControl::SetPlayerFirstADLuckyDraw,
       ValueControl::PlayerFirstADLuckyDraw},
  };
  for (const auto& f : flags) {
    f.set(false);
    // The fallback of -1 is a value no setter writes, so a missing entry cannot pass for a stored
    // 0 or 1.
    EXPECT_EQ(services.store.GetInt(f.key, -1), 1) << f.key;
    EXPECT_FALSE(f.get()) << f.key;
    f.set(true);
    EXPECT_EQ(services.store.GetInt(f.key, -1), 0) << f.key;
    EXPECT_TRUE(f.get()) << f.key;
    services.store.SetInt(f.key, 2);  // anything but 0 is off
    EXPECT_FALSE(f.get()) << f.key;
  }
}

TEST_F(ValueControlTest, VibrationIsOnOnlyForOne) {
  ValueControl::SetSettingsIsVibration(true);
  EXPECT_EQ(services.store.GetInt("SettingsVibration", -1), 1);
  EXPECT_TRUE(ValueControl::SettingsIsVibration());
  // Vibration uses the opposite convention to the inverted flags, where 0 means on. Both read 2 as
  // off.
  services.store.SetInt("SettingsVibration", 2);
  EXPECT_FALSE(ValueControl::SettingsIsVibration());
}

TEST_F(ValueControlTest, MusicSwitchTellsSoundControlAfterStoring) {
  int calls = 0;
  // Records what the store held during the callback, since checking afterwards could not tell
  // whether storing came first. The handler refers to locals of this test, so it must not be
  // called once the body has ended.
  int storedWhenCalled = -1;
  ValueControl::SetBgmChangedHandler([&] {
    ++calls;
    storedWhenCalled = services.store.GetInt("SettingsBGM", -1);
  });
  ValueControl::SetSettingsIsPlayBGM(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(storedWhenCalled, 1);
}

TEST_F(ValueControlTest, ProgressGoesThroughEncryptedLayerOnly) {
  // Levels start at 1 and the streak at 0, so one step gives 2, 2 and 1. The loop below makes sure
  // no readable copy lands in the plain store under the same keys.
  ValueControl::UpgradeGameLevel();
  ValueControl::UpgradeBranchGameLevel();
  ValueControl::AddContinuousVictoryNum();
  EXPECT_EQ(services.secure->GetInt("GameLevel", 0), 2);
  EXPECT_EQ(services.secure->GetInt("BranchGameLevel", 0), 2);
  EXPECT_EQ(services.secure->GetInt("ContinuousVictory", 0), 1);
  for (const char* plain : {"GameLevel", "BranchGameLevel", "ContinuousVictory"})
    EXPECT_FALSE(services.store.HasKey(plain)) << plain;
}

TEST_F(ValueControlTest, CachesReadOnceExceptZeroStreak) {
  // Writing to the encrypted layer directly bypasses the caches. The first read takes 12, so the
  // later 30 stays unseen until ResetCaches forces a new read.
  services.secure->SetInt("GameLevel", 12);
  services.secure->SetInt("ContinuousVictory", 0);
  EXPECT_EQ(ValueControl::GameLevel(), 12);
  EXPECT_EQ(ValueControl::ContinuousVictory(), 0);
  services.secure->SetInt("GameLevel", 30);
  services.secure->SetInt("ContinuousVictory", 4);
  EXPECT_EQ(ValueControl::GameLevel(), 12);         // cached
  EXPECT_EQ(ValueControl::ContinuousVictory(), 4);  // a streak of 0 is read again
  ValueControl::ResetCaches();
  EXPECT_EQ(ValueControl::GameLevel(), 30);
}

TEST_F(ValueControlTest, StreakClearThenAdd) {
  ValueControl::AddContinuousVictoryNum();
  ValueControl::AddContinuousVictoryNum();
  ValueControl::ClearContinuousVictoryNum();
  // Clearing stores a 0 and does not remove the key, or this would return -1. The next add counts
  // from 0, not from the earlier 2.
  EXPECT_EQ(services.secure->GetInt("ContinuousVictory", -1), 0);
  ValueControl::AddContinuousVictoryNum();
  EXPECT_EQ(ValueControl::ContinuousVictory(), 1);
}

TEST_F(ValueControlTest, GmLevelAndBranchLevel) {
  // The branch level matches the level divided by 5 in whole numbers, with a minimum of 1: 14
  // gives 2, 15 gives 3, and 1 gives 1 instead of 0.
  const std::pair<int, int> cases[] = {{1, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}, {120, 24}};
  for (auto [level, branch] : cases) {
    ValueControl::GMGameLevel(level);
    EXPECT_EQ(services.secure->GetInt("GameLevel", 0), level);
    EXPECT_EQ(ValueControl::GetCurrentBranchGameLevel(), branch) << "level " << level;
  }
  // Levels 3 and 4 lie on either side of the threshold: the skill ring may be shown from level 4.
  ValueControl::GMGameLevel(3);
  EXPECT_FALSE(ValueControl::是否能展示辅助技能光圈());
  ValueControl::GMGameLevel(4);
  EXPECT_TRUE(ValueControl::是否能展示辅助技能光圈());
}

TEST_F(ValueControlTest, FreeGoldIsCountTimes500) {
  ValueControl::SetBuyFreeGoldCount(3);
  EXPECT_EQ(services.store.GetInt("shop_free_number", -1), 3);
  EXPECT_EQ(ValueControl::GetFreeGold(), 1500);
}

TEST_F(ValueControlTest, SendEventNeedsAnalytics) {
  {
    engine::LogCapture log;
    // With no analytics installed the event must not crash the caller; it ends as a log line.
    ValueControl::SendEvent("open_shop");
    EXPECT_TRUE(log.Contains("统计不可用"));
  }
  // The callbacks capture nothing, so the list needs static storage for them to reach it. A static
  // keeps its content if the test is repeated in one process, hence the clear.
  static std::vector<std::pair<std::string, bool>> sent;
  sent.clear();
  AnalyticsGate::Install([] { return true; },
                         [](const std::string& id, const AnalyticsGate::Info& info) {
                           // Keeps whether extra info came along, not its content; this form of
                           // SendEvent passes none, so false is expected.
                           sent.push_back({id, info.has_value()});
                         });
  engine::LogCapture log;
  ValueControl::SendEvent("open_shop");
  EXPECT_FALSE(log.Contains("统计不可用"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (std::pair<std::string, bool>{"open_shop", false}));
}

// Reads fixed values and needs no store, so it is a plain TEST without the fixture. Changing an
// unlock level means changing the number here too.
TEST(ValueControlConstants, FixedLevels) {
  EXPECT_EQ(ValueControl::HeroSlotUnlocks, (std::array<int, 4>{0, 6, 20, 40}));
  EXPECT_EQ(ValueControl::LevelUnlockArena, 20);
  EXPECT_EQ(ValueControl::MilitaryUnLock, 5);
  EXPECT_EQ(ValueControl::BranchUnlock, 10);
}

}  // namespace
}  // namespace siege::core
