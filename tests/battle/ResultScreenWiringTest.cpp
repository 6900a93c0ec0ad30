/*
 * Runs the battle scene in fixed frame steps and checks what follows the end of a battle: the
 * result screen appears after a delay, the reward reaches the wallet once, and collecting it leads
 * to the merge scene. Each test enters a level, ends the battle by hand, steps the engine past the
 * delay and compares balances with the rewards. The managers and the screen's hooks are static, so
 * the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/view/BattleScenes.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/data/records/RankDanData.h"
#include "battle/result/ResultScreenWiring.h"
#include "battle/result/UIGameOverExpedition.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;
using core::ValueControl;
using economy::Currency;
using economy::PlayerAssetsManager;

// 30 steps make 0.5 s and 70 make about 1.17 s, so the tests can look on both sides of the
// one-second delay.
constexpr double kStep = 1.0 / 60.0;

// The real battle scene over the shipped tables and maps with the result
// screen installed in its seam.
class ResultWiringTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  // The services are a base class, so they exist before the engine member is built and outlive it.
  ResultWiringTest() : InMemoryServices(7ULL, fs::path(SIEGE_SOURCE_DIR) / "assets") {
    Reset();
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
    BattleScenes::Register(engine);
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    ResultScreenWiring::Install();
    // The hook is static but captures this fixture, so the destructor has to clear it before
    // streak goes away.
    UIGameOverExpedition::recordArenaOutcome = [this](bool win) { streak.push_back(win); };
  }
  ~ResultWiringTest() override {
    ExpeditionSceneMgr::openResult = nullptr;
    UIGameOverExpedition::recordArenaOutcome = nullptr;
    Reset();
  }
  static void Reset() {
    BattleEntry::ResetForTests();
    BattleFeedback::ResetForTests();
    ExpeditionManager::ResetForTests();
    ValueControl::ResetForTests();
    PlayerAssetsManager::ResetForTests();
    economy::BonusManager::ResetForTests();
  }

  // The level is set before the load so that the scene starts with it. The result can be null, and
  // callers assert on it because a fatal assertion cannot be used in a function that returns a
  // value.
  ExpeditionSceneMgr* Enter(int level, SectionType type) {
    BattleEntry::SetLevelID(level, type);
    EXPECT_TRUE(engine.Scenes().LoadScene(type == SectionType::PVP ? ExpeditionManager::ArenaSceneName
                                                                   : ExpeditionManager::SectionSceneName));
    engine.RunFrames(2, kStep);
    return ExpeditionSceneMgr::Instance;
  }
  UIGameOverExpedition* Screen() { return engine.FindObjectOfType<UIGameOverExpedition>(true); }
  int Balance(Currency c) { return PlayerAssetsManager::Instance().GetFinancial(c); }

  std::vector<bool> streak;

 protected:
  engine::Engine engine;
};

TEST_F(ResultWiringTest, MainWinOpensTheScreenASecondAfterTheEnd) {
  // Progress stands at the level being played, so the win is expected to move it from 3 to 4.
  ValueControl::GMGameLevel(3);
  ExpeditionSceneMgr* scene = Enter(3, SectionType::Main);
  ASSERT_NE(scene, nullptr);
  scene->OnCompleteGame(true);
  engine.RunFrames(30, kStep);
  EXPECT_EQ(Screen(), nullptr);
  engine.RunFrames(40, kStep);
  UIGameOverExpedition* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->胜利面板->ActiveInHierarchy());
  EXPECT_EQ(ValueControl::GameLevel(), 4);
  EXPECT_FALSE(scene->shownResult.has_value());  // no stand-in banner
  int gold = 0;
  for (const auto& item : scene->OnGetCurrentSectionData()->winreward) gold += item.ToBonus().GetGold();
  // With a reward of zero the balance check below would pass even if nothing were granted.
  ASSERT_GT(gold, 0);
  screen->领取();
  ASSERT_TRUE(engine.RunUntil([&] { return engine.Scenes().ActiveSceneName() == "merge"; }, 60, kStep));
  EXPECT_EQ(Balance(Currency::Gold), gold);
}

TEST_F(ResultWiringTest, ArenaRewardsOfTheDanAndPlacingAreGrantedOnce) {
  ExpeditionSceneMgr* scene = Enter(1, SectionType::PVP);
  ASSERT_NE(scene, nullptr);
  // Placing and time-over are set before the end is raised, because they select the reward rows.
  scene->buildMgr->ranking = ArenaRanking::第二;
  scene->buildMgr->isTimeOver = true;
  scene->OnCompleteGame(false);
  engine.RunFrames(70, kStep);
  UIGameOverExpedition* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // The table holds several rows for a dan and placing and one is drawn: the
  // screen took one of the time-over rows of second place.
  const RankDanData* dan = ExpeditionConfig::GetDanData(0);
  ASSERT_NE(dan, nullptr);
  // Only the item counts are compared, as another lookup may draw a different row.
  EXPECT_EQ(screen->expeditionRewardItem.size(),
            ExpeditionConfig::GetArenaRewardItem(dan->rankName, ArenaRanking::第二, true).size());
  int gold = 0, passCard = 0;
  for (const auto& item : screen->expeditionRewardItem) {
    gold += item.ToBonus().GetGold();
    passCard += item.ToBonus().GetPassCardScore();
  }
  ASSERT_GT(gold, 0);
  // Arena rewards are in the wallet while the screen is still open, so collecting them later must
  // not change the balance.
  EXPECT_EQ(Balance(Currency::Gold), gold);
  EXPECT_EQ(Balance(Currency::PassCardScore), passCard);
  EXPECT_EQ(streak, std::vector<bool>{false});

  // The end raised again, or the seam called again, reaches the same screen.
  scene->OnCompleteGame(true);
  ExpeditionSceneMgr::openResult(*scene, true);
  // This is long enough for a second delayed opening to show up, had one been scheduled.
  engine.RunFrames(70, kStep);
  EXPECT_EQ(Balance(Currency::Gold), gold);
  EXPECT_EQ(Balance(Currency::PassCardScore), passCard);
  EXPECT_EQ(streak.size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<UIGameOverExpedition>(true).size(), 1u);

  Screen()->领取();
  ASSERT_TRUE(engine.RunUntil([&] { return engine.Scenes().ActiveSceneName() == "merge"; }, 60, kStep));
  EXPECT_EQ(Balance(Currency::Gold), gold);
}

}  // namespace
}  // namespace siege::battle
