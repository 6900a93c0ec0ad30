#include <gtest/gtest.h>

#include "arena/ArenaFixture.h"
#include "arena/ArenaReports.h"
#include "arena/ArenaResultWiring.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/result/UIGameOverExpedition.h"
#include "battle/scene/ExpeditionSceneMgr.h"

namespace siege::arena {
namespace {

class ArenaReportsTest : public testing::ArenaTest {
 protected:
  ~ArenaReportsTest() override {
    battle::BattleReporter::arenaNumbers = nullptr;
    battle::ExpeditionSceneMgr::preparePVPSection = nullptr;
    battle::ResultScreenWiring::arenaRewards = nullptr;
    battle::UIGameOverExpedition::recordArenaOutcome = nullptr;
    ArenaReports::OnBattleStart();
  }
};

TEST_F(ArenaReportsTest, StartAndEndCarryTheMatchesTheRewardsAndThePlacing) {
  InstallIntoBattleScene();
  ASSERT_TRUE(battle::BattleReporter::arenaNumbers);
  store_.SetInt(ArenaMatchingInfoManager::ARENA_TIMES, 4);
  EXPECT_EQ(battle::BattleReporter::arenaNumbers(false).total_pvp_num, 4);

  SetScore(3590);  // below the seed's top entry (3600) only
  const std::vector<economy::ArenaRewardItem> rewards =
      economy::ArenaRewardItem::ParseList("4,30|5,10|1,200|5,2|4,-5");
  const battle::BattleReporter::ArenaNumbers end = ArenaReports::EndNumbers(rewards);
  EXPECT_EQ(end.total_pvp_num, 4);
  EXPECT_EQ(end.duker_num, 12);
  EXPECT_EQ(end.score, 25);
  EXPECT_EQ(end.pvp_rank, 2);
}

TEST_F(ArenaReportsTest, OneRewardDrawPerBattle) {
  InstallIntoResultScreen();
  ASSERT_TRUE(battle::ResultScreenWiring::arenaRewards);
  SetScore(600);
  // 白银 rows: two lists per placing, drawn at random; a battle keeps its draw.
  const auto first = ArenaReports::GetBattleRewards(battle::ArenaRanking::第一, false);
  ASSERT_FALSE(first.empty());
  for (int i = 0; i < 20; ++i) {
    const auto again = battle::ResultScreenWiring::arenaRewards(battle::ArenaRanking::第三, true);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(again[k].bonus, first[k].bonus);
  }
  bool changed = false;
  for (int i = 0; i < 20 && !changed; ++i) {
    ArenaReports::OnBattleStart();
    const auto next = ArenaReports::GetBattleRewards(battle::ArenaRanking::第三, true);
    changed = next.size() != first.size() || next[0].bonus != first[0].bonus;
  }
  EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace siege::arena
