/*
 * Opens the whole home screen through the fixture and checks its tab bar, page slides, currency
 * bar and debug panel by looking objects up by path. Pages and the autoChoose flags are set before
 * OpenHome, because the home takes them in while it opens. A test then taps or calls the home's
 * own methods, steps frames or seconds so slides and delayed selections can run, and compares the
 * selected tab, page positions, texts and stored values. Registered pages, balances and the hero
 * lists outlive one OpenHome, and the tests that open the home twice build on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "campaign/guide/GuideTrigger.h"
#include "economy/CurrencyDisplay.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/WidgetBuilder.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"
#include "shell/HomeFixture.h"
#include "shell/UIPageChangeTween.h"
#include "shell/home/GMControl.h"
#include "shell/home/MergeUI.h"
#include "shell/home/TabGroup.h"
#include "shell/home/TabLockTips.h"
#include "shell/home/TopPanel.h"

using namespace siege;
using shell::MainTabs;
using shell::MergeUI;
using shell::testing::HomeFixture;

namespace {

// Pages as another screen would register them: a titled panel.
void RegisterPages(const std::vector<const char*>& tabs) {
  // The builder keeps the pointer and not the text, so the names passed in must outlive the
  // registration; the HomeLayout constants do. The builder runs later, when a home wants the page.
  for (const char* tab : tabs)
    shell::RegisterHomePage(tab, [tab](engine::GameObject& parent) {
      engine::GameObject* page = engine::WidgetBuilder::MakePanel(&parent, "Page", {0, 200, 1080, 1500});
      // The heading is the tab name plus 页, which is the text the tests look for: the shop page
      // shows 商店页.
      engine::WidgetBuilder::AddText(page, "Heading", std::string(tab) + "页", 60, {0, 0, 1080, 120});
      return page;
    });
}

class HomeTabsTest : public HomeFixture {
 protected:
  // Needs an open home: the instance is dereferenced unchecked, so call OpenHome first.
  shell::TabGroup& Tabs() { return *MergeUI::GetInstance()->tab.Get(); }
  std::string TabPath(const char* title) { return std::string("MergeMain/TabGroup/Tab_") + title; }
  // A switched-off object is not found by path, so a hidden cover counts as no cover.
  bool Covered(const char* title) { return engine.FindObject(TabPath(title) + "/Cover") != nullptr; }
  // An empty result means either no cover text or a cover with an empty one. Callers that care
  // about the difference also check Covered.
  std::string CoverText(const char* title) {
    engine::GameObject* t = engine.FindObject(TabPath(title) + "/Cover/Text");
    return t ? t->GetComponent<engine::Text>()->text : "";
  }
  // Null while the page is missing or switched off, which is how the slide test sees that the old
  // page is gone.
  engine::RectTransform* PageRect(const char* name) {
    engine::GameObject* o = engine.FindObject(std::string("MergeMain/Pages/") + name);
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
  }
  // Goes through real pointer input at the middle of the tab, so a cover lying there gets its
  // chance to stop the tap. The tab must exist, as the lookup is not checked.
  void TapTab(const char* title) {
    Tap(engine.FindObject(TabPath(title))->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  }
};

TEST_F(HomeTabsTest, TabsAreCoveredUntilTheirFeatureOpensAndWhileTheyHaveNoPage) {
  RegisterPages({shell::HomeLayout::kHero, shell::HomeLayout::kMilitary, shell::HomeLayout::kArena});
  // The two flags hold whether the tab is expected to be covered, not whether it is open.
  struct Case {
    int level;
    bool military, arena;
  };
  // The levels sit on both sides of each threshold. Military is covered at 5 and free at 6, the
  // arena covered at 20 and free at 21, and the cover text names the first level that opens the
  // tab.
  for (const Case& c :
       {Case{5, true, true}, Case{6, false, true}, Case{20, false, true}, Case{21, false, false}}) {
    SCOPED_TRACE(c.level);
    // The pages are registered once before the loop and serve all four openings; only the level
    // changes between them.
    OpenHome(c.level);
    Frames(1);
    EXPECT_EQ(Covered("军事"), c.military);
    EXPECT_EQ(CoverText("军事"), c.military ? "6关解锁" : "");
    EXPECT_EQ(Covered("竞技场"), c.arena);
    EXPECT_EQ(CoverText("竞技场"), c.arena ? "21关解锁" : "");
    // The hero tab has no threshold in this range: with its page registered it is open from the
    // lowest level tried.
    EXPECT_FALSE(Covered("武将"));
    EXPECT_FALSE(Covered("主城"));
    // The shop page comes later: a plain lock, whatever the level.
    EXPECT_TRUE(Covered("商店"));
    EXPECT_EQ(CoverText("商店"), "");
  }
}

TEST_F(HomeTabsTest, ACoveredTabTakesNoTapAndCannotBeSelected) {
  // Level 30 is past both thresholds, 6 and 21, and no page is registered, so the missing page
  // alone keeps the tabs covered.
  OpenHome(30);
  Frames(1);
  for (const char* title : {"商店", "武将", "军事", "竞技场"}) {
    TapTab(title);
    EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp) << title;
  }
  // The direct call skips the cover and is still refused, so the lock holds for code that selects
  // a tab without a tap.
  Tabs().SelectTab(MainTabs::Hero);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp);
}

TEST_F(HomeTabsTest, PagesSlideInFromTheSideOfTheirTabAndTheSelectedTabIsWider) {
  RegisterPages({shell::HomeLayout::kShop, shell::HomeLayout::kMilitary});
  // Level 8 is enough for the military tab, so the later tap on it is not stopped by a cover.
  OpenHome(8);
  Frames(1);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp);
  EXPECT_FALSE(MergeUI::GetInstance()->isOpenTwoUI);
  auto width = [&](const char* title) {
    return engine.FindObject(TabPath(title))->GetComponent<engine::RectTransform>()->Width();
  };
  // The selected tab takes 324 and the others 189; for five tabs that is 324 + 4 * 189 = 1080, the
  // width of the test pages. The selected width moves along with the selection.
  EXPECT_FLOAT_EQ(width("主城"), 324);
  EXPECT_FLOAT_EQ(width("军事"), 189);

  // Shop (1) lies left of the camp (3): it comes in from the left, the camp leaves to the right.
  TapTab("商店");
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Shop);
  EXPECT_TRUE(MergeUI::GetInstance()->isOpenTwoUI);
  // Read while the slide is still under way, hence bounds and not exact positions: the new page is
  // still far out on its own side and the old one has already moved the other way.
  EXPECT_LT(PageRect("ShopPanel")->anchoredPosition.x, -300);
  EXPECT_GT(PageRect("MainPanel")->anchoredPosition.x, 100);
  EXPECT_FLOAT_EQ(width("商店"), 324);
  // Long enough for the slide to end. Before that both pages are active and off their rest
  // position, so the exact checks have to wait.
  Seconds(0.45);
  EXPECT_FLOAT_EQ(PageRect("ShopPanel")->anchoredPosition.x, 0);
  EXPECT_EQ(PageRect("MainPanel"), nullptr) << "the page that left is switched off";
  EXPECT_TRUE(Shows("商店页"));
  EXPECT_TRUE(Screenshot("home_tab_shop.png"));

  TapTab("军事");  // further right: from the right
  EXPECT_GT(PageRect("MilitaryPanel")->anchoredPosition.x, 300);
  EXPECT_LT(PageRect("ShopPanel")->anchoredPosition.x, -100);
  Seconds(0.45);
  EXPECT_TRUE(Screenshot("home_tab_military.png"));
  TapTab("主城");
  EXPECT_LT(PageRect("MainPanel")->anchoredPosition.x, -300);
  Seconds(0.45);
  // The flag is set while another tab's page is open and drops again once the camp is back.
  EXPECT_FALSE(MergeUI::GetInstance()->isOpenTwoUI);
  EXPECT_TRUE(Shows("出征"));
}

TEST_F(HomeTabsTest, TheResultScreensFlagsOpenTheHeroThenTheMilitaryTab) {
  RegisterPages({shell::HomeLayout::kHero, shell::HomeLayout::kMilitary});
  // The flags are static and must be set before the home opens. Opening it consumes them, so a
  // later visit does not jump to the tabs again.
  battle::ExpeditionManager::autoChooseHero = true;
  battle::ExpeditionManager::autoChooseMilitary = true;
  // Starts as true so that the false expected below can only come from the call itself.
  bool branchOpened = false, animated = true;
  battle::ExpeditionManager::autoChooseBranchLine = true;
  shell::HomeSeams::Current().showBranchLine = [&](bool animate) {
    branchOpened = true;
    animated = animate;
  };
  // Level 6 is the lowest at which the military tab opens, so both requested tabs can be selected.
  OpenHome(6);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp) << "no slide on the first frame";
  EXPECT_FALSE(battle::ExpeditionManager::autoChooseHero);
  // The two selections run one after the other, about a tenth of a second apart: camp, then hero,
  // then military. The military tab therefore ends up open although both flags were set together.
  Seconds(0.1);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Hero);
  Seconds(0.1);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Military);
  EXPECT_FALSE(battle::ExpeditionManager::autoChooseMilitary);
  EXPECT_TRUE(branchOpened);
  EXPECT_FALSE(animated);
  EXPECT_FALSE(battle::ExpeditionManager::autoChooseBranchLine);
  Seconds(0.5);
  EXPECT_TRUE(Shows("军事页"));
}

TEST_F(HomeTabsTest, BackFromAnArenaBattleTheArenaTabOpens) {
  RegisterPages({shell::HomeLayout::kArena});
  arena::ArenaManager::autoChooseArena = true;
  OpenHome(25);
  // The flag is already cleared when the home has opened, while the selection itself follows a
  // moment later. Code that reads the flag after opening would miss the request.
  EXPECT_FALSE(arena::ArenaManager::autoChooseArena);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp);
  Seconds(0.1);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Arena);
  Seconds(0.5);
  EXPECT_TRUE(Shows("竞技场页"));
}

// Below its unlock level the flag is dropped and the camp stays. The tab is
// where the tutorial's arena chain starts.
TEST_F(HomeTabsTest, TheArenaFlagIsDroppedWhileTheArenaIsLockedAndTheTabCarriesTheFirstArenaStep) {
  RegisterPages({shell::HomeLayout::kArena});
  arena::ArenaManager::autoChooseArena = true;
  // One level short of 21. The page is registered, so the level alone keeps the arena shut here.
  OpenHome(20);
  Seconds(0.2);
  EXPECT_FALSE(arena::ArenaManager::autoChooseArena);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp);
  // The trigger sits on the tab object itself and is there even while the tab is locked.
  auto* trigger = engine.FindObject(TabPath("竞技场"))->GetComponent<campaign::GuideTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->guidId, static_cast<int>(campaign::GuideId::竞技场解锁));
}

TEST_F(HomeTabsTest, AFlagForATabThatCannotOpenIsDroppedAndTheCampStays) {
  RegisterPages({shell::HomeLayout::kMilitary});
  battle::ExpeditionManager::autoChooseHero = true;      // no hero page
  battle::ExpeditionManager::autoChooseMilitary = true;  // military opens after level 5
  OpenHome(5);
  // Outlasts both delayed selections, so a tab that was wrongly opened late would show up here.
  Seconds(0.3);
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp);
  EXPECT_FALSE(battle::ExpeditionManager::autoChooseHero);
  EXPECT_FALSE(battle::ExpeditionManager::autoChooseMilitary);
}

TEST_F(HomeTabsTest, CurrencyBarFollowsTheBalanceAndItsShortcutLeadsToTheShop) {
  // The balance is changed before the home exists, so the bar has to read it on opening and cannot
  // rely on a change notice.
  economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, 1500,
                                                           economy::MoneyMethods::GM);
  OpenHome(8);
  Frames(1);
  EXPECT_EQ(TextAt("MergeMain/TopPanel/Gold/Count"), "1500");
  EXPECT_EQ(TextAt("MergeMain/TopPanel/Diamond/Count"), "0");
  auto* top = engine.FindObjectOfType<shell::TopPanel>();
  // The list replaces the shown set and does not add to it: an empty one hides both entries, and
  // one with Diamond alone brings back just that.
  top->SetShownCurrency({});
  EXPECT_FALSE(engine.FindObject("MergeMain/TopPanel/Gold"));
  EXPECT_FALSE(engine.FindObject("MergeMain/TopPanel/Diamond"));
  top->SetShownCurrency({economy::Currency::Diamond});
  EXPECT_FALSE(engine.FindObject("MergeMain/TopPanel/Gold"));
  EXPECT_TRUE(engine.FindObject("MergeMain/TopPanel/Diamond"));
  top->SetShownCurrency({economy::Currency::Gold, economy::Currency::Diamond});

  top->OnMoveToShop();  // no shop page yet: nothing
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Camp);
  // A page registered now does not reach the home that is already open; the second OpenHome builds
  // the tabs with it.
  RegisterPages({shell::HomeLayout::kShop});
  OpenHome(8);
  Frames(1);
  Tap(engine.FindObject("MergeMain/TopPanel/Gold/Add")
          ->GetComponent<engine::RectTransform>()
          ->CanvasBounds()
          .Center());
  EXPECT_EQ(Tabs().SelectedTab(), MainTabs::Shop);
}

TEST_F(HomeTabsTest, ARefusedGoldChangeTakesNothingAndSaysSo) {
  OpenHome(8);
  MergeUI* frame = MergeUI::GetInstance();
  auto& assets = economy::PlayerAssetsManager::Instance();
  // Gold runs 0, 50, still 50 after the refused -100, then 0. A price equal to the balance is
  // accepted, and a refusal leaves the balance untouched instead of taking what is there.
  EXPECT_TRUE(frame->OnChangeGold(50, economy::MoneyMethods::GM));
  // A price above the balance is refused: the caller must not hand out what it sells.
  int granted = 0;
  if (frame->OnChangeGold(-100, economy::MoneyMethods::升级武将)) ++granted;
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Gold), 50);
  EXPECT_TRUE(frame->OnChangeGold(-50, economy::MoneyMethods::升级武将));
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Gold), 0);
  EXPECT_FALSE(frame->OnChangeDiamond(-1, economy::MoneyMethods::士兵觉醒));
  EXPECT_TRUE(frame->OnChangeDiamond(3, economy::MoneyMethods::普通领取));
  EXPECT_EQ(assets.GetFinancial(economy::Currency::Diamond), 3);
}

TEST_F(HomeTabsTest, TheDebugPanelStaysHiddenWhenTheLevelTextIsTapped) {
  OpenHome(8);
  Frames(1);
  EXPECT_EQ(engine.FindObject("MergeMain/GMControl"), nullptr);
  TapText("第8关");
  Frames(1);
  EXPECT_EQ(engine.FindObject("MergeMain/GMControl"), nullptr);
  // The panel exists but is switched off: its instance is reachable while the path lookup finds
  // nothing.
  EXPECT_NE(shell::GMControl::Instance(), nullptr);
}

#ifndef NDEBUG
TEST_F(HomeTabsTest, DebugBuildsCanWipeTheProgress) {
  OpenHome(8);
  Frames(1);
  shell::GMControl& gm = *shell::GMControl::Instance();
  progression::HeroManager::SaveFragment(301, 40);
  store.SetInt("HeroUp_2", 301);
  gm.ClearHeroFragment();
  EXPECT_EQ(progression::HeroManager::GetFragment(301), 0);
  // The default of -1 tells the two outcomes apart: the key is still there and holds 0, it was not
  // deleted.
  EXPECT_EQ(store.GetInt("HeroUp_2", -1), 0);

  // Any level other than the starting one would do; it makes the reset to (0, 1) visible.
  progression::MilitaryManager::SetLevel(progression::MilitaryKind::Turret,
                                         progression::HeroLevel::Create(2, 9));
  gm.ClearSoldierLevel();
  EXPECT_EQ(progression::MilitaryManager::GetLevel(progression::MilitaryKind::Turret),
            progression::HeroLevel::Create(0, 1));

  store.SetInt("goldNumberData", 900);
  gm.ResetAllGuide();
  Frames(2);
  EXPECT_EQ(core::ValueControl::GameLevel(), 1);
  EXPECT_TRUE(battle::ExpeditionManager::PlayerFirstExpeditionFight());
  // Here the key itself has to be gone, unlike the hero slot above, which is overwritten with 0.
  EXPECT_FALSE(store.HasKey("goldNumberData"));
}
#endif

TEST_F(HomeTabsTest, TheHeroListsAreBuiltOnTheFirstHomeVisitOnly) {
  // The flag turns false during the first opening, and later openings skip the build. A hero
  // gained afterwards has to go through the manager, since writing the store alone does not change
  // the lists in memory.
  EXPECT_TRUE(progression::HeroManager::isFirstEnter());
  OpenHome(8);
  EXPECT_FALSE(progression::HeroManager::isFirstEnter());
  const size_t owned = progression::HeroManager::heros_haved().size();
  store.SetInt("HeroAO301", 1);  // owned behind the manager's back: the lists are not rebuilt
  OpenHome(8);
  EXPECT_EQ(progression::HeroManager::heros_haved().size(), owned);
}

}  // namespace
