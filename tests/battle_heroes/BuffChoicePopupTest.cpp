/*
 * Runs the buff choice through its real popup and HUD strip, checking what the player sees and
 * when. A pick opens the popup, its reels come to rest on the offered cards, and a tap on a card
 * starts a purchase that the test settles by hand. A bought buff then appears as an icon on the
 * strip, where a long press brings up its tooltip. Time moves only when a test advances it, so the
 * waits are chosen to fall just before or after each delay.
 */
#include <gtest/gtest.h>

#include "BuffTablesFixture.h"
#include "battle_heroes/buffs/BuffChoiceLayout.h"
#include "battle_heroes/buffs/BuffIconItem.h"
#include "battle_heroes/buffs/UIExpeditionBuffSelectMgr.h"
#include "core/EventName.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/UiSystem.h"
#include "engine/ui/ViewManager.h"

namespace siege::battle_heroes {
namespace {

using progression::BuyResult;

// The popup and the HUD strip built from the layout, driven frame by frame.
class BuffChoicePopup : public testing::BuffChoiceFixture {
 protected:
  // Joins the manager to the built screen, so opening or closing a pick shows or hides the popup.
  BuffChoicePopup() { BuffChoiceLayout::AttachScreen(*mgr); }

  engine::Popup* Popup() {
    return engine::ViewManager::Instance().Fetch(UIExpeditionBuffSelectMgr::kPopupName);
  }
  UIExpeditionBuffSelectMgr* View() { return Popup()->View<UIExpeditionBuffSelectMgr>(); }
  bool Showing() { return engine::ViewManager::Instance().IsShowing(UIExpeditionBuffSelectMgr::kPopupName); }

  engine::UiSystem ui{world};
  engine::Input input;
};

TEST_F(BuffChoicePopup, ReelsSpinToTheOfferAndTheButtonsComeInTime) {
  mgr->ShowFirstBuffShow();
  ASSERT_TRUE(Showing());
  UIExpeditionBuffSelectMgr* view = View();
  EXPECT_EQ(view->titleName->text, "幸运祝福");
  EXPECT_FALSE(view->换一换->ActiveSelf());
  EXPECT_FALSE(view->backbtn->ActiveSelf());
  const std::vector<int> ids = mgr->OfferedIds();
  for (size_t k = 0; k < 3; ++k) {
    // Cell 0 of each reel holds the offered card and the cells after it are decoys; reel k matches
    // offer k.
    BuffItem* offered = view->m_BuffItems[k][0];
    ASSERT_TRUE(offered->info);
    EXPECT_EQ(offered->info->skill_uid, ids[k]);
    EXPECT_EQ(offered->m_Level->text, "Lv." + std::to_string(offered->info->quality));
    // Only the quality-2 card of the first pick is recommended.
    EXPECT_EQ(offered->推荐->ActiveSelf(), offered->info->quality == 2);
    EXPECT_GT(view->m_BuffScrollList[k]->anchoredPosition.y, 0) << "the reels start on a decoy";
  }
  // The checks at 4.4 s and 4.6 s bracket the close button's arrival. With 4 s counted from the
  // start of the spin, the spin itself begins roughly half a second after the popup opens.
  Seconds(4.4);
  EXPECT_FALSE(view->backbtn->ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(view->backbtn->ActiveSelf()) << "the close button comes 4 s after the spin starts";
  EXPECT_TRUE(view->IsSpinDone());
  for (auto* content : view->m_BuffScrollList) EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(BuffChoicePopup, TappingACardBuysItAndTheSecondPickShowsTheReRollLater) {
  mgr->ShowFirstBuffShow();
  UIExpeditionBuffSelectMgr* view = View();
  BuffItem* offered = view->m_BuffItems[1][0];
  const int id = offered->info->skill_uid;
  EXPECT_FALSE(view->m_BuffItems[1][1]->button->interactable) << "decoys cannot be bought";
  // A tap on the card once the reels stand, through the interface's pointer routing.
  Seconds(2.6);
  // The tap point below is taken from the card's current bounds, so the popup must have finished
  // moving first.
  engine::TweenManager::Default().KillAll(true);  // the popup's show animation
  input.Tap(offered->m_Back->GetGameObject()->GetComponent<engine::RectTransform>()->CanvasBounds().Center());
  // The order counts: the tap is queued, the new frame picks it up, and only then does the
  // interface route it to the card.
  input.BeginFrame();
  ui.ProcessInput(input);
  Seconds(0.1);
  // One recorded title shows that the tap reached the purchase; nothing is bought until the result
  // is settled.
  ASSERT_EQ(cards.titles.size(), 1u);
  cards.Settle(BuyResult::Success);
  Seconds(0.1);
  EXPECT_FALSE(Showing());
  // The owned buff shows on the HUD strip.
  auto icons = mgr->content->GetComponentsInChildren<BuffIconItem>();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0]->info.skill_uid, id);
  EXPECT_EQ(icons[0]->m_Icon->sprite, BuffIconSprite(icons[0]->info));

  // Together with the 0.1 s above this makes 0.6 s since the purchase, just past the 0.5 s wait
  // before the second pick.
  Seconds(0.5);
  ASSERT_TRUE(Showing());
  // The view pointer from the first pick is still good, as the second pick reuses the same popup.
  EXPECT_EQ(view->titleName->text, "加倍祝福");
  EXPECT_FALSE(view->换一换->ActiveSelf());
  Seconds(3.1);
  EXPECT_TRUE(view->换一换->ActiveSelf()) << "the re-roll comes 3 s after the second offer";
  // An empty place has no info, so the check on info must come before the read of its quality.
  // This pick recommends quality 3 where the first recommended quality 2.
  for (auto& reel : view->m_BuffItems)
    EXPECT_EQ(reel[0]->推荐->ActiveSelf(), reel[0]->info && reel[0]->info->quality == 3);

  view->OnClose();
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(mgr->IsOpen());
}

// Held 0.7 s of real time, an owned buff shows its tooltip until released; a
// shorter press only raises the hide.
TEST_F(BuffChoicePopup, AnOwnedBuffShowsItsTooltipOnALongPress) {
  mgr->OnSelectBuff(testing::Buff(801, BuffType::护盾, 1));
  auto icons = mgr->content->GetComponentsInChildren<BuffIconItem>();
  ASSERT_EQ(icons.size(), 1u);
  // The tooltip component sits on the parent of the strip's content, not on the icons.
  auto* tips = mgr->content->Parent()->GetComponent<BuffTipsMgr>();
  ASSERT_NE(tips, nullptr);
  engine::GameObject* tooltip = tips->tooltipObject->GetGameObject();
  std::vector<bool> raised;
  auto sub = world.Events().AddListener<bool, ExpeditionBuffData, engine::RectTransform*>(
      core::EventName::OnShowBuffTips,
      [&](bool show, const ExpeditionBuffData&, engine::RectTransform*) { raised.push_back(show); });
  engine::PointerEventData press;
  icons[0]->OnPointerDown(press);
  Seconds(0.5);
  icons[0]->OnPointerUp(press);
  // The press lasted 0.5 s, short of the 0.7 s hold, so the release raises a single false and no
  // true came before it.
  EXPECT_EQ(raised, std::vector<bool>{false});
  EXPECT_FALSE(tooltip->ActiveSelf());

  icons[0]->OnPointerDown(press);
  Seconds(0.75);
  EXPECT_TRUE(tooltip->ActiveSelf());
  EXPECT_EQ(tips->m_BuffName->text, "buff801");
  icons[0]->OnPointerUp(press);
  EXPECT_FALSE(tooltip->ActiveSelf());
  // The first false is from the short press; the true and the second false are the long press and
  // its release.
  EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
  // The listener writes to a local vector, so it has to go before the test returns.
  world.Events().RemoveListener(sub);
}

}  // namespace
}  // namespace siege::battle_heroes
