/*
 * Tests the screen shown after a battle: the rewards it grants, the multiplier dial and its ad,
 * the boss chest, and reviving. The fixture enters a level with known rewards and replaces the
 * screen's grant and scene-loading hooks with recorders, so the tests compare lists instead of
 * changing an account or a scene. Most tests call GameOver first, which grants the level's
 * rewards; the dial then sets a multiplier and a watched ad grants the rest. Several of the values
 * are static and outlive a test, so the set-up resets them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ValueControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "legacy/combat/CombatValue.h"
#include "legacy/result/ResultScreens.h"
#include "tests/progression/FakeRewardCards.h"

namespace siege::legacy {
namespace {

using economy::ArenaRewardItem;
using economy::BonusType;
using economy::MoneyMethods;

// One recorded grant. The default comparison covers all fields, so a wrong reason or multiplier
// fails a test just as a wrong amount does.
struct Granted {
  BonusType type;
  int amount;
  MoneyMethods reason;
  int multiply;
  friend bool operator==(const Granted&, const Granted&) = default;
};

class ResultScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    CombatValue::Reset();
    core::ValueControl::ResetCaches();
    UIDialRotate::ResetCounters();
    UIGameOverCombat::ModeLevel = 1;
    GameValue level;
    level.Gamelevel = 13;
    // Entries are separated by a bar, each holding a type and an amount: a win gives 2 gold and 1
    // diamond, a loss 25 gold.
    level.RewardWin = ArenaRewardItem::Create("1,2|2,1");
    level.RewardLose = ArenaRewardItem::Create("1,25");
    CombatValue::EnterLevel(level);
    engine::GameObject* o = engine.CreateObject("UIGameOverCombat");
    screen = o->AddComponent<UIGameOverCombat>();
    screen->m_DialRotate = o->AddComponent<UIDialRotate>();
    screen->m_UIBossBox = o->AddComponent<UIBossBox>();
    screen->grant = [this](const economy::BonusResult& b, MoneyMethods m, int x) {
      // GetGold is asked only of a gold bonus; other types are recorded with an amount of 0, which
      // is why the expected diamond entry has 0.
      grants.push_back({b.GetBonusType(), b.GetBonusType() == BonusType::Gold ? b.GetGold() : 0, m, x});
    };
    screen->loadScene = [this](const std::string& s) { scenes.push_back(s); };
  }
  void TearDown() override { CombatValue::Reset(); }
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5), 1.0 / 60.0); }

  // Declared before the engine, so the services exist before it is built and are still there while
  // it is destroyed.
  engine::InMemoryServices services{1};
  engine::Engine engine;
  UIGameOverCombat* screen = nullptr;
  std::vector<Granted> grants;
  std::vector<std::string> scenes;
};

// The first result latches. Neither a repeated win nor a later loss may grant again or add the
// loss reward.
TEST_F(ResultScreens, TheLevelsRewardsAreGrantedOnceWhateverCallsGameOverAgain) {
  screen->GameOver(true);
  screen->GameOver(true);
  screen->GameOver(false);
  const std::vector<Granted> once{{BonusType::Gold, 2, MoneyMethods::结算, 1},
                                  {BonusType::Diamond, 0, MoneyMethods::结算, 1}};
  EXPECT_EQ(grants, once);
  ASSERT_EQ(screen->cells.size(), 2u);
  EXPECT_EQ(screen->TextLevel, "关卡-13");
  EXPECT_EQ(screen->levelIcons, 3);
}

// The check comes before any grant and before the screen marks itself as over. If either came
// first, the call after the repair would lose the rewards or pay them twice. The inner catch
// compares the message and rethrows, so that the outer check still sees the type.
TEST_F(ResultScreens, ACellTemplateWithoutItsRewardViewIsRefusedBeforeAnythingIsGranted) {
  screen->RewardItemPrefabHasComponent = false;
  EXPECT_THROW(
      {
        try {
          screen->GameOver(true);
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), UIGameOver::NoRewardComponent);
          throw;
        }
      },
      std::logic_error);
  EXPECT_TRUE(grants.empty());
  EXPECT_FALSE(screen->gameOver);
  screen->RewardItemPrefabHasComponent = true;
  screen->GameOver(true);
  EXPECT_EQ(grants.size(), 2u) << "a mended screen still grants";
}

// The level's 2 gold was already granted by GameOver, so a threefold result adds it only 3 - 1 = 2
// more times. In total that is 2 + 2 * 2 = 6, the amount the counter has to reach. The second
// AdFinish must add nothing.
TEST_F(ResultScreens, AdFinishGrantsTheMultipliedGoldOnceAndTheCountUpReachesItsTarget) {
  screen->GameOver(true);
  screen->DialCallback(3);
  EXPECT_EQ(screen->ButtonADScale, "3倍领取");
  EXPECT_EQ(screen->RwardScaleNum, "4");
  EXPECT_EQ(screen->ButtonADNextScale, "x4");
  grants.clear();
  screen->AdFinish();
  screen->AdFinish();
  EXPECT_EQ(grants, (std::vector<Granted>{{BonusType::Gold, 2, MoneyMethods::结算, 2}}));
  // A target of 6 is under one a frame at 60 frames a second: it must still get there.
  Seconds(1);
  EXPECT_FALSE(screen->CountingUp());
  EXPECT_EQ(screen->cells[static_cast<std::size_t>(screen->goldCell)].amount, 6);
}

// While an ad is pending the button is away and a second press asks for nothing. A failure brings
// it back for another try; a success grants the extra share, 2 - 1 = 1 time the gold, and leaves
// it away for good.
TEST_F(ResultScreens, TheMultiplierButtonBuysItsCardAndOnlyAWatchedAdGrants) {
  progression::testing::FakeRewardCards cards;
  // Installed after cards is declared, so it is removed before cards is destroyed.
  progression::ScopedRewardCardService scoped(cards);
  screen->GameOver(true);
  screen->DialCallback(2);
  grants.clear();
  // A closed or failed ad grants nothing and gives the button back.
  screen->BuyMultiplier();
  screen->BuyMultiplier();
  ASSERT_EQ(cards.titles, (std::vector<std::string>{UIGameOverCombat::MultiplierCard})) << "one ad at a time";
  EXPECT_FALSE(screen->ButtonAD);
  cards.Settle(progression::BuyResult::Fail);
  EXPECT_TRUE(grants.empty());
  EXPECT_TRUE(screen->ButtonAD);
  EXPECT_FALSE(screen->AdGranted());
  // A watched one grants the extra gold once, and the button stays away.
  screen->BuyMultiplier();
  ASSERT_EQ(cards.titles.size(), 2u);
  cards.Settle(progression::BuyResult::Success);
  EXPECT_EQ(grants, (std::vector<Granted>{{BonusType::Gold, 2, MoneyMethods::结算, 1}}));
  EXPECT_FALSE(screen->ButtonAD);
  screen->BuyMultiplier();
  EXPECT_EQ(cards.titles.size(), 2u);
}

TEST_F(ResultScreens, ADecisionAfterTheScreenIsGoneGrantsNothing) {
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  screen->GameOver(true);
  screen->DialCallback(3);
  grants.clear();
  screen->BuyMultiplier();
  // The ad is still pending when its screen is destroyed. The result that arrives later must
  // notice this and neither grant nor use the dead screen.
  engine.Destroy(screen->GetGameObject());
  Seconds(0.1);
  cards.Settle(progression::BuyResult::Success);
  EXPECT_TRUE(grants.empty());
}

// No dial result was set, so there is no extra share to grant. The count-up has nothing left to do
// and shows the loss reward of 25 immediately.
TEST_F(ResultScreens, WithoutTheDialAdFinishGrantsNothingMoreAndTheCountEndsAtOnce) {
  screen->GameOver(false);
  grants.clear();
  screen->AdFinish();
  EXPECT_TRUE(grants.empty());
  EXPECT_FALSE(screen->CountingUp());
  EXPECT_EQ(screen->cells[0].amount, 25);
}

TEST_F(ResultScreens, AWinSpinsTheDialButABossLevelOpensTheChestInstead) {
  screen->GameOver(true);
  Seconds(1.6);
  EXPECT_TRUE(screen->m_DialRotate->rotat);
  Seconds(3);
  EXPECT_FALSE(screen->m_DialRotate->rotat);
  EXPECT_EQ(screen->_totalMultiple, screen->m_DialRotate->award);
  Seconds(4);
  EXPECT_TRUE(screen->nextButtonShown) << "the dial leads on to the continue button";

  // Switches the level to a boss battle for the second screen only; the first one has already
  // finished. From here the chest takes the place of the dial, and its OK leads on to the continue
  // button.
  CombatValue::CurrentGameValue.GameModel = 1;
  engine::GameObject* o = engine.CreateObject("boss");
  auto* boss = o->AddComponent<UIGameOverCombat>();
  boss->m_DialRotate = o->AddComponent<UIDialRotate>();
  boss->m_UIBossBox = o->AddComponent<UIBossBox>();
  boss->grant = screen->grant;
  boss->GameOver(true);
  Seconds(3);
  EXPECT_TRUE(boss->m_UIBossBox->okShown);
  EXPECT_FALSE(boss->m_DialRotate->shown);
  boss->m_UIBossBox->OK();
  Seconds(2.5);
  EXPECT_FALSE(boss->m_UIBossBox->shown);
  EXPECT_TRUE(boss->nextButtonShown);
}

// The win leaves the main level alone and loads no scene within its five seconds. The loss at
// ModeLevel 0 is a special case: it loads "Loading" and moves ModeLevel to 1, again without
// changing the campaign's level.
TEST_F(ResultScreens, TheDormantResultNeverTouchesTheCampaignsMainLevel) {
  core::ValueControl::GMGameLevel(7);
  const int before = core::ValueControl::GameLevel();
  screen->GameOver(true);
  Seconds(5);
  UIGameOverCombat::ModeLevel = 0;
  engine::GameObject* o = engine.CreateObject("first loss");
  auto* first = o->AddComponent<UIGameOverCombat>();
  first->grant = screen->grant;
  first->loadScene = screen->loadScene;
  first->GameOver(false);
  Seconds(5);
  EXPECT_TRUE(first->ZeroLevelFailed);
  EXPECT_EQ(scenes, std::vector<std::string>{"Loading"});
  EXPECT_EQ(core::ValueControl::GameLevel(), before);
  EXPECT_EQ(UIGameOverCombat::ModeLevel, 1);
}

TEST_F(ResultScreens, TheDialsStreakRulesForceX2ThenX3) {
  // Without a random source every natural draw is x1.
  engine::Services::Current().random = nullptr;
  std::vector<int> awards;
  for (int spin = 0; spin < 12; ++spin) {
    // The award is decided when the spin starts, so it can be read without running any frames.
    screen->m_DialRotate->StartLottery({});
    awards.push_back(screen->m_DialRotate->award);
  }
  // Spins seven to nine are forced to x2 after six times x1, and the eleventh is forced to x3.
  // That one clears the static counters, so the twelfth is a natural x1 again and is counted as
  // the first.
  EXPECT_EQ(awards, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 3, 1}));
  EXPECT_EQ(UIDialRotate::titalValue, 1) << "the eleventh spin starts the counters again";
}

// Reviving goes through the result screen's own scene hook. The relive flag is off afterwards, and
// the player's strength scale stands at 1.2 for the replayed battle; it is static, so the
// tear-down has to clear it for the next test.
TEST_F(ResultScreens, ReliveReplaysTheModesSceneAtRaisedStrengthOnce) {
  auto* relive = screen->GetGameObject()->AddComponent<UIGameOverCombatRelive>();
  relive->m_UIGameOver = screen;
  relive->ADFinish();
  EXPECT_FALSE(CombatValue::Relive);
  EXPECT_FLOAT_EQ(CombatValue::Player_MilitaryStrength_Scale, 1.2f);
  EXPECT_EQ(scenes, std::vector<std::string>{"CombatMain"});
}

}  // namespace
}  // namespace siege::legacy
