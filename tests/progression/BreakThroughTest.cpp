/*
 * Checks the timed gate between hero levels: how long it lasts, when its countdown starts, and how
 * its state is kept in the store. A gate has a done flag and an end time under separate keys, both
 * built from a unit id. Marking writes the flag as 0, the first remaining-time query writes the
 * end time, and finishing sets the flag and deletes the end time.
 */
#include <climits>

#include "ProgressionFixture.h"
#include "progression/BreakThroughManager.h"

namespace siege::progression::testing {
namespace {

using BreakThroughTest = ProgressionTest;

TEST_F(BreakThroughTest, NeedTime) {
  // The wait depends on level bands: none below 5, 300 seconds from 5 to 9, 600 from 10 up.
  const std::pair<int, int> cases[] = {{1, 0}, {4, 0}, {5, 300}, {9, 300}, {10, 600}, {15, 600}, {40, 600}};
  for (auto [level, seconds] : cases)
    EXPECT_EQ(BreakThroughManager::GetBreakThroughNeedTime(HeroLevel::Create(1, level)), seconds) << level;
}

TEST_F(BreakThroughTest, CountdownStartsAtTheFirstQueryAndKeepsItsEnd) {
  const std::string unit = "Hero_101_5";
  BreakThroughManager::MarkBreakThroughStart(unit, 300);
  EXPECT_FALSE(BreakThroughManager::HasBrokenThrough(unit));
  EXPECT_EQ(store.GetInt("KeyHeroLevelHasBrokenThrough_" + unit, -1), 0);
  EXPECT_FALSE(store.HasKey("BreaktroughtTimeStr" + unit));  // marking starts no clock
  clock.AdvanceMillis(1'000'000);
  EXPECT_EQ(BreakThroughManager::GetRemainingTime(unit, 300), 300);
  // The end is stored as absolute seconds in text: the clock stands at 1,800,001,000 after the
  // 1,000 second advance, plus the 300 second wait.
  EXPECT_EQ(store.GetString("BreaktroughtTimeStr" + unit), std::to_string(1'800'001'000 + 300));
  clock.AdvanceMillis(40'000);
  EXPECT_EQ(BreakThroughManager::GetRemainingTime(unit, 600), 260);  // another needTime: same end
  clock.AdvanceMillis(300'000);
  // Remaining time isn't cut off at zero: 260 left minus 300 more seconds gives -40.
  EXPECT_EQ(BreakThroughManager::GetRemainingTime(unit, 300), -40);
  BreakThroughManager::MarkBreakThroughDone(unit);
  EXPECT_TRUE(BreakThroughManager::HasBrokenThrough(unit));
  EXPECT_FALSE(store.HasKey("BreaktroughtTimeStr" + unit));
  EXPECT_EQ(BreakThroughManager::GetRemainingTime(unit, 300), 300);  // a fresh countdown
  EXPECT_FALSE(BreakThroughManager::HasBrokenThrough("Hero_101_10"));
}

TEST_F(BreakThroughTest, AnEditedEndTimeIsAnError) {
  store.SetString("BreaktroughtTimeStr建筑_Turret_5", "soon");
  EXPECT_THROW(BreakThroughManager::GetRemainingTime("建筑_Turret_5", 300), std::runtime_error);
  EXPECT_EQ(store.GetString("BreaktroughtTimeStr建筑_Turret_5"), "soon");
}

TEST_F(BreakThroughTest, AnEndTimeFarFromNowStopsAtThe32BitEnds) {
  // The extreme 64-bit end times must saturate when narrowed to int, not wrap around to a
  // plausible wait.
  const std::pair<const char*, int> cases[] = {{"-9223372036854775808", INT32_MIN},
                                               {"9223372036854775807", INT32_MAX}};
  for (auto [end, left] : cases) {
    store.SetString("BreaktroughtTimeStrHero_1_5", end);
    EXPECT_EQ(BreakThroughManager::GetRemainingTime("Hero_1_5", 300), left) << end;
  }
}

TEST_F(BreakThroughTest, HeroUnitIdUsesTheStoredLevel) {
  EXPECT_EQ(BreakThroughManager::GetIdFromHeroId(302), "Hero_302_1");  // not owned
  Own(302, HeroLevel::Create(2, 10));
  EXPECT_EQ(BreakThroughManager::GetIdFromHeroId(302), "Hero_302_10");
}

}  // namespace
}  // namespace siege::progression::testing
