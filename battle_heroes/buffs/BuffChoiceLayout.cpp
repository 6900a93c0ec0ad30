/*
 * Makes the buff choice's widgets in code and ties them to the components that drive them.
 * AttachScreen is the entry for a battle: it sees that the popup's template is registered, builds
 * the HUD strip at once and hands the manager its show and hide actions. The popup's own widgets
 * come from BuildPopup, which the template carries. Cards and tooltip start with empty texts; the
 * view and the tips component fill them later through the pointers stored here.
 */
#include "battle_heroes/buffs/BuffChoiceLayout.h"

#include <string>

#include "battle/result/ResultUi.h"
#include "battle_heroes/buffs/BuffIconItem.h"
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "battle_heroes/buffs/UIExpeditionBuffSelectMgr.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"

namespace siege::battle_heroes {

namespace {

using battle::ResultUi;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

constexpr float kW = 1000, kH = 1360;
// Three reels and two gaps take 3 * 300 + 2 * 25 = 950 of the board's 1000.
constexpr float kReelW = 300, kReelH = 700, kReelGap = 25, kReelTop = 230;
const Color kRed = Color::Rgb(0xE8453C);

// Bold, centred text. Without outline, whatever outline AddText gave is removed.
engine::Text* Label(GameObject* parent, const char* name, const std::string& text, float size,
                    const engine::RectF& r, Color color = ResultUi::kInk, bool outline = false) {
  engine::Text* t = ResultUi::AddText(parent, name, text, size, r, TextAnchor::MiddleCenter, color);
  t->bold = true;
  if (!outline) t->outline.reset();
  return t;
}

// The "广告" tag of an ad-bought action, on the top right of its button.
GameObject* AdTag(GameObject* parent, const engine::RectF& r) {
  // The text scales with the tag: a height of 56 gives a size of 30.8 in a box 52.64 high.
  engine::Image* tag = ResultUi::AddImage(parent, "AdIcon", "btn_green", r);
  Label(tag->GetGameObject(), "Text", "广告", r.h * 0.55f, {0, 0, r.w, r.h * 0.94f}, engine::colors::White,
        true);
  return tag->GetGameObject();
}

// One card of a reel: quality back, icon in its ring, name, level, description.
BuffItem* MakeItem(GameObject* content, UIExpeditionBuffSelectMgr* view, int reel, int index) {
  // A card is exactly as large as the reel's window, so card i lies i * 700 down the content and
  // only one fits the window at rest.
  GameObject* card = ResultUi::MakePanel(content, "BuffItem" + std::to_string(index),
                                         {0, kReelH * static_cast<float>(index), kReelW, kReelH});
  auto* item = card->AddComponent<BuffItem>();
  item->mgr = view;
  item->reel = reel;
  item->m_Back = ResultUi::AddImage(card, "Back", "soldiers_icon_q2", {6, 6, kReelW - 12, kReelH - 12});
  item->m_Back->raycastTarget = true;  // the card's button takes its taps
  item->m_Frame = ResultUi::AddImage(card, "Frame", "frame_q2", {0, 0, kReelW, kReelH});
  engine::Image* iconBack = ResultUi::AddImage(card, "IconBack", "", {56, 66, 188, 188});
  iconBack->color = Color::Rgb(0x2B1A0E, 160);
  // Half of the 188 side, which rounds the plain square into a disc behind the icon.
  iconBack->cornerRadius = 94;
  item->m_Icon = ResultUi::AddImage(card, "Icon", "buff1", {60, 70, 180, 180});
  item->icon_bg = ResultUi::AddImage(card, "IconRing", "buff_r1", {44, 54, 212, 212});
  item->m_ItemName = Label(card, "Name", "", 50, {10, 280, kReelW - 20, 70}, engine::colors::White, true);
  item->m_Level = Label(card, "Level", "", 36, {10, 350, kReelW - 20, 50}, ResultUi::kGold, true);
  engine::Image* descBack = ResultUi::AddImage(card, "DescBack", "", {20, 410, kReelW - 40, 190});
  descBack->color = Color::Rgb(0xFFF6E2, 220);
  descBack->cornerRadius = 20;
  item->m_Describe = ResultUi::AddText(card, "Describe", "", 34, {34, 418, kReelW - 68, 174},
                                       TextAnchor::MiddleCenter, ResultUi::kInk);
  item->m_Describe->outline.reset();
  // Centred on the card: 300 / 2 - 70 = 80, and the tag is 140 wide.
  item->m_ADIcon = AdTag(card, {kReelW / 2 - 70, 620, 140, 56});
  engine::Image* mark = ResultUi::AddImage(card, "Recommend", "", {-8, 16, 120, 52});
  mark->color = kRed;
  mark->cornerRadius = 14;
  Label(mark->GetGameObject(), "Text", "推荐", 34, {0, 0, 120, 50}, engine::colors::White, true);
  item->推荐 = mark->GetGameObject();
  // Hidden until the view marks this card as the recommended one.
  item->推荐->SetActive(false);
  // Only the offered card (item 0) is bought; decoys merely spin past.
  auto* button = card->AddComponent<engine::Button>();
  // The decoys' buttons are disabled below; greyed out, they would stand apart from the offered
  // card during the spin.
  button->greyWhenDisabled = false;
  button->SetInteractable(index == 0);
  // The bare pointer holds because item and button are components of the same card.
  button->onClick.AddListener([item] { item->OnSelectBuff(); });
  item->button = button;
  return item;
}

}  // namespace

// The view is added to the container first, since the cards and button actions below keep a
// pointer to it. Every widget the view works with later must be stored in it here.
void BuffChoiceLayout::BuildPopup(engine::Popup& popup) {
  GameObject* c = popup.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {kW, kH});
  auto* view = c->AddComponent<UIExpeditionBuffSelectMgr>();
  // The board takes the taps that miss the buttons, so they don't reach what lies behind the
  // popup.
  ResultUi::AddImage(c, "Board", "panel", {0, 0, kW, kH})->raycastTarget = true;
  ResultUi::AddImage(c, "TitleImage", "ribbon", {110, -90, kW - 220, 210});
  view->titleName = ResultUi::AddText(c, "Title", "幸运祝福", 84, {110, -80, kW - 220, 160},
                                      TextAnchor::MiddleCenter, ResultUi::kGold);
  view->titleName->bold = true;
  view->titleName->outline = Color::Rgb(0x7A2E12);
  view->titleName->outlineWidth = 6;
  Label(c, "Hint", "观看广告，选择一项祝福带入战斗", 42, {60, 140, kW - 120, 70});

  // (1000 - 900 - 50) / 2 = 25, which puts the reels at x = 25, 350 and 675.
  const float left = (kW - 3 * kReelW - 2 * kReelGap) / 2;
  for (int k = 0; k < 3; ++k) {
    const float x = left + static_cast<float>(k) * (kReelW + kReelGap);
    GameObject* viewport =
        ResultUi::MakePanel(c, "Reel" + std::to_string(k + 1), {x, kReelTop, kReelW, kReelH});
    // The content is four cards, 2800, tall; the mask cuts it to the 700 of the window.
    viewport->AddComponent<engine::RectMask>();
    GameObject* content =
        ResultUi::MakePanel(viewport, "Content", {0, 0, kReelW, kReelH * static_cast<float>(kItemsPerReel)});
    auto* rect = content->GetComponent<engine::RectTransform>();
    // Up by all but one card: the spin rolls down to item 0.
    rect->anchoredPosition.y = kReelH * static_cast<float>(kItemsPerReel - 1);
    // The view moves this rect to spin the reel, so it gets the content and not the fixed
    // viewport.
    view->m_BuffScrollList[static_cast<size_t>(k)] = rect;
    // The arrays count reels from 0, but the cards are told 1 to 3 (k + 1). Card 0 must be pushed
    // first, as it is the one with a working button.
    for (int i = 0; i < kItemsPerReel; ++i)
      view->m_BuffItems[static_cast<size_t>(k)].push_back(MakeItem(content, view, k + 1, i));
  }

  engine::Button* reroll = ResultUi::AddButton(c, "Change", "btn_yellow", {(kW - 420) / 2, 1000, 420, 150},
                                               "换一换", [view] { view->OnChange(); });
  // Stands out over the button's corner: 300 + 150 is 30 past its width of 420.
  AdTag(reroll->GetGameObject(), {300, -24, 150, 64});
  view->换一换 = reroll->GetGameObject();
  Label(c, "Footer", "关闭则不带祝福开战", 36, {60, 1210, kW - 120, 60}, Color::Rgb(0x8A6A4A));
  view->backbtn = ResultUi::AddButton(c, "CloseBtn", "icon_close", {kW - 110, -30, 130, 130}, "", [view] {
                    view->OnClose();
                  })->GetGameObject();
}

// Only stores the recipe under the popup's name; no widget is made here.
void BuffChoiceLayout::Register(engine::ViewManager& views) {
  engine::PopupTemplate t;
  // Taps pick, re-roll or close through the buttons' own actions only.
  t.close = engine::PopupCloseRules::None();
  t.build = BuildPopup;
  views.Register(UIExpeditionBuffSelectMgr::kPopupName, std::move(t));
}

// Runs for every battle that gets a screen, so the name is checked first and registered just once
// per view manager.
void BuffChoiceLayout::EnsureRegistered() {
  engine::ViewManager& views = engine::ViewManager::Instance();
  if (!views.HasTemplate(UIExpeditionBuffSelectMgr::kPopupName)) Register(views);
}

GameObject* BuffChoiceLayout::BuildHud() {
  GameObject* canvas = ResultUi::MakeCanvas("BuffHud", kHudSortingOrder);
  // The tips component sits on the canvas, not on the tooltip panel. It listens from OnEnable to
  // OnDisable, so on the panel it would stop hearing events as soon as the tooltip was hidden.
  auto* tips = canvas->AddComponent<BuffTipsMgr>();
  // Under the top bar and the mission line.
  GameObject* content = ResultUi::MakePanel(canvas, "BuffIcons", {24, 284, 400, 100});
  engine::Image* tip = ResultUi::AddImage(canvas, "BuffTips", "panel_dark", {24, 392, 560, 190});
  tips->tooltipObject = tip->GetGameObject()->GetComponent<engine::RectTransform>();
  tips->m_BuffName = Label(tip->GetGameObject(), "Name", "", 42, {20, 14, 520, 60}, ResultUi::kGold, true);
  tips->m_Desription = ResultUi::AddText(tip->GetGameObject(), "Desc", "", 34, {20, 80, 520, 96},
                                         TextAnchor::UpperCenter, engine::colors::White);
  // Hidden until the first long press asks for it.
  tip->GetGameObject()->SetActive(false);
  return content;
}

BuffIconItem* BuffChoiceLayout::MakeIcon(GameObject* content) {
  // The child count is read before the new icon is added: the first goes to x = 0, the third to
  // 200, with 10 between the 90-wide rings. This relies on icons only being added; after a removal
  // the next one would land on an existing icon.
  const float x = 100.0f * static_cast<float>(content->ChildCount());
  engine::Image* ring = ResultUi::AddImage(content, "BuffIcon", "buff_r3", {x, 0, 90, 90});
  // The ring takes the touches, as BuffIconItem on the same object handles pointer down and up.
  ring->raycastTarget = true;
  auto* icon = ring->GetGameObject()->AddComponent<BuffIconItem>();
  icon->m_Icon = ResultUi::AddImage(ring->GetGameObject(), "Icon", "buff1", {9, 9, 72, 72});
  return icon;
}

// Call it once per manager and before its first pick opens: each call builds another HUD canvas,
// and the pick needs showPopup to be set.
void BuffChoiceLayout::AttachScreen(ExpeditionBuffMgr& mgr) {
  EnsureRegistered();
  mgr.content = BuildHud();
  mgr.buffPrefab = MakeIcon;
  // The popup belongs to the view manager and the buff manager to its battle scene, so the view
  // gets a Handle and not a bare pointer.
  engine::Handle<ExpeditionBuffMgr> owner(&mgr);
  mgr.showPopup = [owner](const BuffOffer& offer, int times) {
    engine::Popup* popup = engine::ViewManager::Instance().Fetch(UIExpeditionBuffSelectMgr::kPopupName);
    auto* view = popup ? popup->View<UIExpeditionBuffSelectMgr>() : nullptr;
    if (view == nullptr) return;
    view->choice = owner;
    // The offer is set before Show, so the popup doesn't appear with old cards. If it is already
    // up, Show is skipped and the new offer goes straight to InitBuff.
    view->SetBuffData(offer, times);
    if (!popup->IsShowing()) popup->Show();
    view->InitBuff();
  };
  mgr.hidePopup = [] {
    // With no view manager, as at shutdown, there is nothing to hide and none should be made for
    // it.
    if (auto* views = engine::ViewManager::InstanceOrNull())
      views->Hide(UIExpeditionBuffSelectMgr::kPopupName);
  };
}

}  // namespace siege::battle_heroes
