/*
 * Tests the pass card from its summary on the arena page to the claims in its popup and the badge
 * on the arena tab. A test opens the home, sets the score in the store and then opens the popup,
 * so the rows are built from that score. Free and ad rewards are claimed through the rows, and
 * balances, claim records and active parts are read some frames later.
 */
#include <gtest/gtest.h>

#include <string>

#include "arena/pass/PassCardManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/ui/ViewManager.h"
#include "progression/FakeRewardCards.h"
#include "shell/HomeFixture.h"
#include "shell/HomePages.h"
#include "shell/ShellUi.h"
#include "shell/arena/pass/PassCardPopup.h"
#include "shell/home/HomeLayout.h"
#include "shell/home/RedDotUtils.h"

namespace siege::shell {
namespace {

using arena::PassCardManager;
using economy::Currency;
using progression::BuyResult;

class PassCardPopupTest : public testing::HomeFixture {
 protected:
  // The manager's state is reached through static calls and would carry over between tests, so it
  // is reset on both sides of each one.
  PassCardPopupTest() : cards_(ads) { PassCardManager::ResetForTests(); }
  ~PassCardPopupTest() override { PassCardManager::ResetForTests(); }

  void SetScore(int score) { store.SetInt(economy::PlayerAssetsManager::PrefPassCard, score); }
  int Balance(Currency c) { return economy::PlayerAssetsManager::Instance().GetFinancial(c); }
  PassCardPopup* Open() {
    engine::Popup* popup = PassCardPopup::ShowPassCardRewardPopup();
    Frames(30);
    return popup ? popup->View<PassCardPopup>() : nullptr;
  }
  static bool Active(const engine::ObjectRef& o) { return o.Get() && o.Get()->ActiveInHierarchy(); }
  // Presses only what a player could press; tests call `OnGetReward` directly to get past the
  // button's state. A failed assertion here leaves `Press` but not the calling test.
  static void Press(engine::Handle<engine::Button>& b) {
    ASSERT_TRUE(b.Get() && b->GetGameObject()->ActiveInHierarchy() && b->interactable);
    b->onClick.Invoke();
  }

  // Must stay declared above `cards_`: members are built in order of declaration, and `cards_`
  // takes this object in its constructor.
  progression::testing::FakeRewardCards ads;

 private:
  progression::ScopedRewardCardService cards_;
};

TEST_F(PassCardPopupTest, SummaryShowsTheTierAndOpensThePassCard) {
  OpenHome(25);
  // 12 points give tier 2 with 2 of the 10 points towards tier 3, hence the text 2/10 and a fill
  // of 0.2.
  SetScore(12);
  engine::GameObject* canvas = ShellUi::MakeCanvas("Arena");
  UIPassCard* card = UIPassCard::Build(canvas, 40, 400);
  EXPECT_EQ(card->通行证等级->text, "2");
  EXPECT_EQ(card->进度条文字->text, "2/10");
  EXPECT_FLOAT_EQ(card->通行证进度->fillAmount, 0.2f);
  EXPECT_EQ(card->奖励道具->text->text, "x300") << "tier 3's free reward comes next";
  EXPECT_TRUE(card->GetGameObject()->Find("红点")->ActiveInHierarchy());
  Frames(2);
  KeepScreenshot("pass_card_summary.png");

  card->GetComponent<engine::Button>()->onClick.Invoke();
  Frames(30);
  EXPECT_TRUE(engine::ViewManager::Instance().IsShowing(PassCardPopup::PopupName));
  EXPECT_TRUE(Shows("通行证积分 12"));
  EXPECT_TRUE(Shows("第1赛季"));
}

TEST_F(PassCardPopupTest, RowsShowReachedClaimedAndLockedTiers) {
  OpenHome(25);
  // 15 points reach tiers 1 and 2 but not 3. With tier 1's free reward recorded as taken, the
  // first three rows are claimed, open and locked. The ad reward has its own record, so its button
  // stays on row one.
  SetScore(15);
  PassCardManager::设置普通奖励领取记录(1);
  PassCardPopup* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_GE(view->passCardListView.size(), 3u);
  PassCardItemComponent& first = *view->passCardListView[0];
  PassCardItemComponent& third = *view->passCardListView[2];
  EXPECT_TRUE(Active(first.已领取_普通));
  EXPECT_FALSE(first.普通领取->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(first.高级领取->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(Active(third.未解锁_普通));
  EXPECT_TRUE(Active(third.未解锁_高级));
  EXPECT_EQ(third.等级背景->sprite, "passcard_level_off");

  view->passCardListView[1]->OnGetReward(false);
  Frames(2);
  EXPECT_EQ(Balance(Currency::Gold), 200);
  EXPECT_TRUE(Active(view->passCardListView[1]->已领取_普通));
  // The repeat pays nothing: gold stays at 200 and only the tip changes. The locked third row
  // answers with a tip of its own.
  view->passCardListView[1]->OnGetReward(false);
  Frames(2);
  EXPECT_EQ(Tip(), "已领取！");
  EXPECT_EQ(Balance(Currency::Gold), 200);
  third.OnGetReward(false);
  Frames(2);
  EXPECT_EQ(Tip(), "未能达到领取条件！");
}

TEST_F(PassCardPopupTest, AdClaimWaitsForItsAdAndATapMeanwhileStartsNoOther) {
  OpenHome(25);
  SetScore(5);
  PassCardPopup* view = Open();
  ASSERT_NE(view, nullptr);
  PassCardItemComponent& row = *view->passCardListView[0];

  Press(row.高级领取);
  EXPECT_EQ(ads.titles.size(), 1u);
  EXPECT_FALSE(row.高级领取->interactable) << "the button waits for the ad";
  // This call bypasses the disabled button, so the row itself has to refuse while its ad is open.
  row.OnGetReward(true);
  EXPECT_EQ(ads.titles.size(), 1u);

  ads.Settle(BuyResult::Fail);
  Frames(2);
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "");
  EXPECT_EQ(Balance(Currency::Diamond), 0);
  // `Press` insists on an interactable button, so this also shows that the failed ad gave the
  // button back.
  Press(row.高级领取);
  ads.Settle(BuyResult::Success);
  Frames(30);
  // A claimed tier is written as its number and a comma; the badge test below writes its records
  // in the same form.
  EXPECT_EQ(PassCardManager::获取通行证高级奖励记录(), "1,");
  EXPECT_EQ(Balance(Currency::Diamond), 6);
  EXPECT_TRUE(Active(row.已领取_高级));
  EXPECT_TRUE(Shows("恭喜获得"));
  KeepScreenshot("pass_card_ad_claim.png");
}

TEST_F(PassCardPopupTest, ArenaTabBadgeAsksThePassCardOnceTheArenaPageExists) {
  OpenHome(25);
  SetScore(5);
  PassCardPopups::EnsureRegistered();
  // 5 points already leave tier 1 to be claimed, so the badge is dark here only because the arena
  // page is not registered.
  EXPECT_FALSE(RedDotUtils::CanShowArena()) << "a covered tab lights nothing";
  RegisterHomePage(HomeLayout::kArena, [](engine::GameObject& parent) {
    return ShellUi::MakePanel(&parent, "Arena", {0, 0, 10, 10});
  });
  EXPECT_TRUE(RedDotUtils::CanShowArena());
  // Both records are filled, since a waiting reward of either sort would keep the badge lit.
  PassCardManager::Set通行证普通奖励记录("1,");
  PassCardManager::Set通行证高级奖励记录("1,");
  EXPECT_FALSE(RedDotUtils::CanShowArena());
}

}  // namespace
}  // namespace siege::shell
