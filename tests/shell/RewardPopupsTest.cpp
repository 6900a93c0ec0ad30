/*
 * Follows rewards from the popup that shows them to the icons that fly to the counters.
 * `BonusUtils` builds claim and chest popups from a reward list; when one has closed,
 * `event_rewardPopupClose` carries its list, and `RecycleAnimator` answers that event by throwing
 * icons. The fixture listens to the same event, so a test can tell when and how often it came. The
 * last test covers the popup that gives stamina or currency for diamonds or an ad. Tests that show
 * popups call `OpenHome` first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/result/ResultRewardPopup.h"
#include "campaign/ExpeditionStaminaMgr.h"
#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "economy/rewards/BonusSpawn.h"
#include "economy/rewards/BonusUtils.h"
#include "economy/rewards/ClaimRewardView.h"
#include "economy/rewards/GameBonusListView.h"
#include "economy/rewards/RewardItem.h"
#include "engine/EventBus.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "progression/FakeRewardCards.h"
#include "shell/HomeFixture.h"
#include "shell/rewards/RecycleAnimator.h"
#include "shell/rewards/RewardPopups.h"
#include "shell/rewards/看广告获取资源弹窗.h"

namespace siege::shell {
namespace {

using economy::BonusResult;
using economy::BonusType;
using economy::BonusUtils;
using economy::Currency;
using economy::MoneyMethods;

BonusResult Gold(int n) { return BonusUtils::CurrencyToBonus(Currency::Gold, n); }
BonusResult Diamond(int n) { return BonusUtils::CurrencyToBonus(Currency::Diamond, n); }

class RewardPopupsTest : public testing::HomeFixture {
 protected:
  RewardPopupsTest() {
    // Only the length of each list is kept: `closed` equal to {2} means one event that carried two
    // rewards.
    closeSub = engine.Events().AddListener<std::vector<BonusResult>>(
        core::EventName::event_rewardPopupClose,
        [this](const std::vector<BonusResult>& list) { closed.push_back(list.size()); });
  }
  int Balance(Currency c) { return economy::PlayerAssetsManager::Instance().GetFinancial(c); }
  // Texts come back in cell order, so comparing them also checks the order of the rewards.
  std::vector<std::string> CellTexts(engine::Popup* p) {
    std::vector<std::string> out;
    for (economy::RewardItem* cell : p->View<economy::GameBonusListView>()->Cells())
      out.push_back(cell->text->text);
    return out;
  }
  engine::Subscription closeSub;
  std::vector<size_t> closed;
};

TEST_F(RewardPopupsTest, ClaimCreditsOnceUnlessDisplayOnlyAndTheCloseEventFollowsTheHide) {
  OpenHome(8);
  struct Case {
    const char* name;
    bool onlyDisplay;
    int goldAfter, diamondAfter;
  };
  for (const Case& c : {Case{"display only", true, 0, 0}, Case{"claim credits", false, 120, 5}}) {
    SCOPED_TRACE(c.name);
    // Only the two balances and the recorded events are cleared between rows, since the home stays
    // open across them.
    store.DeleteKey(economy::PlayerAssetsManager::PrefGold);
    store.DeleteKey(economy::PlayerAssetsManager::PrefDiamond);
    closed.clear();
    engine::Popup* p =
        BonusUtils::GetRewardClaim({Gold(120), Diamond(5)}, MoneyMethods::每日签到, c.onlyDisplay);
    ASSERT_NE(p, nullptr);
    // Building the popup does not show it; the caller does, here directly and elsewhere through
    // `ShowQueued`.
    p->Show();
    Frames(2);
    EXPECT_EQ(CellTexts(p), (std::vector<std::string>{"x120", "x5"}));
    Seconds(1.2);
    KeepScreenshot("reward_popup.png");
    auto* view = p->View<economy::ClaimRewardView>();
    EXPECT_EQ(view->Extra(), MoneyMethods::每日签到);
    // Claimed twice with a multiplier of 2, yet the gold ends at 120, not 240: the argument
    // changes nothing and the second claim pays nothing. For a display-only popup both balances
    // stay 0.
    view->领取(2);
    view->领取(2);
    EXPECT_EQ(Balance(Currency::Gold), c.goldAfter) << "once, the multiplier unused";
    EXPECT_EQ(Balance(Currency::Diamond), c.diamondAfter);
    EXPECT_TRUE(closed.empty()) << "raised after the hide, not on the claim";
    // The event waits until the hide has run its course, hence the 0.4 s before `closed` is read.
    p->Hide();
    Seconds(0.4);
    EXPECT_EQ(closed, std::vector<size_t>{2});
  }
}

TEST_F(RewardPopupsTest, TheBattleResultShowsItsCreditedRewardsInTheEconomysPopup) {
  OpenHome(8);
  // The rewards go in as display only, so the tap on 领取 below closes the popup and the gold stays
  // at 0.
  engine::Popup* p = battle::ResultRewardPopup::Show({Gold(200), Diamond(10)});
  ASSERT_NE(p, nullptr);
  auto* view = p->View<economy::ClaimRewardView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->onlyDisplay) << "the result screen credited them already";
  Frames(2);
  EXPECT_EQ(CellTexts(p), (std::vector<std::string>{"x200", "x10"}));
  TapText("领取");
  Seconds(0.4);
  EXPECT_EQ(Balance(Currency::Gold), 0);
  EXPECT_EQ(closed, std::vector<size_t>{2}) << "the close event once, not once per layer";
}

TEST_F(RewardPopupsTest, EveryRewardGetsItsOwnPopupInstance) {
  OpenHome(8);
  // Two calls must give two popups; with a shared one the second list would replace the first
  // before it was seen.
  engine::Popup* a = BonusUtils::GetRewardClaim({Gold(10)}, MoneyMethods::普通领取, true);
  engine::Popup* b = BonusUtils::GetRewardClaim({Diamond(3)}, MoneyMethods::普通领取, true);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // The queue shows one popup at a time, so `b` appears only after `a` has closed. At the end
  // `closed` holds a single 1, as `b` is still on screen.
  engine::ViewManager::Instance().ShowQueued(a);
  engine::ViewManager::Instance().ShowQueued(b);
  Frames(2);
  EXPECT_TRUE(a->IsShowing());
  EXPECT_FALSE(b->IsShowing()) << "the second waits for the first";
  EXPECT_TRUE(Shows("领取"));
  TapText("领取");
  Seconds(0.4);
  EXPECT_TRUE(b->IsShowing());
  EXPECT_EQ(CellTexts(b), std::vector<std::string>{"x3"});
  EXPECT_EQ(closed, std::vector<size_t>{1});
}

TEST_F(RewardPopupsTest, ChestSkipWaitsForMinDurationThenShowsEveryCellAtOnce) {
  OpenHome(8);
  // `wait` is the time in seconds before the skip is clicked. A `poppedAfterSkip` of -1 is no
  // count: it says that the click must change nothing.
  struct Case {
    const char* name;
    std::vector<BonusResult> rewards;
    double wait;
    int poppedAfterSkip;
  };
  const std::vector<BonusResult> five = {Gold(1), Gold(2), Gold(3), Diamond(4), Diamond(5)};
  for (const Case& c : {Case{"too early", five, 0.2, -1}, Case{"after min duration", five, 1.05, 5},
                        Case{"empty list", {}, 0, 0}}) {
    SCOPED_TRACE(c.name);
    engine::Popup* p = BonusUtils::GetLucyDraw(c.rewards, MoneyMethods::普通宝箱, true, "神奇宝箱");
    ASSERT_NE(p, nullptr);
    // The chest's name picks its picture, 神奇宝箱 giving `box_miracle_open`.
    EXPECT_EQ(p->View<economy::宝箱图片设置>()->开启->sprite, "box_miracle_open");
    p->Show();
    Frames(1);
    auto* list = p->View<economy::GameBonusListView>();
    auto* skip = p->View<economy::BonusSpawnSkip>();
    Frames(2);
    // An empty list has no cells to hide, so the mask stays off; the skip is still called and must
    // leave the count at 0.
    EXPECT_EQ(skip->skipMaskButton->GetGameObject()->ActiveSelf(), !c.rewards.empty())
        << "shown exactly while cells are hidden";
    // 0.2 s and 1.05 s lie on either side of the minimum time, so the same click is ignored in one
    // row and shows all five cells in the other.
    Seconds(c.wait);
    const int before = list->PopCount();
    skip->OnSkipClicked();
    Frames(1);
    if (c.poppedAfterSkip < 0) {
      EXPECT_EQ(list->PopCount(), before) << "nothing before the minimum time";
      EXPECT_LT(list->PopCount(), 5);
    } else {
      EXPECT_EQ(list->PopCount(), c.poppedAfterSkip);
      EXPECT_TRUE(list->AllPopped());
      // Skipped cells must stand at full size one frame after the click and not still be growing.
      for (economy::RewardItem* cell : list->Cells())
        EXPECT_FLOAT_EQ(cell->GetComponent<engine::RectTransform>()->localScale.x, 1);
      EXPECT_FALSE(skip->skipMaskButton->GetGameObject()->ActiveSelf());
    }
    p->Hide();
    Seconds(0.4);
  }
}

TEST_F(RewardPopupsTest, ChestThrowsOneCellEveryFifthOfASecondOnceOpen) {
  OpenHome(8);
  engine::Popup* p =
      BonusUtils::GetLucyDraw({Gold(1), Gold(2), Gold(3)}, MoneyMethods::普通宝箱, true, "黄金宝箱");
  p->Show();
  auto* list = p->View<economy::GameBonusListView>();
  // Nothing is out at 0.45 s. The samples at 0.65, 0.85, 1.05 and 1.25 s then give 1, 2, 3 and 3;
  // the last one shows that the throwing stops with the list.
  Seconds(0.45);
  EXPECT_EQ(list->PopCount(), 0) << "the chest is still closed";
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    Seconds(0.2);
    counts.push_back(list->PopCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3}));
  Seconds(0.5);
  KeepScreenshot("chest_popup.png");
}

TEST_F(RewardPopupsTest, StairsGivesTheIconCountOfAnAmount) {
  // `count` is 64 bits wide because the last row, five billion, does not fit in 32. Zero and
  // negative amounts give no icons, 4 and 5 give one per unit, larger amounts grow slowly (50
  // gives 8, 999 gives 14), and both 1000 and five billion give 25.
  struct Case {
    int64_t count;
    int icons;
  };
  for (const Case& c :
       {Case{0, 0}, Case{-3, 0}, Case{4, 4}, Case{5, 5}, Case{50, 8}, Case{99, 10}, Case{100, 10},
        Case{500, 13}, Case{999, 14}, Case{1000, 25}, Case{5'000'000'000LL, 25}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(RecycleAnimator::Stairs(c.count), c.icons);
  }
}

TEST_F(RewardPopupsTest, FlyInStartsOneRewardAFrameInListOrderToItsCounter) {
  OpenHome(8);
  auto* animator = engine.FindObject("MergeMain/RecycleAnimator")->GetComponent<RecycleAnimator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->m_GoldPosition && animator->m_DiamondPosition && animator->m_FragmentPosition)
      << "the counters and the hero tab registered";
  BonusResult dan(BonusType::DanScore, {}, 0, 0);
  // The reward without icons sits between two that have them, so the frame it takes shows up in
  // the counts.
  dan = BonusResult(std::string_view("4,30"));
  std::vector<int> perFrame;
  engine.Events().Raise<std::vector<BonusResult>>(core::EventName::event_rewardPopupClose,
                                                  std::vector<BonusResult>{Gold(4), dan, Diamond(3)});
  // Read before any frame has run, so the first icon must have been thrown inside `Raise` itself.
  // After that, `perFrame[i]` is the count after i frames.
  perFrame.push_back(animator->FlyingCount());
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    perFrame.push_back(animator->FlyingCount());
  }
  // Each reward throws its first icon the frame it starts; later icons follow 0.01–0.04 s apart.
  EXPECT_EQ(perFrame[0], 1) << "the gold starts at once";
  // Gold(4) makes four icons, thrown one after another, so this is an upper bound and not an exact
  // count.
  EXPECT_LE(perFrame[1], 3) << "the dan score (no icons) takes the next frame";
  EXPECT_GE(perFrame[2], perFrame[1] + 1) << "the diamonds start the frame after";
  Seconds(3);
  EXPECT_EQ(animator->FlyingCount(), 0) << "every icon has gone";

  // Each icon ends on its counter.
  engine.Events().Raise<std::vector<BonusResult>>(core::EventName::event_rewardPopupClose,
                                                  std::vector<BonusResult>{Diamond(1)});
  engine::GameObject* icon = nullptr;
  for (int i = 0; i < animator->GetGameObject()->ChildCount(); ++i)
    if (animator->GetGameObject()->GetChild(i)->Name() == RecycleAnimator::ItemName)
      icon = animator->GetGameObject()->GetChild(i);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "icon_diamond");
  // The icon is destroyed when it lands. The handle then turns false and ends the loop below,
  // where the raw pointer would dangle.
  engine::Handle<engine::GameObject> h(icon);
  engine::Vec2 last{};
  engine.Events().Raise<std::vector<BonusResult>>(core::EventName::event_rewardPopupClose,
                                                  std::vector<BonusResult>{Gold(500), Diamond(60)});
  Seconds(0.45);
  KeepScreenshot("fly_in.png");
  while (h) {
    // Overwritten each frame, so `last` ends as the position one frame before the icon vanished;
    // the tolerance of 40 leaves room for that last step.
    last = h->GetComponent<engine::RectTransform>()->CanvasBounds().Center();
    Frames(1);
  }
  const engine::Vec2 counter = animator->m_DiamondPosition->CanvasBounds().Center();
  EXPECT_NEAR(last.x, counter.x, 40);
  EXPECT_NEAR(last.y, counter.y, 40);
}

TEST_F(RewardPopupsTest, StaminaForDiamondsNeedsFiftyAndTheAdGrantsAfterThePopupClosed) {
  OpenHome(8);
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService scoped(cards);
  campaign::ExpeditionStaminaMgr::SetStamina(10);
  // One diamond under the price of 50: the purchase is refused with a tip, the popup stays open
  // and the stamina stays at 10.
  store.SetInt(economy::PlayerAssetsManager::PrefDiamond, 49);
  engine::Popup* p = 看广告获取资源弹窗::ShowStamina();
  Frames(2);
  EXPECT_EQ(p->Label(0)->text, "领取体力");
  auto* view = p->View<看广告获取资源弹窗>();
  EXPECT_FALSE(view->货币->ActiveSelf());
  EXPECT_TRUE(view->体力->ActiveSelf());
  view->CostGet();
  Frames(1);
  EXPECT_EQ(Tip(), "钻石不足");
  EXPECT_TRUE(p->IsShowing());
  EXPECT_EQ(campaign::ExpeditionStaminaMgr::OnGetStamina(), 10);
  // 60 − 50 leaves 10 diamonds, and the stamina goes from 10 to 25. This time the popup closes at
  // once.
  store.SetInt(economy::PlayerAssetsManager::PrefDiamond, 60);
  view->CostGet();
  EXPECT_EQ(campaign::ExpeditionStaminaMgr::OnGetStamina(), 25);
  EXPECT_EQ(Balance(Currency::Diamond), 10);
  EXPECT_FALSE(p->IsShowing());
  Seconds(0.4);

  // The ad is bought on the popup manager's host: closing the popup mid-ad still grants.
  engine::Popup* q = 看广告获取资源弹窗::ShowStamina();
  Frames(2);
  q->View<看广告获取资源弹窗>()->Get();
  ASSERT_EQ(cards.titles, std::vector<std::string>{"体力增加"});
  // Hidden while the ad is still open; the later success must add its 15 all the same, taking the
  // stamina from 25 to 40.
  q->Hide();
  Seconds(0.4);
  cards.Settle(progression::BuyResult::Success);
  Frames(2);
  EXPECT_EQ(campaign::ExpeditionStaminaMgr::OnGetStamina(), 40);

  engine::Popup* gold = 看广告获取资源弹窗::ShowCurrency(Currency::Gold);
  Frames(2);
  EXPECT_EQ(gold->Label(0)->text, "领取金币");
  auto* g = gold->View<看广告获取资源弹窗>();
  EXPECT_TRUE(g->获取金币->ActiveSelf());
  EXPECT_FALSE(g->获取钻石->ActiveSelf());
  EXPECT_EQ(g->货币图标->sprite, "icon_gold");
  EXPECT_THROW(BonusUtils::CurrencyToBonus(Currency::DanScore, 1), std::out_of_range);
  // Taken before the refused call: the error for a currency this popup does not offer must come
  // without leaving another popup on screen.
  const int showing = engine::ViewManager::Instance().ShowingCount();
  EXPECT_THROW(看广告获取资源弹窗::ShowCurrency(Currency::PassCardScore), std::out_of_range);
  EXPECT_EQ(engine::ViewManager::Instance().ShowingCount(), showing);
}

}  // namespace
}  // namespace siege::shell
