/*
 * Checks the signed streak kept in the store: wins count upwards from 1, losses downwards from -1,
 * and a change of outcome starts over whatever the length before. The last test goes through the
 * callback installed into the result screen.
 */
#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <limits>

#include "arena/ArenaMatchingInfoManager.h"
#include "arena/ArenaResultWiring.h"
#include "battle/result/UIGameOverExpedition.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::arena {
namespace {

class ArenaStreakTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  ArenaStreakTest() : InMemoryServices(1) {}
  // The callback is static and would otherwise outlive the test that installed it.
  ~ArenaStreakTest() override { battle::UIGameOverExpedition::recordArenaOutcome = nullptr; }
};

TEST_F(ArenaStreakTest, StreakRestartsWhenTheOutcomeTurns) {
  struct Case {
    int before;  // 0 also when unset
    bool win;
    int after;
  };
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // At either end of int the streak stays where it is, since one more step would overflow.
  for (const Case& c :
       {Case{0, true, 1}, Case{2, true, 3}, Case{-3, true, 1}, Case{0, false, -1}, Case{2, false, -1},
        Case{-1, false, -2}, Case{kMax, true, kMax}, Case{kMin, false, kMin}}) {
    SCOPED_TRACE(std::to_string(c.before) + (c.win ? " win" : " loss"));
    store.DeleteAll();
    if (c.before != 0) store.SetInt(ArenaMatchingInfoManager::PREFSKEY_RANK_WIN_TIME, c.before);
    ArenaMatchingInfoManager::SetWinTime(c.win);
    // The odd default tells a missing key from a stored value, and the literal pins the key's
    // name.
    EXPECT_EQ(store.GetInt("RankWinTime", 12345), c.after);
    EXPECT_EQ(ArenaMatchingInfoManager::GetWinTime(), c.after);
  }
}

TEST_F(ArenaStreakTest, WiringRecordsTheResultScreensOutcome) {
  InstallIntoResultScreen();
  ASSERT_TRUE(battle::UIGameOverExpedition::recordArenaOutcome);
  battle::UIGameOverExpedition::recordArenaOutcome(true);
  battle::UIGameOverExpedition::recordArenaOutcome(true);
  EXPECT_EQ(ArenaMatchingInfoManager::GetWinTime(), 2);
}

}  // namespace
}  // namespace siege::arena
