/*
 * Checks cooldown timers of two kinds: CdTimer, which counts scaled game time, and PersistCdTimer,
 * which counts wall-clock seconds and keeps its length and start in the settings store. Each test
 * moves a hand-driven clock and compares remaining time and end time. A timer needs SetCd and then
 * MarkStart before it runs, and building a second PersistCdTimer on the same prefix plays the part
 * of a restart.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "CoreServices.h"
#include "core/CdTimer.h"
#include "core/CdTimerPool.h"
#include "core/PersistCdTimer.h"

namespace siege::core {
namespace {

TEST(CdTimer, RunsInGameTimeAndStandsStillAtScaleZero) {
  testing::CoreServices services;
  services.time.BeginFrame(5.0);
  CdTimer timer;
  timer.SetCd(10);
  EXPECT_FALSE(timer.UnderCd());
  timer.MarkStart();
  EXPECT_TRUE(timer.UnderCd());
  // The end time is the start plus the length: 5 + 10.
  EXPECT_FLOAT_EQ(timer.GetWhen(), 15.0f);

  services.time.SetTimeScale(0);
  // A hundred real seconds at scale 0 add no game time, so the full 10 remain.
  for (int i = 0; i < 100; ++i) services.time.BeginFrame(1.0);
  EXPECT_TRUE(timer.UnderCd());
  EXPECT_FLOAT_EQ(timer.GetRemaining(), 10.0f);

  services.time.SetTimeScale(2);
  services.time.BeginFrame(4.0);  // 8 game seconds
  EXPECT_FLOAT_EQ(timer.GetRemaining(), 2.0f);
  // One real second at scale 2 uses up the last 2 game seconds. Exactly at its end the timer
  // already counts as finished.
  services.time.BeginFrame(1.0);
  EXPECT_FALSE(timer.UnderCd());
  timer.MarkStart();
  timer.Reset();
  EXPECT_FALSE(timer.UnderCd());
}

// GetOrCreate hands back a reference to the stored timer, so SetCd through it lasts. Asking for an
// unknown key adds an idle timer of length 0, and repeated requests leave the size at 2.
TEST(CdTimerPool, GetOrCreateKeepsOneTimerPerKey) {
  testing::CoreServices services;
  CdTimerPool<int> pool;
  pool.GetOrCreate(1001).SetCd(3);
  EXPECT_EQ(pool.GetOrCreate(1001).GetCd(), 3.0f);
  EXPECT_EQ(pool.GetOrCreate(2).GetCd(), 0.0f);
  EXPECT_FALSE(pool.GetOrCreate(2).UnderCd());
  EXPECT_EQ(pool.size(), 2u);
}

class PersistCdTimerTest : public ::testing::Test {
 protected:
  testing::CoreServices services;
  const std::string prefix = "HeroSlotManager_1";
};

TEST_F(PersistCdTimerTest, HeroSlotCooldownEndsExactly) {
  const int64_t s = 1709287200;
  services.wallClock.SetUnixSeconds(s);
  PersistCdTimer timer(prefix);
  timer.SetCd(7200);
  timer.MarkStart();
  // The length is stored as an integer and the start as decimal text, which leaves room for times
  // beyond 32 bits. Both key endings, spelled exactly so, are what an existing save is found by.
  EXPECT_EQ(services.store.GetInt(prefix + "_persistCd"), 7200);
  EXPECT_EQ(services.store.GetString(prefix + "_persitsCdSt"), std::to_string(s));

  // One second before the end 1 remains and the timer still runs; at 7200 it is over, with no
  // extra second.
  services.wallClock.SetUnixSeconds(s + 7199);
  EXPECT_TRUE(timer.UnderCd());
  EXPECT_EQ(timer.GetRemaining(), 1);
  services.wallClock.SetUnixSeconds(s + 7200);
  EXPECT_EQ(timer.GetRemaining(), 0);
  EXPECT_FALSE(timer.UnderCd());
  EXPECT_EQ(timer.GetWhen(), s + 7200);
}

TEST_F(PersistCdTimerTest, SurvivesRestartIncludingPast2038) {
  const int64_t start = 4102444800LL;  // 2100-01-01, beyond 32 bits
  services.wallClock.SetUnixSeconds(start);
  {
    PersistCdTimer timer(prefix);
    timer.SetCd(7200);
    timer.MarkStart();
  }
  services.wallClock.SetUnixSeconds(start + 100);
  // The first timer has gone out of scope, and SetCd is not called on this one, so length and
  // start can only come from the store.
  PersistCdTimer again(prefix);
  EXPECT_EQ(again.GetCd(), 7200.0f);
  EXPECT_EQ(again.GetStartTime(), start);
  EXPECT_EQ(again.GetRemaining(), 7100);
  EXPECT_TRUE(again.UnderCd());
  EXPECT_EQ(again.GetWhen(), start + 7200);
}

TEST_F(PersistCdTimerTest, ReadsLegacyIntegerStart) {
  services.store.SetInt(prefix + "_persistCd", 600);
  // The start sits under the same key as an integer instead of text and must still be read:
  // 2000000000 + 600 - 2000000100 leaves 500.
  services.store.SetInt(prefix + "_persitsCdSt", 2000000000);
  services.wallClock.SetUnixSeconds(2000000100);
  PersistCdTimer timer(prefix);
  EXPECT_EQ(timer.GetStartTime(), 2000000000);
  EXPECT_EQ(timer.GetRemaining(), 500);
}

TEST_F(PersistCdTimerTest, ResetStoresZeroAndIsIdle) {
  services.wallClock.SetUnixSeconds(1000);
  PersistCdTimer timer(prefix);
  timer.SetCd(7200);
  timer.MarkStart();
  timer.Reset();
  // A stored start of 0 means idle, not a start at time zero: counted as a time, with 7200 to run
  // and the clock at 1000, it would leave 6200 seconds.
  EXPECT_EQ(services.store.GetString(prefix + "_persitsCdSt"), "0");
  EXPECT_FALSE(timer.UnderCd());
  EXPECT_FALSE(PersistCdTimer(prefix).UnderCd());
}

TEST_F(PersistCdTimerTest, GarbageStartReadsAsIdle) {
  services.store.SetString(prefix + "_persitsCdSt", "soon");
  services.store.SetInt(prefix + "_persistCd", 60);
  EXPECT_FALSE(PersistCdTimer(prefix).UnderCd());
}

TEST_F(PersistCdTimerTest, StartEditedToTheEndsOfItsRangeSaturates) {
  services.wallClock.SetUnixSeconds(1000);
  services.store.SetInt(prefix + "_persistCd", 60);
  services.store.SetString(prefix + "_persitsCdSt", "9223372036854775807");
  // The largest start plus 60 would overflow, so the end stays at INT64_MAX. Each check builds a
  // new timer to read the edited store.
  EXPECT_EQ(PersistCdTimer(prefix).GetWhen(), INT64_MAX);
  EXPECT_EQ(PersistCdTimer(prefix).GetRemaining(), INT64_MAX - 1000);
  services.store.SetInt(prefix + "_persistCd", 0);
  services.store.SetString(prefix + "_persitsCdSt", "-9223372036854775808");
  // Here the subtraction goes the other way: the smallest start minus the clock's 1000 would pass
  // below the range and stops at INT64_MIN.
  EXPECT_EQ(PersistCdTimer(prefix).GetRemaining(), INT64_MIN);
  EXPECT_FALSE(PersistCdTimer(prefix).UnderCd());
}

// Without a prefix there is no key to store under, yet the timer runs as usual.
TEST_F(PersistCdTimerTest, NoPrefixLivesInMemoryOnly) {
  services.wallClock.SetUnixSeconds(1000);
  PersistCdTimer timer(std::nullopt);
  timer.SetCd(50);
  timer.MarkStart();
  EXPECT_TRUE(timer.UnderCd());
  EXPECT_TRUE(services.store.List().empty());
}

}  // namespace
}  // namespace siege::core
