#include <gtest/gtest.h>

#include "economy/BonusManager.h"
#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "tests/economy/EconomyFixture.h"

namespace siege::economy {
namespace {

// The shop and sign-in tables the game ships: every row reads, every pool the
// shop, chests and mystery shop draw from answers at every campaign stage.
class ShippedBonusTablesTest : public testing::EconomyTest {
 protected:
  ShippedBonusTablesTest() {
    for (const char* name : {BonusManager::ShopTable, BonusManager::SignInTable})
      WriteTable(name, engine::ReadTextFile(std::string(SIEGE_SOURCE_DIR "/assets/tables/") + name));
  }
};

TEST_F(ShippedBonusTablesTest, EveryPoolAnswersAtEveryStageAndEveryWeekHasSevenDays) {
  engine::LogCapture log;
  for (int level : {1, 30, 31, 70, 71, 120}) {
    SetGameLevel(level);
    BonusManager::ResetForTests();
    // Pools 1, 2, 6 have one slot; the boxes three and four; the mystery shop six.
    for (auto [pool, slots] : {std::pair{1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 6}, {6, 1}}) {
      for (int pos = 1; pos <= slots; ++pos)
        EXPECT_TRUE(BonusManager::Instance().GetBonusItem(pool, pos))
            << "pool " << pool << " slot " << pos << " level " << level;
      EXPECT_FALSE(BonusManager::Instance().GetBonusItem(pool, slots + 1)) << "pool " << pool;
    }
  }
  auto& bonus = BonusManager::Instance();
  for (auto [day, activity] : {std::pair{0, false}, {7, false}, {30, false}, {0, true}}) {
    auto week = bonus.GetCurrentSevenData(day, activity);
    ASSERT_EQ(week.size(), 7u) << "day " << day;
    for (SignInBonusItem* item : week) EXPECT_GT(bonus.GetSignInBonus(*item).GetBonusType(), BonusType{0});
  }
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "a shipped row did not read";
}

}  // namespace
}  // namespace siege::economy
