/*
 * Checks when the home's badges light. A table of game states goes through
 * `RedDotManager::CanShow`; further tests cover unknown kinds, the `RedDotView` that polls a rule
 * and switches its badge object, and the points that go out for good once used. Rules take their
 * facts from the store, the hero, military and asset managers, and the `HomeSeams` hooks, which a
 * row fills in for the features it needs. That state is shared, so each row clears it before
 * setting up its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/TimeManger.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"
#include "shell/HomeFixture.h"
#include "shell/home/RedDotUtils.h"
#include "shell/home/RedDotView.h"

using namespace siege;
using progression::HeroLevel;
using progression::MilitaryKind;
using progression::MilitaryManager;
using shell::HomeSeams;
using shell::RedDotManager;
using shell::RedDots;
using shell::testing::HomeFixture;

namespace {

// Hero 301: rarity 3, unlocked with 30 fragments, starred up with 45, level 2 for 200 gold.
constexpr int kHero = 301;

// `store` and the helpers are public because the table's lambdas reach them through a
// `RedDotTest&`; C++ refuses protected access by that route, even from a derived test.
class RedDotTest : public HomeFixture {
 public:
  using HomeFixture::store;
  // Adds to the balance and does not set it; in the table the managers are reset first, so there
  // the amount is also the balance.
  void Gold(int amount) {
    economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, amount,
                                                             economy::MoneyMethods::GM);
  }
  void Diamonds(int amount) {
    economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Diamond, amount,
                                                             economy::MoneyMethods::GM);
  }
  int64_t Now() { return core::TimeManger::GetTimeStamp(); }
};

TEST_F(RedDotTest, EachBadgeAsksTheFeatureBehindIt) {
  // One row: the game level, an optional `setUp` that runs after the level is set, the badge
  // asked, and whether it must be lit.
  struct Case {
    const char* name;
    int level;
    std::function<void(RedDotTest&)> setUp;
    RedDots dot;
    bool lit;
  };
  const int64_t now = Now();
  const Case cases[] = {
      {"hero not owned, fragments for the unlock", 3,
       [](RedDotTest&) { progression::HeroManager::SaveFragment(kHero, 30); }, RedDots::武将Tab, true},
      {"hero not owned, one fragment short", 3,
       [](RedDotTest&) { progression::HeroManager::SaveFragment(kHero, 29); }, RedDots::武将Tab, false},
      {"owned hero, gold for the next level", 3,
       [](RedDotTest& t) {
         progression::HeroManager::SaveFragment(kHero, 30);
         ASSERT_TRUE(progression::HeroManager::UnlockHero(kHero));
         t.Gold(200);
       },
       RedDots::武将Tab, true},
      {"owned hero, gold short", 3,
       [](RedDotTest& t) {
         progression::HeroManager::SaveFragment(kHero, 30);
         ASSERT_TRUE(progression::HeroManager::UnlockHero(kHero));
         // One short of the 200 for level 2, and the 30 fragments saved above are under the 45 for
         // a star, so neither rule lights the tab.
         t.Gold(199);
       },
       RedDots::武将Tab, false},
      {"owned hero, fragments for the next star", 3,
       [](RedDotTest&) {
         progression::HeroManager::SaveFragment(kHero, 30);
         ASSERT_TRUE(progression::HeroManager::UnlockHero(kHero));
         // No gold is given in this row, so only the star rule can light the tab.
         progression::HeroManager::SaveFragment(kHero, 45);
       },
       RedDots::武将Tab, true},
      {"fresh game, no gold", 3, {}, RedDots::军事Tab, false},
      {"gold for the infantry's level", 3, [](RedDotTest& t) { t.Gold(120); }, RedDots::士兵Tab, true},
      {"gold for the infantry's level lights the military tab", 3, [](RedDotTest& t) { t.Gold(120); },
       RedDots::军事Tab, true},
      {"a locked soldier kind lights through its awakening", 3,
       [](RedDotTest& t) {
         // At game level 3 the cavalry is still locked and there is no gold, so the light can come
         // only from the awakening that the 50 diamonds pay for.
         MilitaryManager::SetLevel(MilitaryKind::HighSoldier, HeroLevel::Create(0, 10));
         t.Diamonds(50);
       },
       RedDots::士兵Tab, true},
      {"locked building kinds never light", 3,
       [](RedDotTest& t) {
         // The same barracks level and gold as in the next row, where only the game level differs.
         // Dark at 3 and lit at 6 therefore shows that the turret lights the tab, and that a
         // locked turret does not.
         MilitaryManager::SetLevel(MilitaryKind::LowBarracks, HeroLevel::Create(0, 31));
         t.Gold(100000);
       },
       RedDots::建筑Tab, false},
      {"the turret opens after level 5", 6,
       [](RedDotTest& t) {
         MilitaryManager::SetLevel(MilitaryKind::LowBarracks, HeroLevel::Create(0, 31));
         t.Gold(100000);
       },
       RedDots::建筑Tab, true},
      {"a kind at its top level has nothing to pay for", 3,
       [](RedDotTest& t) {
         MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::Create(0, 61));
         t.Gold(100000);
       },
       RedDots::士兵Tab, false},
      {"the cavalry newly unlocked at level 11", 11, {}, RedDots::士兵Tab, true},
      {"the cavalry's unlock note seen", 11,
       [](RedDotTest&) { MilitaryManager::SetUnlockRecord(MilitaryKind::HighSoldier); }, RedDots::士兵Tab,
       false},
      // The device clock decides, as for the take: 299 s before the boundary is still today.
      {"sign-in due at the boundary", 8,
       [now](RedDotTest& t) {
         // Filling the hook is what makes sign-in part of the game; the row that leaves it empty
         // stays dark.
         HomeSeams::Current().showSignIn = [] {};
         // The key holds the time from which the next sign-in is due: a value equal to now lights
         // the badge, one 299 s ahead does not.
         t.store.SetInt(shell::RedDotUtils::kSignInKey, int(now));
       },
       RedDots::签到, true},
      {"sign-in taken, 299 s before the boundary", 8,
       [now](RedDotTest& t) {
         HomeSeams::Current().showSignIn = [] {};
         t.store.SetInt(shell::RedDotUtils::kSignInKey, int(now + 299));
       },
       RedDots::签到, false},
      {"no sign-in in the game yet", 8, {}, RedDots::签到, false},
      {"a biography reward waits", 5, [](RedDotTest&) { HomeSeams::Current().showStoryMap = [] {}; },
       RedDots::主线剧情, true},
      {"every biography reward taken", 5,
       [](RedDotTest& t) {
         HomeSeams::Current().showStoryMap = [] {};
         // The key ends in the biography's name; at level 5 this one entry is enough to put the
         // badge out.
         t.store.SetInt("MainPlotMapReward黄巾之乱", 1);
       },
       RedDots::主线剧情, false},
      // Past the last level there is no record of the current level: no badge, and nothing thrown.
      {"past the last level", 121, [](RedDotTest&) { HomeSeams::Current().showStoryMap = [] {}; },
       RedDots::主线剧情, false},
      {"offline income at 3 %", 8,
       [](RedDotTest&) {
         // True for 0.03f alone, so the row also fixes the share that the rule passes to the hook.
         HomeSeams::Current().offlineCanShow = [](float percent) { return percent == 0.03f; };
       },
       RedDots::挂机收益, true},
      {"branch line before level 11", 10,
       [](RedDotTest&) { HomeSeams::Current().branchSeenIsCurrent = [] { return false; }; }, RedDots::支线,
       false},
      {"branch line with unseen new levels", 11,
       [](RedDotTest&) { HomeSeams::Current().branchSeenIsCurrent = [] { return false; }; }, RedDots::支线,
       true},
      {"branch line seen, a star reward waits", 11,
       [](RedDotTest&) {
         // With the levels already seen, the star reward is the only reason left to light the
         // badge.
         HomeSeams::Current().branchSeenIsCurrent = [] { return true; };
         HomeSeams::Current().branchStarRewardClaimable = [] { return true; };
       },
       RedDots::支线, true},
      {"branch line seen, nothing to claim", 11,
       [](RedDotTest&) {
         HomeSeams::Current().branchSeenIsCurrent = [] { return true; };
         HomeSeams::Current().branchStarRewardClaimable = [] { return false; };
       },
       RedDots::支线, false},
      {"arena at level 20 whatever the pass card holds", 20,
       [](RedDotTest&) { HomeSeams::Current().passCardRewardUnclaimed = [] { return true; }; },
       RedDots::竞技场Tab, false},
      {"arena open, a pass-card reward waits", 21,
       [](RedDotTest&) { HomeSeams::Current().passCardRewardUnclaimed = [] { return true; }; },
       RedDots::竞技场Tab, true},
      {"a shop card off its cooldown", 8,
       [](RedDotTest&) { HomeSeams::Current().cardCooldownRemaining = [](const std::string&) { return 0; }; },
       RedDots::商城Tab, true},
      {"every shop card cooling down", 8,
       [](RedDotTest&) {
         HomeSeams::Current().cardCooldownRemaining = [](const std::string&) { return 30; };
       },
       RedDots::商城Tab, false},
      {"no shop in the game yet", 8, {}, RedDots::商城Tab, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wipe and the resets come first, because the level and `setUp` then build the state that
    // the rule reads.
    store.DeleteAll();
    HomeSeams::Reset();
    progression::HeroManager::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    core::ValueControl::GMGameLevel(c.level);
    if (c.setUp) c.setUp(*this);
    EXPECT_EQ(RedDotManager::CanShow(c.dot), c.lit);
  }
}

TEST_F(RedDotTest, ABadKindIsAnErrorOfItsRuleAndABadgeLogsItOnceAndStaysDark) {
  // An error of another type is not caught here and fails the test; the message must also name the
  // offending argument.
  try {
    RedDotManager::CanShow(static_cast<RedDots>(42));
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("dot"), std::string::npos);
  }
  try {
    // A real kind, but a building handed to the soldiers' rule, which must refuse it just as
    // `CanShow` refuses 42.
    shell::RedDotUtils::CanUpLevelSoldier(MilitaryKind::LowBarracks);
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("kind"), std::string::npos);
  }

  engine::GameObject* owner = engine.CreateObject("Badge");
  engine::GameObject* dot = engine.CreateObject("红点", owner);
  auto* view = owner->AddComponent<shell::RedDotView>();
  view->dot = static_cast<RedDots>(42);
  view->dotObj = dot;
  engine::LogCapture log;
  // Thirty frames give the view many chances to ask the rule, which throws for 42. The error must
  // not leave the view, and it may be logged only once.
  Frames(30);
  EXPECT_FALSE(dot->ActiveSelf());
  EXPECT_EQ(log.Count("red dot Badge"), 1);
}

TEST_F(RedDotTest, BadgesPollTheirRuleFromATenthOfASecondOn) {
  core::ValueControl::GMGameLevel(3);
  engine::GameObject* owner = engine.CreateObject("Badge");
  engine::GameObject* dot = engine.CreateObject("红点", owner);
  dot->SetActive(false);
  auto* view = owner->AddComponent<shell::RedDotView>();
  view->dot = RedDots::士兵Tab;
  view->dotObj = dot;
  // The gold is there before the first frame, so a dark badge after 5 frames is due to the delay
  // alone. The counts depend on the frame length: at 1/60 s, for instance, 5 frames are 0.083 s
  // and 8 are 0.133 s.
  Gold(120);
  Frames(5);
  EXPECT_FALSE(dot->ActiveSelf()) << "not before 0.1 s";
  Frames(3);
  EXPECT_TRUE(dot->ActiveSelf());
  // 120 − 1 = 119, one short of the infantry's price, so a single frame later the badge must be
  // out.
  economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, -1,
                                                           economy::MoneyMethods::GM);
  Frames(1);
  EXPECT_FALSE(dot->ActiveSelf()) << "then nearly every frame";

  shell::RedDotUtils::SetRedDot(owner, true);
  EXPECT_TRUE(dot->ActiveSelf());
  engine::GameObject* bare = engine.CreateObject("Bare");
  engine::GameObject* child = engine.CreateObject("Other", bare);
  // The bare object has a child but none named 红点; switching its badge off must leave the other
  // child alone.
  shell::RedDotUtils::SetRedDot(bare, false);
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(RedDotTest, NewPointsShowUntilTappedOnceAndPulseOnRealTime) {
  // `AddComponent` runs before the type and the point are assigned, so `OnEnable` is called by
  // hand once both are set. The point starts inactive, so seeing it active shows that `OnEnable`
  // lit it.
  auto make = [&](shell::RedPointType type, bool box) {
    engine::GameObject* button = engine.CreateObject("Button");
    button->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    button->AddComponent<engine::Button>();
    engine::GameObject* point = engine.CreateObject("Point", button);
    point->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {40, 40});
    point->SetActive(false);
    shell::RedPointMgr* mgr =
        box ? button->AddComponent<shell::RedPointBox>() : button->AddComponent<shell::RedPointMgr>();
    mgr->m_Type = type;
    mgr->m_RedPoint = point;
    mgr->OnEnable();
    return mgr;
  };
  shell::RedPointMgr* shop = make(shell::RedPointType::R_ShopBtn, false);
  shell::RedPointMgr* box = make(shell::RedPointType::R_Box, true);
  EXPECT_TRUE(shop->m_RedPoint->ActiveSelf());
  EXPECT_TRUE(box->m_RedPoint->ActiveSelf());

  // With game time stopped, a pulse that has grown to about 1.3 after half a second must be
  // running on real time.
  engine.Time().SetTimeScale(0);
  Seconds(0.5);
  EXPECT_NEAR(shop->m_RedPoint->GetComponent<engine::RectTransform>()->localScale.x, 1.3f, 0.03f);
  engine.Time().SetTimeScale(1);

  shop->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(shop->m_RedPoint->ActiveSelf());
  EXPECT_EQ(store.GetInt("R_ShopBtn", 0), 1);
  // The box follows the shop button's point when it goes.
  box->GetGameObject()->SetActive(false);
  // The box is not tapped: its object being disabled is enough to put the point out and store the
  // key.
  EXPECT_FALSE(box->m_RedPoint->ActiveSelf());
  EXPECT_EQ(store.GetInt("R_Box", 0), 1);
  // Remembered: never shown again.
  make(shell::RedPointType::R_ShopBtn, false);
  // The key stored by the earlier tap keeps this new point dark, although `OnEnable` ran for it as
  // for the first.
  EXPECT_FALSE(engine.FindObjectsOfType<shell::RedPointMgr>().back()->m_RedPoint->ActiveSelf());
}

}  // namespace
