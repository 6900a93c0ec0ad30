/*
 * Drives the result screens of normal, arena and continuous battles and checks what they show,
 * credit, report and open next. The fixture builds a fake scene from a level record, opens the
 * screen on it, and reads balances from the assets manager and reports from a recording sink. A
 * claim goes from a button action, sometimes through a fake reward card that the test settles, to
 * the balance, the store and the home scene. Cases that share one test share the static state too,
 * so loops clear the store, the cached values and the active scene between rounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/result/GameOverLayout.h"
#include "battle/result/ResultRewardList.h"
#include "battle/result/ResultRewardPopup.h"
#include "battle/result/ResultUi.h"
#include "battle/result/UIGameOverExpdContinuous.h"
#include "battle/result/UIGameOverExpedition.h"
#include "campaign/ExpeditionStaminaMgr.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/TweenManager.h"
#include "engine/ui/ViewManager.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"
#include "progression/IRewardCardService.h"
#include "tests/progression/FakeRewardCards.h"
#include "tests/battle/BattleClockFixture.h"

namespace siege::battle {
namespace {

using core::ValueControl;
using economy::Currency;
using economy::PlayerAssetsManager;
using progression::BuyResult;
using testing::FakeScene;
using testing::LevelCells;
using testing::MakeSection;

// One frame at 60 per second; 130 of them are about 2.17 s.
constexpr double kStep = 1.0 / 60.0;

using ResultTestCardService = progression::testing::FakeRewardCards;

// The result screen over a level record built in code, with a recording
// analytics sink, fresh currencies and the home and battle scenes as stubs.
class GameOverScreenTest : public testing::BattleClockTest {
 protected:
  // The base fixture has already installed its services, and scope_ puts a copy with this seeded
  // random on top of them.
  GameOverScreenTest() : random_(4242), scope_(WithRandom(random_)) {
    // Balances and bonuses live in static managers, so they are cleared here and again in the
    // destructor.
    ResetEconomy();
    hub::QXHub::ResetForTests();
    sink = std::make_shared<hub::RecordingAnalytics>();
    hub::QXHub::Init({sink});
    // Both scenes are stubs that create a single object, enough for the active scene's name to
    // show where the screen has led.
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    engine.Scenes().Register(ExpeditionManager::SectionSceneName,
                             [](engine::Engine& e) { e.CreateObject("Battle"); });
  }
  ~GameOverScreenTest() override {
    // The default tween manager is shared by all tests; tweens left in it would run on in the next
    // one.
    engine::TweenManager::Default().KillAll();
    // A test may have stored a callback here that refers to its own locals, which are gone by now.
    UIGameOverExpedition::recordArenaOutcome = nullptr;
    hub::QXHub::ResetForTests();
    ResetEconomy();
  }

  static void ResetEconomy() {
    PlayerAssetsManager::ResetForTests();
    economy::BonusManager::ResetForTests();
  }
  static engine::Services WithRandom(engine::Random& r) {
    // Copies the current services and replaces the random alone, so the store and the clock of the
    // base fixture stay in use.
    engine::Services s = engine::Services::Current();
    s.random = &r;
    return s;
  }

  // A record of level `id` with the fixture's cells and the given rewards.
  FakeScene& Scene(SectionType type, int id, const std::string& win = "1,100",
                   const std::string& loss = "1,20", SectionKind kind = SectionKind::Normal) {
    // Rewards are written as "type,amount" pairs joined by "|": "1,100|2,5" is 100 gold and 5
    // diamonds.
    core::RowMap cells = LevelCells();
    cells["ID"] = std::to_string(id);
    cells["winreward"] = win;
    cells["losereward"] = loss;
    cells["prefab_type"] = std::to_string(static_cast<int>(kind));
    // Replaces the scene of the previous call, so a reference returned earlier is no longer valid
    // after this.
    scene_ = std::make_unique<FakeScene>(MakeSection(cells, type));
    return *scene_;
  }
  UIGameOverExpedition* Open(FakeScene& scene, bool win) {
    UIGameOverExpedition* screen = GameOverLayout::Build();
    // The scene has to be set first, because GameOver takes the level, its type and its rewards
    // from it.
    screen->SetScene(&scene);
    screen->GameOver(win);
    return screen;
  }
  // True when the object and all its parents are active. A null pointer counts as not shown, so an
  // expectation of false also holds for a part that was not built.
  static bool Shown(const engine::Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }
  static bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
  static float PlainAlpha(UIGameOverExpedition* s) {
    // 普通领取() and 双倍领取() return the buttons, while 领取() and 多倍领取() carry out the claims.
    return s->普通领取()->GetGameObject()->GetComponent<engine::Image>()->Alpha();
  }
  int Gold() { return PlayerAssetsManager::Instance().GetFinancial(Currency::Gold); }
  int Diamond() { return PlayerAssetsManager::Instance().GetFinancial(Currency::Diamond); }
  // The currency reports: "method/item/amount".
  std::vector<std::string> CurrencyReports() {
    std::vector<std::string> out;
    for (const auto& e : sink->events) {
      if (e.eventId != "get_items" && e.eventId != "cost_items") continue;
      std::string method, type, num;
      // Each entry is "key:value", and the substr offsets are the lengths of the prefixes.
      // "method:普通领取", "item_type:金币" and "item_num:100" become "普通领取/金币/100", in whatever order
      // they come.
      for (const std::string& item : e.info.value_or(std::vector<std::string>{})) {
        if (item.rfind("method:", 0) == 0) method = item.substr(7);
        if (item.rfind("item_type:", 0) == 0) type = item.substr(10);
        if (item.rfind("item_num:", 0) == 0) num = item.substr(9);
      }
      out.push_back(method + "/" + type + "/" + num);
    }
    return out;
  }
  // Popups animate with the tweens the front end steps; here the test steps them.
  bool RunUntilScene(const std::string& name) {
    // The condition also steps the tweens, once per check, so a popup can finish hiding while the
    // test waits. It gives up after 120 frames, or 2 s.
    return engine.RunUntil(
        [&] {
          engine::TweenManager::Default().Update(static_cast<float>(kStep), static_cast<float>(kStep));
          return engine.Scenes().ActiveSceneName() == name;
        },
        120, kStep);
  }

  std::shared_ptr<hub::RecordingAnalytics> sink;

 private:
  // Declared before scope_, which holds a pointer to it: it is built earlier and destroyed later.
  engine::Random random_;
  engine::ScopedServices scope_;
  // Owns the scene that the open screen refers to.
  std::unique_ptr<FakeScene> scene_;
};

TEST_F(GameOverScreenTest, MainWinAdvancesOnlyFromTheCurrentLevelAndListsTheRewards) {
  struct Case {
    const char* name;
    int gameLevel, levelid;
    int levelAfter;
  };
  // Winning level 4 while at level 4 moves on to 5; winning level 2 again while at level 9 leaves
  // 9.
  for (const Case& c : {Case{"current level", 4, 4, 5}, Case{"replay of a passed level", 9, 2, 9}}) {
    SCOPED_TRACE(c.name);
    SetGameLevel(c.gameLevel);
    // Cleared after SetGameLevel, so what is recorded below comes from the screen alone.
    sink->userProperties.clear();
    sink->commonProperties.clear();
    UIGameOverExpedition* screen = Open(Scene(SectionType::Main, c.levelid, "1,100|2,5"), true);
    EXPECT_EQ(ValueControl::GameLevel(), c.levelAfter);
    // The player's level goes to the profile and to every later event.
    const std::string level = std::to_string(c.levelAfter);
    // The level is reported exactly once, even when it has not changed.
    EXPECT_EQ(sink->userProperties, (std::vector<hub::RecordingAnalytics::Property>{{"level", level}}));
    EXPECT_EQ(sink->commonProperties, (std::vector<hub::RecordingAnalytics::Property>{{"level", level}}));
    EXPECT_TRUE(Shown(screen->gameOverPanel));
    EXPECT_TRUE(Shown(screen->胜利面板));
    EXPECT_FALSE(Shown(screen->失败面板));
    const auto& entries = screen->胜利奖励容器->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sprite, "icon_gold");
    EXPECT_EQ(entries[0].count, "x100");
    EXPECT_EQ(entries[1].sprite, "icon_diamond");
    EXPECT_EQ(entries[1].count, "x5");
    // Nothing is credited before a claim.
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(CurrencyReports().empty());
    // Removes the screen and lets one frame pass, so that the next case starts without it.
    engine.Destroy(screen->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(GameOverScreenTest, ButtonsFollowTheLevelAndTheFreeFirstClaim) {
  struct Case {
    const char* name;
    int level;
    bool win;
    bool firstUsed;
    SectionKind kind;
    // What is expected in order: the multiple claim button, the plain button at once and after 2
    // s, the ad icon on the multiple claim, and the get-stronger button.
    bool multiple, plainAtOnce, plainAfter2s, adMarker, getStronger;
    const char* label;
  };
  const std::vector<Case> cases{
      {"win of level 3: plain only", 3, true, false, SectionKind::Normal, false, true, true, false, false,
       ""},
      {"win of level 4, first time: free double only", 4, true, false, SectionKind::Normal, true, false,
       false, false, false, "双倍领取"},
      {"win of level 4, later: ad double, plain after 2 s", 4, true, true, SectionKind::Normal, true, false,
       true, true, false, "双倍领取"},
      {"win of a reward level: triple", 7, true, true, SectionKind::Reward, true, false, true, true, false,
       "3倍领取"},
      {"early loss: plain claim", 2, false, true, SectionKind::Normal, false, true, true, false, false, ""},
      {"later loss: get stronger", 8, false, true, SectionKind::Normal, false, false, false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store alone is not enough: ValueControl keeps values in memory and would still answer
    // with those of the last case.
    store.DeleteAll();
    ValueControl::ResetCaches();
    // Otherwise the losses would open the separate view for a first defeat instead of the normal
    // panel.
    ValueControl::Set是否首次失败(false);
    SetGameLevel(c.level);
    // Passing true marks the free multiple claim as used up; the getter of the same name then
    // returns false.
    if (c.firstUsed) UIGameOverExpedition::Set是第一次多倍奖励(true);
    UIGameOverExpedition* screen = Open(Scene(SectionType::Main, c.level, "1,100", "1,20", c.kind), c.win);
    EXPECT_EQ(Shown(screen->双倍领取()), c.multiple);
    EXPECT_EQ(Shown(screen->普通领取()), c.plainAtOnce);
    EXPECT_EQ(Shown(screen->我要变强按钮), c.getStronger);
    if (c.multiple) {
      EXPECT_EQ(Shown(screen->多倍领取的广告图标), c.adMarker);
      EXPECT_EQ(ResultUi::ButtonLabel(screen->双倍领取())->text, c.label);
      // Reward levels multiply by 3, normal ones by 2.
      EXPECT_EQ(screen->bonusMultiply(), c.kind == SectionKind::Reward ? 3 : 2);
    }
    engine.RunFrames(130, kStep);  // a little over 2 s of game time
    EXPECT_EQ(Shown(screen->普通领取()), c.plainAfter2s);
    if (c.plainAfter2s) {
      // A plain button that came up late is active but still fully transparent here, as this loop
      // does not step the tweens; one shown at once is opaque.
      EXPECT_FLOAT_EQ(PlainAlpha(screen), c.multiple ? 0.0f : 1.0f);
    }
    if (!c.multiple) {
      // Not offered, so not granted either.
      screen->多倍领取();
      EXPECT_FALSE(screen->Claimed());
      EXPECT_EQ(Gold(), 0);
    }
    engine.Destroy(screen->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(GameOverScreenTest, PlainClaimCreditsTheRewardsOnceAndGoesHome) {
  SetGameLevel(3);
  UIGameOverExpedition* screen = Open(Scene(SectionType::Main, 3, "1,100|2,5"), true);
  // The first claim settles the screen. The second tap and the multiple claim after it must add
  // nothing, or gold would exceed 100.
  screen->领取();
  screen->领取();  // a double tap in the same frame
  screen->多倍领取();
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(Diamond(), 5);
  EXPECT_EQ(CurrencyReports(), (std::vector<std::string>{"普通领取/金币/100", "普通领取/钻石/5"}));
  ASSERT_TRUE(RunUntilScene("merge"));
  // The balances are in the store, not only in the manager.
  PlayerAssetsManager::ResetForTests();
  // The manager has been dropped, so these values can come from the store alone.
  EXPECT_EQ(store.GetInt(PlayerAssetsManager::PrefGold), 100);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(Diamond(), 5);
  // Leaving a main level must not ask for the branch popup at home.
  EXPECT_FALSE(ExpeditionManager::autoChooseBranchLine);
}

TEST_F(GameOverScreenTest, FirstMultipleClaimIsFreeAndMultiplies) {
  // Installed to prove that no ad is requested: its list of titles has to stay empty.
  ResultTestCardService cards;
  progression::ScopedRewardCardService scoped(cards);
  SetGameLevel(6);
  UIGameOverExpedition* screen = Open(Scene(SectionType::Main, 6, "1,100|2,5"), true);
  ASSERT_TRUE(UIGameOverExpedition::是第一次多倍奖励());
  // The second call comes after the free claim is used up, yet it must neither multiply again nor
  // start an ad.
  screen->多倍领取();
  screen->多倍领取();
  EXPECT_TRUE(cards.titles.empty());  // no ad
  EXPECT_EQ(Gold(), 200);
  EXPECT_EQ(Diamond(), 10);
  EXPECT_EQ(CurrencyReports(), (std::vector<std::string>{"多倍领取/金币/200", "多倍领取/钻石/10"}));
  // The stored 1 means used, which is why the getter on the next line reads false.
  EXPECT_EQ(store.GetInt(UIGameOverExpedition::IsFirstManyTimeRewardKey), 1);
  EXPECT_FALSE(UIGameOverExpedition::是第一次多倍奖励());
  EXPECT_FALSE(Shown(screen->gameOverPanel));

  // The popup shows the multiplied rewards; home once it has hidden.
  engine::Popup* popup = engine::ViewManager::Instance().Fetch(ResultRewardPopup::Name);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowing());
  const auto& shown = popup->View<ResultRewardList>()->Entries();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].count, "x200");
  EXPECT_EQ(shown[1].count, "x10");
  // Half a second with the popup open must not lead home. No scene has been loaded in this test,
  // so the active name is still empty.
  engine.RunFrames(30, kStep);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "");
  std::vector<size_t> closed;
  // Closing the popup raises an event with the list of granted rewards, here gold and diamonds, so
  // a size of 2.
  engine::Subscription onClose = engine.Events().AddListener<std::vector<economy::BonusResult>>(
      core::EventName::event_rewardPopupClose,
      [&](const std::vector<economy::BonusResult>& list) { closed.push_back(list.size()); });
  popup->Hide();
  ASSERT_TRUE(RunUntilScene("merge"));
  EXPECT_EQ(closed, std::vector<size_t>{2});
  // Hiding the popup and going home must not credit the rewards a second time.
  EXPECT_EQ(Gold(), 200);
}

TEST_F(GameOverScreenTest, LaterMultipleClaimNeedsTheAd) {
  struct Case {
    const char* name;
    SectionKind kind;
    BuyResult result;
    const char* card;
    int goldAfter;
  };
  // The card title depends on the multiplier, and so does the gold: 100 times 2 is 200, and 100
  // times 3 on a reward level is 300. A failed ad leaves 0.
  for (const Case& c :
       {Case{"failed ad", SectionKind::Normal, BuyResult::Fail, "结束2倍奖励", 0},
        Case{"watched ad", SectionKind::Normal, BuyResult::Success, "结束2倍奖励", 200},
        Case{"watched ad, reward level", SectionKind::Reward, BuyResult::Success, "结束多倍奖励", 300}}) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    ValueControl::ResetCaches();
    // The manager keeps balances in memory, so wiping the store alone would carry the last case's
    // gold over.
    PlayerAssetsManager::ResetForTests();
    sink->events.clear();
    ResultTestCardService cards;
    progression::ScopedRewardCardService scoped(cards);
    // Uses up the free claim, so that the next multiple claim has to go through the card service.
    UIGameOverExpedition::Set是第一次多倍奖励(true);
    SetGameLevel(6);
    UIGameOverExpedition* screen = Open(Scene(SectionType::Main, 6, "1,100", "1,20", c.kind), true);
    screen->多倍领取();
    screen->多倍领取();  // a second tap while the ad runs buys nothing more
    EXPECT_TRUE(screen->Purchasing());
    EXPECT_EQ(Gold(), 0);
    engine.RunFrames(6, kStep);
    EXPECT_EQ(Gold(), 0) << "nothing before the ad's decision";
    // A single title for two taps: the screen refuses a second purchase while one is pending.
    ASSERT_EQ(cards.titles, std::vector<std::string>{c.card});
    // Decides the pending ad; the frame after it lets the result reach the screen.
    cards.Settle(c.result);
    engine.RunFrames(1, kStep);
    EXPECT_FALSE(screen->Purchasing());
    EXPECT_EQ(Gold(), c.goldAfter);
    if (c.result == BuyResult::Fail) {
      // Nothing lost either: the screen stays and the plain claim still works.
      EXPECT_TRUE(CurrencyReports().empty());
      EXPECT_TRUE(Shown(screen->gameOverPanel));
      EXPECT_FALSE(screen->Claimed());
      screen->领取();
      EXPECT_EQ(Gold(), 100);
    }
    // A granted multiple claim leaves its reward popup open, and home comes after it has hidden.
    // After a failed ad the plain claim is already on its way home.
    if (auto* views = engine::ViewManager::InstanceOrNull())
      if (engine::Popup* p = views->TopShowing()) p->Hide();
    ASSERT_TRUE(RunUntilScene("merge"));
    // Leaves the home scene, so the next case cannot find "merge" already active and pass its wait
    // too early.
    engine.Scenes().LoadScene(ExpeditionManager::SectionSceneName);
    engine.RunFrames(1, kStep);
  }
}

// The multiple claim is granted on the ad's decision: a screen closed while
// the ad ran still credits what was watched for, and only that.
TEST_F(GameOverScreenTest, AScreenGoneMidAdStillGetsTheWatchedClaim) {
  struct Case {
    BuyResult result;
    std::vector<std::string> reports;
  };
  // The default reward is 100 gold, so a watched ad gives 200 and one matching report; a failed
  // one gives neither.
  for (const Case& c : {Case{BuyResult::Success, {"多倍领取/金币/200"}}, Case{BuyResult::Fail, {}}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    store.DeleteAll();
    ValueControl::ResetCaches();
    PlayerAssetsManager::ResetForTests();
    sink->events.clear();
    ResultTestCardService cards;
    progression::ScopedRewardCardService scoped(cards);
    UIGameOverExpedition::Set是第一次多倍奖励(true);
    SetGameLevel(6);
    UIGameOverExpedition* screen = Open(Scene(SectionType::Main, 6), true);
    screen->多倍领取();
    // Destroys the screen while its ad is still undecided, so the grant cannot depend on the
    // screen being there.
    engine.Destroy(screen->GetGameObject());
    engine.RunFrames(1, kStep);
    ASSERT_EQ(cards.titles.size(), 1u);
    cards.Settle(c.result);
    engine.RunFrames(1, kStep);
    EXPECT_EQ(Gold(), c.result == BuyResult::Success ? 200 : 0);
    EXPECT_EQ(CurrencyReports(), c.reports);
  }
}

TEST_F(GameOverScreenTest, FailingStandInAdGrantsNothingExtra) {
  // No fake card service is installed in this test, so the claim goes to the default one, which
  // fails by itself within the 3 frames run below.
  UIGameOverExpedition::Set是第一次多倍奖励(true);
  SetGameLevel(6);
  UIGameOverExpedition* screen = Open(Scene(SectionType::Main, 6), true);
  screen->多倍领取();
  engine.RunFrames(3, kStep);
  EXPECT_EQ(Gold(), 0);
  // The screen stays open and no scene is loaded, so the player can still claim.
  EXPECT_TRUE(Shown(screen->gameOverPanel));
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "");
}

TEST_F(GameOverScreenTest, LostMainLevelGivesStaminaBack) {
  struct Case {
    const char* name;
    SectionType type;
    bool win;
    const char* storedBefore;  // nullptr: nothing stored
    std::string after;
  };
  // Stamina is stored as text. A lost main level adds 5 without cutting the result off: 12 becomes
  // 17 and 33 becomes 38. Text that is not a number is left as it is.
  for (const Case& c : {Case{"first read stores the maximum", SectionType::Main, false, nullptr, "35"},
                        Case{"adds 5", SectionType::Main, false, "12", "17"},
                        Case{"above the maximum", SectionType::Main, false, "33", "38"},
                        Case{"branch loss", SectionType::Branch, false, "12", "12"},
                        Case{"main win", SectionType::Main, true, "12", "12"},
                        Case{"corrupt value left alone", SectionType::Main, false, "abc", "abc"}}) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    ValueControl::ResetCaches();
    SetGameLevel(8);
    if (c.storedBefore) store.SetString(campaign::ExpeditionStaminaMgr::StaminaRecord, c.storedBefore);
    UIGameOverExpedition* screen = Open(Scene(c.type, 8), c.win);
    // A case with nothing stored has to be a lost main level, since the other branch builds a
    // string from storedBefore and that must not be null.
    EXPECT_EQ(store.GetString(campaign::ExpeditionStaminaMgr::StaminaRecord, "none"),
              c.type == SectionType::Main && !c.win ? c.after : std::string(c.storedBefore));
    EXPECT_TRUE(Shown(screen->gameOverPanel));
    engine.Destroy(screen->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(GameOverScreenTest, FirstDefeatShowsItsOwnViewOnce) {
  SetGameLevel(8);
  // Nothing has marked the first defeat as seen yet, so this loss opens the special view in place
  // of the normal panel.
  UIGameOverExpedition* first = Open(Scene(SectionType::Main, 8), false);
  EXPECT_TRUE(Shown(first->首次失败面板));
  EXPECT_FALSE(Shown(first->失败面板));
  engine.Destroy(first->GetGameObject());
  engine.RunFrames(1, kStep);
  // The first screen has recorded the defeat, so a new screen goes to the normal panel.
  UIGameOverExpedition* later = Open(Scene(SectionType::Main, 8), false);
  EXPECT_FALSE(Shown(later->首次失败面板));
  EXPECT_TRUE(Shown(later->失败面板));
  // The get-stronger way claims the loss rewards and opens the hero tab.
  later->移动到英雄界面();
  // The default loss reward "1,20" is credited before leaving.
  EXPECT_EQ(Gold(), 20);
  EXPECT_TRUE(ExpeditionManager::autoChooseHero);
  EXPECT_TRUE(RunUntilScene("merge"));
}

TEST_F(GameOverScreenTest, FirstTutorialFightAdvancesWithoutAScreen) {
  SetGameLevel(1);
  FakeScene& scene = Scene(SectionType::Main, ValueControl::FirstGuideLevel);
  // With the guide showing, a win on the first guide level moves the player from level 1 to 2 but
  // leaves the panel closed.
  scene.showGuide = true;
  UIGameOverExpedition* screen = Open(scene, true);
  EXPECT_EQ(ValueControl::GameLevel(), 2);
  EXPECT_FALSE(Shown(screen->gameOverPanel));
}

TEST_F(GameOverScreenTest, SecondCallChangesNothing) {
  SetGameLevel(4);
  UIGameOverExpedition* screen = Open(Scene(SectionType::Main, 4), true);
  // The first result stands: a repeated win does not move the level on, and a late loss does not
  // swap the panels.
  screen->GameOver(true);
  screen->GameOver(false);
  EXPECT_EQ(ValueControl::GameLevel(), 5);
  EXPECT_TRUE(Shown(screen->胜利面板));
  EXPECT_FALSE(Shown(screen->失败面板));
}

TEST_F(GameOverScreenTest, AgainReplaysTheFinishedLevelWithItsType) {
  for (SectionType type : {SectionType::Branch, SectionType::Main}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Far above level 7, so a replay that took the player's own level instead of the finished one
    // would show up.
    SetGameLevel(30);
    BattleEntry::SetLevelID(7, type);
    UIGameOverExpedition* screen = Open(Scene(type, 7), true);
    screen->Again();
    EXPECT_EQ(BattleEntry::GetLevelID(), 7);
    EXPECT_EQ(BattleEntry::GetSectionType(), type);
    ASSERT_TRUE(RunUntilScene(ExpeditionManager::SectionSceneName));
    // Goes back home, so the next round has to load the battle scene anew.
    engine.Scenes().LoadScene("merge");
    engine.RunFrames(1, kStep);
  }
}

TEST_F(GameOverScreenTest, LeavingABranchLevelAsksForTheBranchPopup) {
  struct Case {
    const char* name;
    int gameLevel;
    bool military;
    bool branchLine, militaryTab;
  };
  // The plain claim asks home for the branch popup. The military button opens its tab instead at
  // level 12, but at level 4 the tab is still locked and the branch popup is asked for.
  for (const Case& c : {Case{"plain claim", 12, false, true, false},
                        Case{"military button at level 12", 12, true, false, true},
                        Case{"military button below its unlock", 4, true, true, false}}) {
    SCOPED_TRACE(c.name);
    // Clears the static requests for the home scene that the last case has set.
    ExpeditionManager::ResetForTests();
    SetGameLevel(c.gameLevel);
    // Read afresh for each case, because every branch win moves it up by one and the loop does not
    // put it back.
    const int branchBefore = ValueControl::BranchGameLevel();
    UIGameOverExpedition* screen = Open(Scene(SectionType::Branch, branchBefore), true);
    EXPECT_EQ(ValueControl::BranchGameLevel(), branchBefore + 1);
    if (c.military)
      screen->移动军事界面();
    else
      screen->领取();
    EXPECT_EQ(ExpeditionManager::autoChooseBranchLine, c.branchLine);
    EXPECT_EQ(ExpeditionManager::autoChooseMilitary, c.militaryTab);
    EXPECT_EQ(Gold(), 100);
    ASSERT_TRUE(RunUntilScene("merge"));
    // Both the balance in memory and the stored one must go, or the next case would start with
    // this one's 100 gold.
    PlayerAssetsManager::ResetForTests();
    store.DeleteKey(PlayerAssetsManager::PrefGold);
    engine.Scenes().LoadScene(ExpeditionManager::SectionSceneName);
    engine.RunFrames(1, kStep);
  }
}

TEST_F(GameOverScreenTest, ArenaRewardsAreGrantedOnceAsTheScreenOpens) {
  std::vector<bool> streak;
  // Collects the outcomes reported for the streak; the fixture's destructor removes the hook.
  UIGameOverExpedition::recordArenaOutcome = [&](bool win) { streak.push_back(win); };
  struct Case {
    ArenaRanking ranking;
    const char* caption;
  };
  for (const Case& c : {Case{ArenaRanking::第一, "奖励"}, Case{ArenaRanking::第三, "惩罚"}}) {
    SCOPED_TRACE(c.caption);
    PlayerAssetsManager::ResetForTests();
    store.DeleteAll();
    streak.clear();
    sink->events.clear();
    UIGameOverExpedition* screen = GameOverLayout::Build();
    screen->SetScene(&Scene(SectionType::PVP, 1));
    screen->ranking = c.ranking;
    // Type 4 is the rank score, so this list grants 300 gold, 5 diamonds and 12 points.
    screen->SetPVPExpeditionRewardItem(economy::ArenaRewardItem::ParseList("1,300|2,5|4,12"));
    // The argument is false in both cases, yet the outcome and the caption follow the ranking:
    // first place counts as a win, third as a loss.
    screen->PVPGameOver(false);
    EXPECT_EQ(Gold(), 300);
    EXPECT_EQ(Diamond(), 5);
    // The screen keeps the score before and after the grant, here 0 and 12.
    EXPECT_EQ(screen->danBeforeScore, 0);
    EXPECT_EQ(screen->danScore, 12);
    EXPECT_EQ(streak, std::vector<bool>{c.ranking == ArenaRanking::第一});
    EXPECT_EQ(screen->PVP奖励Title->text, c.caption);
    // The arena uses the win panel for both outcomes, with the plain claim alone: no doubling and
    // no replay.
    EXPECT_TRUE(Shown(screen->胜利面板));
    EXPECT_FALSE(Shown(screen->胜利双倍领取));
    EXPECT_TRUE(Shown(screen->胜利领取按钮));
    EXPECT_FALSE(Shown(screen->againButton));

    // Opening it again, or pressing the claims, grants nothing more.
    screen->PVPGameOver(false);
    screen->GameOver(true);
    screen->多倍领取();
    screen->领取();
    EXPECT_EQ(Gold(), 300);
    EXPECT_EQ(PlayerAssetsManager::Instance().GetFinancial(Currency::DanScore), 12);
    EXPECT_EQ(streak.size(), 1u);
    EXPECT_EQ(CurrencyReports(),
              (std::vector<std::string>{"普通领取/金币/300", "普通领取/钻石/5", "普通领取/段位积分/12"}));
    // The rewards were granted on opening, so the claim button now just leads home.
    ASSERT_TRUE(RunUntilScene("merge"));
    engine.Scenes().LoadScene(ExpeditionManager::SectionSceneName);
    engine.RunFrames(1, kStep);
  }
}

TEST_F(GameOverScreenTest, ContinuousRunPanelLeadsOnOrEnds) {
  struct Case {
    const char* name;
    int levelid;
    bool win;
    const char* button;  // the one pressed
    BuyResult ad;
    std::string calls;  // of the run's owner
    int gold;
  };
  const std::vector<Case> cases{
      {"loss, retry", 12, false, "Retry", BuyResult::Fail, "retry", 0},
      {"loss, back", 12, false, "Back", BuyResult::Fail, "leave", 0},
      {"earlier level, next", 11, true, "Next", BuyResult::Fail, "next", 0},
      {"last level, normal claim", 12, true, "NormalGet", BuyResult::Fail, "leave", 100},
      {"last level, double claim watched", 12, true, "DoubleGet", BuyResult::Success, "leave", 200},
      {"last level, double claim failed", 12, true, "DoubleGet", BuyResult::Fail, "", 0},
  };
  // With the run ending at level 12, a win there offers the claims and a win at 11 offers the next
  // level. Losing or moving on credits nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerAssetsManager::ResetForTests();
    store.DeleteAll();
    ResultTestCardService cards;
    progression::ScopedRewardCardService scoped(cards);
    UIGameOverExpdContinuous* panel = GameOverLayout::BuildContinuous();
    std::string calls;
    // Each callback appends its name, so a button that fired twice would read "retryretry".
    panel->onLeave = [&] { calls += "leave"; };
    panel->onRetry = [&] { calls += "retry"; };
    panel->onNext = [&] { calls += "next"; };
    panel->endLevel = 12;
    panel->SetScene(&Scene(SectionType::Main, c.levelid));
    panel->GameOver(c.win);
    // The opposite result must be ignored, or two panels could be open together.
    panel->GameOver(!c.win);  // filled once
    EXPECT_EQ(Shown(panel->failObj), !c.win);
    EXPECT_EQ(Shown(panel->succesObj), c.win && c.levelid == 12);
    EXPECT_EQ(Shown(panel->nextLevelObj), c.win && c.levelid != 12);
    // Picks the panel that should be open, so the button is looked up and pressed in that one.
    engine::GameObject* shown = !c.win            ? panel->failObj
                                : c.levelid == 12 ? panel->succesObj
                                                  : panel->nextLevelObj;
    engine::Button* button = shown->Find(std::string("Board/") + c.button)->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    // A double tap: the run's owner must still hear of it once, and the reward must be credited
    // once.
    button->onClick.Invoke();
    // Among the buttons pressed here just the double claim asks for an ad. When it fails, nothing
    // is credited and the owner is not called, so the panel remains.
    if (!cards.titles.empty()) cards.Settle(c.ad);
    engine.RunFrames(6, kStep);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Gold(), c.gold);
    if (c.gold > 0) {
      // Both the normal and the double claim are reported under the same method name, with the
      // amount actually credited.
      EXPECT_EQ(CurrencyReports().back(), "多倍领取/金币/" + std::to_string(c.gold));
    }
    engine.Destroy(panel->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

}  // namespace
}  // namespace siege::battle
