/*
 * Drives the hero page through unlocking, lining up, levelling, breaking through and starring up,
 * and checks the star widget by itself. A typical test seeds the store, opens the page as a
 * preview, taps cards or detail buttons, then compares the saved state with what the screen shows
 * and what was reported to analytics. Ads are answered by a fake card service, which holds a
 * request until the test settles it. Values written to the store behind an open detail panel need
 * another Show before the next tap.
 */
#include <algorithm>

#include "HeroScreensFixture.h"
#include "battle/data/ExpeditionManager.h"
#include "engine/Image.h"
#include "progression/FakeRewardCards.h"
#include "progression/HeroConfig.h"
#include "progression/HeroLineup.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"
#include "progression/HeroSlotManager.h"
#include "shell/HomePages.h"
#include "shell/heroes/HeroDetailPanel.h"
#include "shell/heroes/HeroPages.h"
#include "shell/heroes/HeroPanel.h"
#include "shell/heroes/HeroResultPopup.h"
#include "shell/heroes/HeroSlot.h"
#include "shell/heroes/HeroStatPanel.h"
#include "shell/heroes/StarDisplay.h"

namespace siege::shell::testing {
namespace {

using progression::HeroLevel;
using progression::HeroManager;

// Adds the steps peculiar to the hero page: opening it, reading its cards as hero ids, and
// reaching into the detail and result popups. The ids keep the order of the cards, so comparing
// lists also checks the sorting.
class HeroPageTest : public HeroScreensTest {
 protected:
  // The hero page as the home frame opens it.
  HeroPanel* Open() {
    // Installing has to come first, as it supplies the page that the preview then shows. The
    // preview's root is "PagePreview_武将", the path by which tests find or destroy it.
    InstallHeroAndMilitaryPages();
    EXPECT_TRUE(ShowPagePreview("武将"));
    Frames(2);
    return HeroPanel::GetInstance();
  }
  static std::vector<int> Ids(const std::vector<HeroCardItem*>& cards) {
    std::vector<int> ids;
    for (HeroCardItem* c : cards) ids.push_back(c->heroId);
    return ids;
  }
  // Records a failure and returns null when the hero has no card, rather than reading past the
  // end.
  static HeroCardItem* CardOf(const std::vector<HeroCardItem*>& cards, int heroId) {
    auto it = std::find_if(cards.begin(), cards.end(), [&](HeroCardItem* c) { return c->heroId == heroId; });
    EXPECT_NE(it, cards.end()) << "no card of " << heroId;
    return it == cards.end() ? nullptr : *it;
  }
  HeroDetailPanel* Detail() { return HeroDetailPanel::Get(); }
  // The path is relative to the detail's own root. Null means no detail or no such part, and no
  // failure is recorded here; Tap reports a null, while TextOf turns it into "".
  engine::GameObject* DetailPart(const std::string& path) {
    HeroDetailPanel* d = Detail();
    return d ? d->GetGameObject()->Find(path) : nullptr;
  }
  std::string ResultTitle() {
    // Reads the view without asking whether the popup is showing, so tests that care about that
    // check PopupShows as well.
    auto* view = engine::ViewManager::Instance()
                     .Fetch(HeroUpLevelOrUpgradePopup::PopupName)
                     ->View<HeroUpLevelOrUpgradePopup>();
    return view && view->标题 ? view->标题->text : "";
  }
  int LevelOf(int heroId) {
    HeroLevel level, next;
    HeroManager::GetLevel(heroId, level, next);
    return level.Level;
  }
  // The price of reaching the given level at grade 1, not of leaving it: GoldFor(101, 2) is what
  // the step from 1 to 2 costs. A level without a row leaves the result at 0.
  int GoldFor(int heroId, int level) {
    int gold = 0, exp = 0;
    bool gate = false;
    progression::HeroConfig::GetHeroLevelUpResource(progression::HeroConfig::GetHeroRare(heroId),
                                                    HeroLevel::Create(1, level), gold, exp, gate);
    return gold;
  }
};

// One hero has enough fragments and is unlocked from its card; the other falls short, is refused
// in the detail, and is unlocked there once the fragments are added.
TEST_F(HeroPageTest, ListsHeroesAndUnlocksTheSameWayFromTheListAndTheDetail) {
  battle::ExpeditionManager::SetPlayerThreeExpeditionFight(false);
  store.SetInt("HeroFragment203", 10);  // rarity 1: 10 unlock it
  store.SetInt("HeroFragment101", 5);
  HeroPanel* page = Open();
  ASSERT_NE(page, nullptr);
  // With no hero owned, the divider of the owned list has nothing to head and stays hidden.
  EXPECT_FALSE(Shows("PagePreview_武将/Page/HeroPanel/scroll_have/grid_have/已有武将分割线"));
  std::vector<int> locked = Ids(page->GridCards(false));
  ASSERT_FALSE(locked.empty());
  EXPECT_EQ(locked.front(), 203) << "the hero that can be unlocked comes first";

  Tap(CardOf(page->GridCards(false), 203)->GetGameObject());
  EXPECT_TRUE(HeroManager::HasHero(203));
  // The price was 10 and the hero had 10, so exactly the price was taken.
  EXPECT_EQ(HeroManager::GetFragment(203), 0);
  EXPECT_EQ(Ids(page->GridCards(true)), std::vector<int>{203});
  EXPECT_TRUE(PopupShows(HeroUpLevelOrUpgradePopup::PopupName));
  EXPECT_EQ(ResultTitle(), "解锁成功");
  // Puts the result popup away so that the picture shows the list.
  engine::ViewManager::Instance().HideAll();
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("hero_list.png"));

  // A hero that cannot be unlocked yet opens its details instead.
  Tap(CardOf(page->GridCards(false), 101)->GetGameObject());
  ASSERT_TRUE(PopupShows(HeroDetailPanel::PopupName));
  EXPECT_EQ(Detail()->Model().heroId, 101);
  EXPECT_EQ(Detail()->Model().activateText, "未激活");
  // With 5 fragments the button is still there to tap, but it answers with a tip and unlocks
  // nothing.
  Tap(DetailPart("BtnNotActivated/激活按钮"));
  EXPECT_FALSE(HeroManager::HasHero(101));
  EXPECT_EQ(Tip(), "碎片不足，可从宝箱中开出");
  store.SetInt("HeroFragment101", 30);
  // The fragments were written straight to the store, so the panel is shown again to pick them up.
  Detail()->Show(101);
  Tap(DetailPart("BtnNotActivated/激活按钮"));
  EXPECT_TRUE(HeroManager::HasHero(101));
  EXPECT_TRUE(PopupShows(HeroDetailPanel::PopupName)) << "the detail stays open on the owned view";
  EXPECT_TRUE(DetailPart("HasHeroButtons")->ActiveInHierarchy());
  // Both screens report an unlock as an unlock.
  EXPECT_EQ(CostMethods(), (std::vector<std::string>{"武将解锁", "武将解锁"}));
}

TEST_F(HeroPageTest, LineUpEditorPutsHeroesUpAndReplacesOneWhenTheSlotsAreFull) {
  Own(101, HeroLevel::One);
  Own(203, HeroLevel::One);
  HeroPanel* page = Open();  // main level 1: one open slot
  EXPECT_TRUE(Screenshot("hero_list_owned.png"));

  // The first tap unfolds the card; the button that puts the hero up sits inside the unfolded
  // part.
  HeroCardItem* first = CardOf(page->GridCards(true), 101);
  Tap(first->GetGameObject());
  ASSERT_TRUE(first->Expanded());
  Tap(first->GetGameObject()->Find("ExpandPanel/Buttons/上阵"));
  // Slot 0 is stored under the bare key; slot 1 adds a suffix, "HeroUp_1".
  EXPECT_EQ(store.GetInt("HeroUp"), 101);
  EXPECT_EQ(Ids(page->SlotCards()), std::vector<int>{101});
  EXPECT_EQ(Ids(page->GridCards(true)), std::vector<int>{203});

  HeroCardItem* second = CardOf(page->GridCards(true), 203);
  Tap(second->GetGameObject());
  Tap(second->GetGameObject()->Find("ExpandPanel/Buttons/上阵"));
  // The only slot is taken, so the button cannot place 203. The page holds the hero, hides the
  // owned list and waits for a slot to be chosen.
  EXPECT_EQ(page->State(), HeroPanel::PanelState::SetUpHero);
  EXPECT_EQ(page->HoldingHeroId(), 203);
  EXPECT_TRUE(page->heroSetupPanel->ActiveInHierarchy());
  EXPECT_FALSE(page->scroll_have->ActiveInHierarchy());
  EXPECT_EQ(page->pendingCardHolder->GetComponentInChildren<HeroCardItem>()->heroId, 203);
  Seconds(0.6);
  EXPECT_TRUE(Screenshot("hero_lineup_setup.png"));

  // Tapping the hero in the slot swaps it: 203 goes up and 101 returns to the grid. The saved
  // line-up is checked at once, the page's own state after half a second.
  Tap(page->SlotCards().front()->GetGameObject());
  EXPECT_EQ(store.GetInt("HeroUp"), 203);
  EXPECT_EQ(HeroManager::GetUpHeros(), std::vector<int>{203}) << "what the battle brings";
  Seconds(0.5);
  EXPECT_EQ(page->State(), HeroPanel::PanelState::Normal);
  EXPECT_EQ(Ids(page->SlotCards()), std::vector<int>{203});
  EXPECT_EQ(Ids(page->GridCards(true)), std::vector<int>{101});
  EXPECT_TRUE(page->scroll_have->ActiveInHierarchy());
}

TEST_F(HeroPageTest, DetailLevelsUpWithGoldAndARefusedPaymentChangesNothing) {
  Own(101, HeroLevel::One);
  HeroPanel* page = Open();
  page->ShowDetail(101);
  Frames(2);
  const int cost = GoldFor(101, 2);
  // A price of 0 would make the balance below negative and the refusal meaningless.
  ASSERT_GT(cost, 0);
  EXPECT_EQ(TextOf(DetailPart("HasHeroButtons/升级消耗/Text")), std::to_string(cost));

  // One coin short is the nearest balance that must still be refused.
  SetGold(cost - 1);
  Tap(DetailPart("HasHeroButtons/升级按钮"));
  EXPECT_EQ(LevelOf(101), 1);
  EXPECT_EQ(Gold(), cost - 1);
  EXPECT_EQ(Tip(), "金币不足，升级需要" + std::to_string(cost) + "金币");

  // The 5 coins over the price must be left, which shows that exactly the price was charged.
  SetGold(cost + 5);
  Tap(DetailPart("HasHeroButtons/升级按钮"));
  EXPECT_EQ(LevelOf(101), 2);
  EXPECT_EQ(Gold(), 5);
  // A single entry also proves that the refused tap reported nothing.
  EXPECT_EQ(CostMethods(), std::vector<std::string>{"升级武将"});  // reason 13
  EXPECT_EQ(RoleLevels(), std::vector<std::string>{"升级/英雄/2"});
  EXPECT_EQ(Detail()->Model().levelText, "Lv2");
  Seconds(0.7);
  EXPECT_TRUE(Screenshot("hero_detail.png"));
}

// At level 5 the gate replaces the level-up button. Waiting out the countdown and watching an ad
// both lead to level 6; a failed ad leaves the level alone and reports no level event.
TEST_F(HeroPageTest, BreakthroughGateTakesAWatchedAdOrItsCountdown) {
  struct Case {
    const char* name;
    progression::BuyResult ad;  // Waiting: no ad, the countdown runs out
    bool passes;
  } cases[] = {
      {"countdown over", progression::BuyResult::Waiting, true},
      {"ad watched", progression::BuyResult::Success, true},
      {"ad failed", progression::BuyResult::Fail, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the store, popups and events of the case before are cleared;
    // otherwise its level 6 and its report would show up here.
    store.DeleteAll();
    engine::ViewManager::Instance().HideAll();
    Seconds(0.3);
    sink->events.clear();
    Own(101, HeroLevel::Create(1, 5));
    HeroManager::SetLevel(101, HeroLevel::Create(1, 5));  // opens the gate of level 5
    // Declared before the scope that installs it, so the fake outlives its installation.
    progression::testing::FakeRewardCards cards;
    progression::ScopedRewardCardService scoped(cards);
    HeroPanel* page = Open();
    page->ShowDetail(101);
    Frames(2);
    EXPECT_TRUE(DetailPart("HasHeroButtons/突破按钮")->ActiveInHierarchy());
    EXPECT_FALSE(DetailPart("HasHeroButtons/升级按钮")->ActiveInHierarchy());
    EXPECT_EQ(TextOf(DetailPart("HasHeroButtons/突破剩余时间")), "突破倒计时 5:00");
    if (c.ad == progression::BuyResult::Waiting) {
      Seconds(0.4);
      EXPECT_TRUE(Screenshot("hero_detail_gate.png"));
      // 300,000 ms is the whole 5:00 on the label. Moving the clock does not run the panel, so the
      // frames after it let the panel notice.
      clock.AdvanceMillis(300'000);
      Seconds(1.1);
    } else {
      Tap(DetailPart("HasHeroButtons/突破按钮"));
      ASSERT_EQ(cards.titles, std::vector<std::string>{"英雄突破"});
      // The request stays open until this call, which plays the ad's outcome.
      cards.Settle(c.ad);
      Frames(2);
    }
    EXPECT_EQ(LevelOf(101), c.passes ? 6 : 5);
    EXPECT_EQ(RoleLevels(), c.passes ? std::vector<std::string>{"升级/英雄/6"} : std::vector<std::string>{});
    EXPECT_EQ(PopupShows(HeroUpLevelOrUpgradePopup::PopupName), c.passes);
    if (c.passes) {
      EXPECT_EQ(ResultTitle(), "突破成功");
      EXPECT_TRUE(DetailPart("HasHeroButtons/升级按钮")->ActiveSelf()) << "the level-up is back";
    } else {
      EXPECT_EQ(Tip(), "广告尚未加载，请稍后重试");
    }
    // The next case opens a page of its own, so this one is removed and a frame is run first.
    world->Destroy(Find("PagePreview_武将"));
    Frames(1);
  }
}

// The detail closed while the gate's ad ran: the watched breakthrough is
// still taken, for the hero it was bought for, and reported.
TEST_F(HeroPageTest, ABreakthroughWatchedAfterItsScreenClosedStillPasses) {
  Own(101, HeroLevel::Create(1, 5));
  HeroManager::SetLevel(101, HeroLevel::Create(1, 5));
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  HeroPanel* page = Open();
  page->ShowDetail(101);
  Frames(2);
  Tap(DetailPart("HasHeroButtons/突破按钮"));
  // Exactly one request must be waiting, or Settle below would not be answering this breakthrough.
  ASSERT_EQ(cards.titles.size(), 1u);
  // Both the panel and the page go while the ad is pending, so the reward cannot depend on either
  // of them.
  world->Destroy(Detail()->GetGameObject());
  world->Destroy(Find("PagePreview_武将"));
  Frames(2);
  ASSERT_EQ(Detail(), nullptr);
  // From here on, the recorded level events can come only from settling the ad.
  sink->events.clear();
  cards.Settle(progression::BuyResult::Success);
  Frames(1);
  EXPECT_EQ(LevelOf(101), 6);
  EXPECT_EQ(RoleLevels(), std::vector<std::string>{"升级/英雄/6"});
}

// Checks the two ways of growing apart: the level is at its end, so price and level buttons
// vanish, while fragments still raise the grade.
TEST_F(HeroPageTest, TopLevelShowsItselfAndStarUpSpendsFragments) {
  battle::ExpeditionManager::SetPlayerThreeExpeditionFight(false);
  int top = 1;  // the last level with a gold row
  // Asks for the price of the next level until there is none. If levels 2 and 3 had rows and 4 had
  // not, top would end at 3, so the test follows the table.
  while (true) {
    int gold = 0, exp = 0;
    bool gate = false;
    if (!progression::HeroConfig::GetHeroLevelUpResource(progression::HeroConfig::GetHeroRare(101),
                                                         HeroLevel::Create(1, top + 1), gold, exp, gate))
      break;
    ++top;
  }
  Own(101, HeroLevel::Create(1, top));
  HeroPanel* page = Open();
  page->ShowDetail(101);
  Frames(2);
  EXPECT_TRUE(DetailPart("HasHeroButtons/满级")->ActiveInHierarchy());
  EXPECT_FALSE(DetailPart("HasHeroButtons/升级消耗")->ActiveInHierarchy()) << "no price at the top";
  EXPECT_FALSE(DetailPart("HasHeroButtons/升级按钮")->ActiveInHierarchy());
  EXPECT_FALSE(DetailPart("HasHeroButtons/突破按钮")->ActiveInHierarchy());

  const int cost = progression::HeroProgress::NextFragmentCost(101);
  // Exactly the price, so the fragments must come out at 0 afterwards.
  store.SetInt("HeroFragment101", cost);
  Detail()->Show(101);
  EXPECT_TRUE(DetailPart("HasHeroButtons/升星按钮/红点")->ActiveInHierarchy());
  Tap(DetailPart("HasHeroButtons/升星按钮"));
  HeroLevel level, next;
  HeroManager::GetLevel(101, level, next);
  // Grade goes from 1 to 2 and the level is kept.
  EXPECT_EQ(level, HeroLevel::Create(2, top));
  EXPECT_EQ(HeroManager::GetFragment(101), 0);
  EXPECT_EQ(ResultTitle(), "觉醒成功");
  auto* result = engine::ViewManager::Instance()
                     .Fetch(HeroUpLevelOrUpgradePopup::PopupName)
                     ->View<HeroUpLevelOrUpgradePopup>();
  // Grade 2 lights the first two of five stars at tier 1.
  EXPECT_EQ(result->星级展示->Tiers(), (std::vector<int>{1, 1, 0, 0, 0}));
  Seconds(0.5);
  EXPECT_TRUE(Screenshot("hero_result_awaken.png"));
}

TEST_F(HeroPageTest, StatPanelComesBackWhenAHeroIsPutUp) {
  Own(101, HeroLevel::One);
  HeroPanel* page = Open();
  HeroStatPanel* stats = page->statPanel.Get();
  ASSERT_NE(stats, nullptr);
  EXPECT_FALSE(stats->Shown()) << "an empty line-up hides it";
  // The line-up changes through the manager and not by a tap, so the page has to notice it by
  // itself.
  HeroManager::AddUpHero(101);
  Frames(2);
  EXPECT_TRUE(stats->Shown());
  EXPECT_EQ(stats->武力->text, std::to_string(progression::HeroLineup::Totals()[0]));
  // Hero id 0 in slot 0 empties the slot.
  HeroManager::SetUpHeroId(0, 0);
  Frames(2);
  EXPECT_FALSE(stats->Shown());
  // The second time matters: a panel that has been hidden once must still be able to return.
  HeroManager::AddUpHero(101);
  Frames(2);
  EXPECT_TRUE(stats->Shown()) << "and again";
}

TEST_F(HeroPageTest, AnAdOpenedSlotRunsOutInTheAppAndItsHeroLeavesTheLineUp) {
  Own(101, HeroLevel::One);
  Own(203, HeroLevel::One);
  // Slots count from 0, so this opens the second one, the slot that 203 is put into below.
  progression::HeroSlotManager::Instance().UnlockAdSlot(1);
  HeroManager::SetUpHeroId(101, 0);
  HeroManager::SetUpHeroId(203, 1);
  HeroPanel* page = Open();
  EXPECT_EQ(Ids(page->SlotCards()), (std::vector<int>{101, 203}));
  HeroSlot* slot = page->upHeroPlaceHolders[1].Get();
  EXPECT_EQ(slot->解锁CD文字->text, "2:00:00后锁住");
  // 7,200,000 ms is the two hours on the label.
  clock.AdvanceMillis(7200'000);
  Frames(3);
  // The default of -1 tells a slot written back to 0 from a key that is simply absent.
  EXPECT_EQ(store.GetInt("HeroUp_1", -1), 0);
  EXPECT_EQ(HeroManager::GetUpHeros(), std::vector<int>{101});
  EXPECT_EQ(Ids(page->SlotCards()), std::vector<int>{101});
  EXPECT_EQ(Ids(page->GridCards(true)), std::vector<int>{203});
  EXPECT_TRUE(slot->lockedImage->ActiveSelf());
  EXPECT_EQ(slot->lockText1->text, "通过6关");

  // The slot's ad opens it again through the reward cards; the next slot only says what opens it.
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  // The third slot asks for no ad: a tap gives just the tip.
  Tap(page->upHeroPlaceHolders[2]->GetGameObject());
  EXPECT_TRUE(cards.titles.empty());
  EXPECT_EQ(Tip(), "通过20关解锁武将槽");
  Tap(slot->GetGameObject());
  ASSERT_EQ(cards.titles, std::vector<std::string>{"解锁英雄槽位"});
  cards.Settle(progression::BuyResult::Success);
  Frames(3);
  // One slot open by level plus the one the ad opened again.
  EXPECT_EQ(progression::HeroConfig::HeroCountInCombat(), 2);
  EXPECT_FALSE(slot->lockedImage->ActiveSelf());
}

// The pages are installed but none is opened, so the expiry cannot hang on a page's own update.
// The first check shows that the slot stays open while time is left.
TEST_F(HeroPageTest, TheAppRunsTheSlotExpiryWithoutAnyPageOpen) {
  InstallHeroAndMilitaryPages();
  progression::HeroSlotManager::Instance().UnlockAdSlot(1);
  Frames(1);
  EXPECT_TRUE(progression::HeroSlotManager::广告武将位解锁.Get("1"));
  clock.AdvanceMillis(7200'000);
  Frames(1);
  EXPECT_FALSE(progression::HeroSlotManager::广告武将位解锁.Get("1"));
}

// Needs no fixture: a bare engine and a root rectangle are enough to build the widget.
TEST(StarDisplay, StarsShowTiersThenANumber) {
  engine::Engine world;
  engine::GameObject* root = world.CreateObject("Root");
  root->AddComponent<engine::RectTransform>();
  StarDisplay* stars = StarDisplay::Build(root, {0, 0, 300, 50}, 50);
  // Five stars share the grade: each full five raises them all by a tier, and the rest goes to the
  // stars from the left. Grade 7 is one full five and two over, giving 2, 2, 1, 1, 1. Grade 15
  // fills all at tier 3, and 16 no longer fits, so a number is shown.
  struct Case {
    int grade;
    std::vector<int> tiers;  // empty: the number form
  } cases[] = {{0, {0, 0, 0, 0, 0}}, {3, {1, 1, 1, 0, 0}},  {5, {1, 1, 1, 1, 1}},
               {7, {2, 2, 1, 1, 1}}, {15, {3, 3, 3, 3, 3}}, {16, {}}};
  for (const Case& c : cases) {
    stars->SetGrade(c.grade);
    EXPECT_EQ(stars->Tiers(), c.tiers) << c.grade;
    EXPECT_EQ(stars->ShowsNumber(), c.tiers.empty()) << c.grade;
  }
  // Reads the number left by the last case, 16.
  EXPECT_EQ(stars->数字等级->text, "16");
}

}  // namespace
}  // namespace siege::shell::testing
