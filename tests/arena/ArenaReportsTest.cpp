/*
 * Checks that the arena's reports, its result screen and the credited balances agree on one reward
 * list per battle. The first tests call ArenaReports with hand-made input; the later ones enter a
 * match, load the battle scene, force a placing and let the frames run until the result screen has
 * paid. The reward draw is kept in static state from one battle start to the next, so the order of
 * battle start, draw, credit and report matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/ArenaFixture.h"
#include "arena/ArenaReports.h"
#include "arena/ArenaResultWiring.h"
#include "arena/pass/PassCardManager.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/result/UIGameOverExpedition.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleScenes.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "engine/Engine.h"

namespace siege::arena {
namespace {

class ArenaReportsTest : public testing::ArenaTest {
 protected:
  // The hooks are static and would stay installed for the next test; the final call drops the
  // reward draw that was kept.
  ~ArenaReportsTest() override {
    battle::BattleReporter::arenaNumbers = nullptr;
    battle::ExpeditionSceneMgr::preparePVPSection = nullptr;
    battle::ResultScreenWiring::arenaRewards = nullptr;
    battle::UIGameOverExpedition::recordArenaOutcome = nullptr;
    battle::UIGameOverExpedition::beforeArenaCredit = nullptr;
    ArenaReports::OnBattleStart();
  }
};

TEST_F(ArenaReportsTest, StartAndEndCarryTheMatchesTheRewardsAndThePlacing) {
  InstallIntoBattleScene();
  ASSERT_TRUE(battle::BattleReporter::arenaNumbers);
  store_.SetInt(ArenaMatchingInfoManager::ARENA_TIMES, 4);
  EXPECT_EQ(battle::BattleReporter::arenaNumbers(false).total_pvp_num, 4);

  SetScore(3590);  // below the seed's top entry (3600) only
  // Type 4 is dan score and adds up to 30 - 5 = 25, type 5 is pass card points and gives 10 + 2 =
  // 12, and the entry of type 1 counts in neither sum.
  const std::vector<economy::ArenaRewardItem> rewards =
      economy::ArenaRewardItem::ParseList("4,30|5,10|1,200|5,2|4,-5");
  const battle::BattleReporter::ArenaNumbers end = ArenaReports::EndNumbers(rewards);
  EXPECT_EQ(end.total_pvp_num, 4);
  EXPECT_EQ(end.duker_num, 12);
  EXPECT_EQ(end.score, 25);
  // One entry stands above 3590, and the report counts places from 1.
  EXPECT_EQ(end.pvp_rank, 2);
}

TEST_F(ArenaReportsTest, OneRewardDrawPerBattle) {
  InstallIntoResultScreen();
  ASSERT_TRUE(battle::ResultScreenWiring::arenaRewards);
  SetScore(600);
  // 白银 rows: two lists per placing, drawn at random; a battle keeps its draw.
  const auto first = ArenaReports::GetBattleRewards(nullptr, battle::ArenaRanking::第一, false);
  ASSERT_FALSE(first.empty());
  for (int i = 0; i < 20; ++i) {
    // Asks with another placing and flag than the first call; the kept draw must win over both.
    const auto again = battle::ResultScreenWiring::arenaRewards(nullptr, battle::ArenaRanking::第三, true);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(again[k].bonus, first[k].bonus);
  }
  bool changed = false;
  // OnBattleStart drops the kept draw. A new one may happen to equal the old, hence up to 20
  // tries.
  for (int i = 0; i < 20 && !changed; ++i) {
    ArenaReports::OnBattleStart();
    const auto next = ArenaReports::GetBattleRewards(nullptr, battle::ArenaRanking::第三, true);
    changed = next.size() != first.size() || next[0].bonus != first[0].bonus;
  }
  EXPECT_TRUE(changed);
}

// A matched arena battle played to its result through the seams the game
// installs: the screen, the end report and the credited balances name one list.
class ArenaResultTest : public ArenaReportsTest {
 protected:
  ArenaResultTest() {
    battle::BattleScenes::Register(world);
    // A bare home scene, so that a test can leave the battle without the real one.
    world.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    InstallIntoBattleScene();
    InstallIntoResultScreen();
    battle::ResultScreenWiring::Install();
  }
  ~ArenaResultTest() override {
    // Only what this class adds is undone here; the base destructor runs afterwards and clears the
    // other hooks.
    battle::ExpeditionSceneMgr::openResult = nullptr;
    battle::BattleEntry::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
    economy::BonusManager::ResetForTests();
    PassCardManager::ResetForTests();
  }

  // Enters a fresh match and plays it to the screen with the given placing.
  battle::UIGameOverExpedition* Play(battle::ArenaRanking ranking) {
    // Drawn and entered anew for each battle; entering fixes the match that the scene start will
    // use.
    ArenaMatchingInfoManager::SetPVPEnemyDatas(1);
    EXPECT_TRUE(ArenaMatchingInfoManager::EnterMatch());
    battle::BattleEntry::SetLevelID(1, battle::SectionType::PVP);
    EXPECT_TRUE(world.Scenes().LoadScene(battle::ExpeditionManager::ArenaSceneName));
    // Lets the loaded scene come up before its manager is looked for. Without a manager or its
    // buildings the method returns null, which the callers assert against.
    world.RunFrames(2, kStep);
    battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance;
    if (!scene || !scene->buildMgr) return nullptr;
    // The placing is set by hand, so no fight has to be simulated; only first place is passed on
    // as a win.
    scene->buildMgr->ranking = ranking;
    scene->OnCompleteGame(ranking == battle::ArenaRanking::第一);
    // 70 frames of a sixtieth make about 1.17 seconds of game time, in which the result screen
    // opens and the rewards are credited.
    world.RunFrames(70, kStep);
    return world.FindObjectOfType<battle::UIGameOverExpedition>(true);
  }
  static int Sum(const std::vector<economy::ArenaRewardItem>& items, economy::BonusType type) {
    int n = 0;
    // The null check comes first, so an item without a bonus adds nothing and its type is not
    // asked for.
    for (const auto& item : items) n += item.bonus && item.rewardType() == type ? item.count() : 0;
    return n;
  }
  int Balance(economy::Currency c) { return economy::PlayerAssetsManager::Instance().GetFinancial(c); }

  static constexpr double kStep = 1.0 / 60.0;
  engine::Engine world;
};

TEST_F(ArenaResultTest, TheEndReportNamesTheDanScoreTheResultPays) {
  struct Case {
    battle::ArenaRanking ranking;
    int score;
  };
  // A win from 600, a loss from 600, and a loss with only 3 points left to lose.
  for (const Case& c : {Case{battle::ArenaRanking::第一, 600}, Case{battle::ArenaRanking::第二, 600},
                        Case{battle::ArenaRanking::第二, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.ranking) * 10000 + c.score);
    SetScore(c.score);
    battle::UIGameOverExpedition* screen = Play(c.ranking);
    ASSERT_NE(screen, nullptr);
    // Measured on the balance, so it is what was really paid. A loss from 3 points can take at
    // most 3, and both the screen's list and the report must name that smaller amount, not the
    // table's.
    const int gained = Balance(economy::Currency::DanScore) - c.score;
    EXPECT_EQ(Sum(screen->expeditionRewardItem, economy::BonusType::DanScore), gained);
    if (c.ranking == battle::ArenaRanking::第一)
      EXPECT_GT(gained, 0);
    else
      EXPECT_LT(gained, 0);
    EXPECT_GE(Balance(economy::Currency::DanScore), 0);
    const battle::BattleReporter::ArenaNumbers end = battle::BattleReporter::arenaNumbers(true);
    EXPECT_EQ(end.score, gained) << "the report's list is the screen's";
    EXPECT_EQ(end.duker_num, Sum(screen->expeditionRewardItem, economy::BonusType::PassCardScore));
    // Leaves the battle, so the next case loads its scene afresh.
    world.Scenes().LoadScene("merge");
    world.RunFrames(2, kStep);
  }
}

TEST_F(ArenaResultTest, PointsPaidAfterTheSeasonEndedCountInTheNextSeason) {
  SetScore(600);
  store_.SetInt(economy::PlayerAssetsManager::PrefPassCard, 45);
  // The record holds the season's end, so a time 10 seconds back means the season is over before
  // the battle begins.
  store_.SetString(PassCardManager::PassCardUpdateRecord, std::to_string(Now() - 10));  // ended 10 s ago
  battle::UIGameOverExpedition* screen = Play(battle::ArenaRanking::第一);
  ASSERT_NE(screen, nullptr);
  const int paid = Sum(screen->expeditionRewardItem, economy::BonusType::PassCardScore);
  ASSERT_GT(paid, 0);
  EXPECT_EQ(PassCardManager::PassCardSeasonRecord(), 2);
  // The season has to turn before the credit. In the other order the new points would be wiped
  // together with the old 45.
  EXPECT_EQ(Balance(economy::Currency::PassCardScore), paid)
      << "the old season's 45 went, the battle's stayed";
  // The turn must also have stored a new end time; otherwise this check would start yet another
  // season and clear the points just paid.
  EXPECT_FALSE(PassCardManager::CheckUpdateRecord()) << "the next check finds the new season running";
  EXPECT_EQ(Balance(economy::Currency::PassCardScore), paid);
}

}  // namespace
}  // namespace siege::arena
