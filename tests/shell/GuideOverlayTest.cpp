/*
 * Checks the guide overlay on a live home screen: it dims the screen, leaves a hole over one
 * target and lets a tap through only there. The first two tests store finished steps before the
 * home opens, so that the guide manager picks the wanted step, then tap and read back both the
 * overlay and the step's record. The last one drives the presenter directly, with no step
 * involved, to see which of two stacked buttons gets the tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideManager.h"
#include "campaign/guide/GuidePresenter.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/ui/WidgetBuilder.h"
#include "shell/HomeFixture.h"
#include "shell/HomePages.h"
#include "shell/guide/GuideOverlay.h"
#include "shell/home/MergeUI.h"
#include "shell/home/TabGroup.h"

namespace siege::shell {
namespace {

// The shop chain's first step over the shop tab, once a shop page is registered.
class GuideOverlayTest : public testing::HomeFixture {
 protected:
  // The page is registered before any test opens the home screen, so the shop tab has something to
  // show when the tap selects it.
  GuideOverlayTest() {
    RegisterHomePage(HomeLayout::kShop, [](engine::GameObject& parent) {
      engine::GameObject* page = engine::WidgetBuilder::MakePanel(&parent, "Page", {0, 200, 1080, 1500});
      engine::WidgetBuilder::AddText(page, "Heading", "商店页", 60, {0, 0, 1080, 120});
      return page;
    });
  }
  // Marks step 10 as done and the third fight as over, which leaves the shop step, 11, next. Both
  // must be stored before the home opens.
  void OpenAfterTheBattleTutorial() {
    store.SetInt("GuideStep_10", 1);
    battle::ExpeditionManager::SetPlayerThreeExpeditionFight(false);
    OpenHome(8);
    Frames(3);
  }
  engine::Vec2 ShopTab() {
    return engine.FindObject("MergeMain/TabGroup/Tab_" + std::string(HomeLayout::kShop))
        ->GetComponent<engine::RectTransform>()
        ->CanvasBounds()
        .Center();
  }
  campaign::GuideManager& Manager() { return *campaign::GuideManager::Instance(); }
  // A missing overlay and an inactive one both count as not shown.
  bool OverlayShown() {
    engine::GameObject* o = engine.FindObject(GuideOverlay::kObjectName);
    return o && o->ActiveSelf();
  }
  MainTabs Selected() { return MergeUI::GetInstance()->tab->SelectedTab(); }
  // The window is half the reference canvas.
  engine::Color Pixel(engine::Vec2 p) {
    // For example, canvas point (900, 400) is read at window pixel (450, 200).
    return fe.GetRenderer().ReadPixel(static_cast<int>(p.x / 2), static_cast<int>(p.y / 2));
  }
};

TEST_F(GuideOverlayTest, TheShopStepDimsAllButTheTabAndOnlyATapInTheHoleReachesIt) {
  OpenAfterTheBattleTutorial();
  ASSERT_TRUE(OverlayShown());
  EXPECT_EQ(Manager().StepOnScreen(), 11);
  EXPECT_TRUE(Shows("主公，来抽取武将碎片吧"));
  Seconds(1.2);  // the hole has closed onto the tab
  KeepScreenshot("guide_overlay.png");
  const engine::Vec2 tab = ShopTab();
  const engine::Color inHole = Pixel({tab.x, tab.y - 40}), dimmed = Pixel({900, 400});
  // Takes the brightness of the same point with the overlay off, as a yardstick for the dimming. A
  // frame follows each switch so that the picture is drawn anew before it is read or used again,
  // and the overlay is back on for the taps below.
  const engine::Color litElsewhere = [&] {
    engine::GameObject* o = engine.FindObject(GuideOverlay::kObjectName);
    o->SetActive(false);
    Frames(1);
    engine::Color c = Pixel({900, 400});
    o->SetActive(true);
    Frames(1);
    return c;
  }();
  // Compares sums of the three channels: the dimmed point must have less than half of its undimmed
  // brightness.
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (litElsewhere.r + litElsewhere.g + litElsewhere.b) / 2)
      << "outside the hole the screen is dimmed";
  EXPECT_GT(inHole.r + inHole.g + inHole.b, dimmed.r + dimmed.g + dimmed.b)
      << "the tab shows through the hole";
  KeepScreenshot("guide_overlay2.png");

  // A tap beside the hole reaches nothing below and does not end the step.
  const MainTabs before = Selected();
  // Selection, overlay and step record are all checked afterwards, because a stray tap could leak
  // through to the page or end the step without doing the other.
  Tap({540, 900});
  Frames(2);
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(Selected(), before);
  EXPECT_FALSE(Manager().HasShown(11));

  Tap(tab);
  Frames(3);
  EXPECT_EQ(Selected(), MainTabs::Shop) << "the tap went through to the tab";
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Manager().HasShown(11));
  // Zero means that no step is on screen.
  EXPECT_EQ(Manager().StepOnScreen(), 0);
}

TEST_F(GuideOverlayTest, TheFreeDrawEndsOnTheChestsClaimButton) {
  // With step 12 stored as done, step 13 is free to appear as soon as a chest shows, so the draw
  // in the shop need not be played.
  store.SetInt("GuideStep_12", 1);
  OpenHome(8);
  // Built by hand with 5 gold inside. It stays hidden until Show, which is what brings up the
  // step.
  engine::Popup* chest =
      economy::BonusUtils::GetLucyDraw({economy::BonusUtils::CurrencyToBonus(economy::Currency::Gold, 5)},
                                       economy::MoneyMethods::普通宝箱, true, "黄金宝箱");
  ASSERT_NE(chest, nullptr);
  chest->Show();
  Frames(3);
  ASSERT_TRUE(OverlayShown()) << "the step over the chest's claim button";
  EXPECT_EQ(Manager().StepOnScreen(), 13);
  Seconds(1.2);
  // The label sits under the dim, so the tap goes by place, as a player's would.
  engine::Handle<engine::Popup> kept(chest);
  Tap(chest->GetGameObject()
          ->Find("Container/ClaimBtn")
          ->GetComponent<engine::RectTransform>()
          ->CanvasBounds()
          .Center());
  Seconds(0.4);
  EXPECT_FALSE(kept.Get()) << "the tap in the hole reached the claim button; the chest hid and went";
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Manager().HasShown(13));
}

TEST_F(GuideOverlayTest, PassThroughStopsAtTheFirstButtonUnderTheHole) {
  OpenHome(8);
  Frames(2);
  // Two buttons stacked in the hole: only the front one hears the tap.
  engine::GameObject* root = engine.FindObject("MergeMain");
  int back = 0, front = 0;
  // Both buttons cover the same rectangle, whose centre is (340 + 200, 800 + 100) = (540, 900),
  // the point tapped below. The one added later lies in front.
  engine::WidgetBuilder::AddButton(root, "Back", "btn_green", {340, 800, 400, 200}, "", [&] { ++back; });
  engine::Button* f = engine::WidgetBuilder::AddButton(root, "Front", "btn_yellow", {340, 800, 400, 200}, "",
                                                       [&] { ++front; });
  campaign::GuidePresenter* presenter = Manager().presenter.Get();
  ASSERT_NE(presenter, nullptr);
  presenter->StartGuide();
  // The hole is put over the front button, yet the back one lies under it just as fully. Only the
  // rule of stopping at the first button keeps its count at 0.
  presenter->Focus(f->GetGameObject());
  Frames(2);
  Tap({540, 900});
  Frames(1);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  // A tap in the hole sets both flags, since it is a tap on the focus and also a tap anywhere.
  EXPECT_TRUE(presenter->focusClicked);
  EXPECT_TRUE(presenter->anyClicked);
}

}  // namespace
}  // namespace siege::shell
