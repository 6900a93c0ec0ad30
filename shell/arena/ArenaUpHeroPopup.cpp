/*
 * Builds the arena line-up editor and its hero cards, and turns taps on the cards into line-up
 * changes. A card reports taps through ClickEvent, and CardItemOnclickEvent decides whether one
 * opens a strip, sets a hero up or replaces one. Edits go to ArenaLineup; the change event that
 * follows marks the popup dirty, and InitHero then rebuilds slots and list from stored data
 * instead of patching them. When a hero cannot be set up directly, _holdingHeroId keeps the
 * candidate while SetPanelState swaps the list for the replacement panel.
 */
#include "shell/arena/ArenaUpHeroPopup.h"

#include <cmath>
#include <string>

#include "core/ConfigError.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Messenger.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"
#include "progression/ArenaLineup.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/SkillConfig.h"
#include "shell/ShakeUtils.h"
#include "shell/ShellUi.h"
#include "shell/UiTweens.h"
#include "shell/heroes/HeroArt.h"
#include "shell/heroes/HeroSlot.h"
#include "shell/heroes/ScreenKit.h"
#include "shell/heroes/StarDisplay.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using progression::ArenaLineup;
using progression::HeroConfig;
using progression::HeroManager;

constexpr float CW = ArenaHeroCardItem::kWidth, CH = ArenaHeroCardItem::kHeight;
// Four cards of 240 with gaps of 20, starting at x = 10, end at 10 + 3 * 260 + 240 = 1030, inside
// the 1040 panel. A change to the card width, the gap or kColumns has to keep that sum within W.
constexpr float W = 1040, H = 1640, kGap = 20, kRowHeight = CH + 24, kListTop = 560, kDividerHeight = 80;

// Passes null through, so callers can hand in an unresolved reference and test only the result.
engine::RectTransform* Rect(GameObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

// The arena power of a hero at its stored level; nothing when the tables hold no row for that level.
std::string PowerText(int heroId) {
  progression::HeroLevel level, next;
  HeroManager::GetLevel(heroId, level, next);
  // Caught here because Init calls this before it sets the level, stars and frames; an escaping
  // error would leave the card half filled.
  try {
    return "战力 " + std::to_string(HeroManager::GetPVPHeroPower(heroId, level));
  } catch (const core::ConfigError&) {
    return "";
  }
}

}  // namespace

// ---- card -------------------------------------------------------------------

ArenaHeroCardItem* ArenaHeroCardItem::Build(GameObject* parent, engine::Vec2 topLeft) {
  // The card is built without content. AddOneHero then sets heroId, attaches its listener and asks
  // for the refresh that fills the texts and sprites.
  GameObject* root = ShellUi::MakePanel(parent, "ArenaHeroCard", {topLeft.x, topLeft.y, CW, CH});
  auto* card = root->AddComponent<ArenaHeroCardItem>();
  engine::Image* back = root->AddComponent<engine::Image>();
  back->sprite = "soldiers_icon_q1";
  card->品质背景 = back;
  auto* tap = root->AddComponent<engine::Button>();
  tap->greyWhenDisabled = false;
  // The listeners capture a handle instead of the raw pointer, so a tap arriving after the card is
  // gone finds it empty and does nothing.
  engine::Handle<ArenaHeroCardItem> self(card);
  tap->onClick.AddListener([self] {
    if (self) self->ClickImage();
  });

  // A square of 240 - 28 = 212, inset by 14 at the left, right and top. It ends at y = 226, and
  // the name band starts below it at 242.
  card->武将图标 = ShellUi::AddImage(root, "武将图标", "", {14, 14, CW - 28, CW - 28});
  card->框框 = ShellUi::AddImage(root, "框框", "public_icon_kpkuang_q1", {0, 0, CW, CH});
  card->技能图标 = ShellUi::AddImage(root, "技能图标", "", {CW - 70, 18, 52, 52});
  card->等级背景 = ShellUi::AddImage(root, "等级背景", "卡片等级背景_q1", {10, 10, 66, 66});
  card->武将等级 = ShellUi::AddText(card->等级背景->GetGameObject(), "武将等级", "", 34, {0, 0, 66, 66});
  card->武将等级->bold = true;
  // The power sits on a dark band over the picture's foot.
  screens::Plate(root, "战力底", {14, 150, CW - 28, 42}, Color(16, 12, 28, 170), 12);
  card->武将战力 = ShellUi::AddText(root, "武将战力", "", 28, {14, 150, CW - 28, 42});
  card->武将战力->color = screens::kGold;
  card->星级背景 = ShellUi::AddImage(root, "星级背景", "卡片星级背景_q1", {20, 200, CW - 40, 40});
  card->星级展示 = StarDisplay::Build(root, {34, 204, CW - 68, 32}, 30);
  card->名称背景 =
      ShellUi::AddImage(root, "名称背景", "public_bord_kpmingzidi_q1", {6, CH - 58, CW - 12, 50});
  card->武将名 = ShellUi::AddText(root, "武将名", "", 36, {6, CH - 58, CW - 12, 50});
  card->武将名->bold = true;

  // The strip covers the card from y = 150 down to its foot, over power, stars and name, while the
  // upper part of the picture stays visible.
  GameObject* strip = ShellUi::MakePanel(root, "ExpandPanel", {0, 150, CW, CH - 150});
  screens::Plate(strip, "Dim", {0, 0, CW, CH - 150}, Color(16, 12, 28, 210), 20)->raycastTarget = true;
  GameObject* up = ShellUi::MakePanel(strip, "上阵面板", {0, 0, CW, CH - 150});
  ShellUi::AddButton(up, "上阵", "btn_green", {24, 38, CW - 48, 76}, "上阵", [self] {
    if (self) self->ClickSecondButton();
  });
  card->上阵面板 = up;
  // The strip's active flag is the only record of whether a card is open: Expanded reads it and
  // SetExpand writes it, so there is no second flag to keep in step.
  strip->SetActive(false);
  card->ExpandPanel = strip;
  return card;
}

void ArenaHeroCardItem::Start() {
  engine::Handle<ArenaHeroCardItem> self(this);
  // The subscription lives in heroUpdated_ and ends with the Reset in OnDestroy.
  heroUpdated_ = engine::Messenger::Current().AddListener<int>(HeroManager::EventHeroUpdated, [self](int id) {
    if (self) self->OnHeroUpdated(id);
  });
}

void ArenaHeroCardItem::OnDestroy() {
  ClickEvent.RemoveAllListeners();
  heroUpdated_.Reset();
}

// Fills the whole card from heroId. A hero without a config row leaves the card as it was, and a
// hero not owned shows level 0. The rarity number ends the names of five sprites: Rare 3 gives
// soldiers_icon_q3, public_icon_kpkuang_q3 and so on, so each rarity needs art under all five
// names.
void ArenaHeroCardItem::Init() {
  const progression::HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return;
  const bool owned = HeroManager::HasHero(heroId);
  progression::HeroLevel level, next;
  HeroManager::GetLevel(heroId, level, next);
  const std::string rare = std::to_string(hero->Rare);
  if (auto* t = 武将名.Get()) t->text = hero->Name;
  if (auto* t = 武将战力.Get()) t->text = PowerText(heroId);
  if (auto* t = 武将等级.Get()) t->text = owned ? std::to_string(level.Level) : "0";
  if (auto* stars = 星级展示.Get()) stars->SetGrade(level.Grade);
  if (auto* i = 武将图标.Get()) i->sprite = hero->Icon + "_f";
  if (auto* i = 技能图标.Get()) {
    const progression::SkillData* skill = progression::SkillConfig::GetSkill(hero->SkillId);
    i->sprite = skill ? skill->Battle_Icon : "";
  }
  if (auto* i = 品质背景.Get()) i->sprite = "soldiers_icon_q" + rare;
  if (auto* i = 名称背景.Get()) i->sprite = "public_bord_kpmingzidi_q" + rare;
  if (auto* i = 框框.Get()) i->sprite = "public_icon_kpkuang_q" + rare;
  if (auto* i = 等级背景.Get()) i->sprite = "卡片等级背景_q" + rare;
  if (auto* i = 星级背景.Get()) i->sprite = "卡片星级背景_q" + rare;
}

// The id is ignored: the card rereads its own heroId, so an update to another hero just refreshes
// it from stored data. Name, picture and rarity sprites are left to Init.
void ArenaHeroCardItem::OnHeroUpdated(int) {
  // Only the level and the stars of the card's own hero change; the power follows the level.
  progression::HeroLevel level, next;
  HeroManager::GetLevel(heroId, level, next);
  if (auto* t = 武将等级.Get()) t->text = HeroManager::HasHero(heroId) ? std::to_string(level.Level) : "0";
  if (auto* t = 武将战力.Get()) t->text = PowerText(heroId);
  if (auto* stars = 星级展示.Get()) stars->SetGrade(level.Grade);
}

bool ArenaHeroCardItem::Expanded() const {
  const GameObject* strip = ExpandPanel.Get();
  return strip && strip->ActiveSelf();
}

// Only opening can be refused; closing goes through even if the hero has joined the line-up since.
// No result is returned, so a caller that needs the outcome reads Expanded afterwards.
void ArenaHeroCardItem::SetExpand(bool expand) {
  GameObject* strip = ExpandPanel.Get();
  if (!strip) return;
  if (expand && HeroManager::IsArenaHeroUp(heroId)) return;
  strip->SetActive(expand);
}

// ---- popup ------------------------------------------------------------------

namespace {

void BuildPopup(engine::Popup& p) {
  GameObject* c = p.Container();
  c->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {W, H});
  // Takes raycasts so that a tap on an empty part of the panel does not reach the backdrop, which
  // would close the popup.
  ShellUi::AddImage(c, "BG", "panel", {0, 0, W, H})->raycastTarget = true;
  ShellUi::AddImage(c, "Ribbon", "ribbon", {170, -56, W - 340, 160});
  engine::Text* title = ShellUi::AddText(c, "Title", "竞技场阵容", 58, {200, -44, W - 400, 120});
  title->bold = true;
  title->outline = Color::Rgb(0x7A2E12);
  engine::Handle<engine::Popup> popup(&p);
  ShellUi::AddButton(c, "CloseBtn", "icon_close", {W - 110, -30, 130, 130}, "", [popup] {
    if (popup) popup->Hide();
  });
  screens::Label(c, "Hint", "竞技场出战武将，与主线阵容互不影响", 34, {40, 110, W - 80, 50},
                 engine::TextAnchor::MiddleCenter);

  auto* view = c->AddComponent<ArenaUpHeroPopup>();
  ShellUi::AddImage(c, "LineUpBack", "panel_dark", {10, 170, W - 20, 370});
  GameObject* slots = ShellUi::MakePanel(c, "Slots", {0, 0, W, 560});
  for (int i = 0; i < ArenaLineup::kSlots; ++i) {
    // The order matters: InitHero pairs upHeroPlaceHolders[i] with entry i of
    // ArenaLineup::Slots().
    HeroSlot* slot = HeroSlot::Build(slots, i, {10 + i * (HeroSlot::kWidth + kGap), 205});
    slot->showsUnlockCountdown = false;  // the arena's slots are all open
    view->upHeroPlaceHolders.emplace_back(slot);
  }

  // The list's window starts at y = 560 and is 1640 - 560 - 30 = 1050 high; the mask cuts off the
  // rows that scroll beyond it.
  GameObject* scroll = ShellUi::MakePanel(c, "scroll_have", {0, kListTop, W, H - kListTop - 30});
  scroll->AddComponent<engine::RectMask>();
  auto* sv = scroll->AddComponent<engine::ScrollView>();
  sv->horizontal = false;
  // The height of 100, like the 10 of containerHave below, is provisional. AddHero sets both from
  // the number of rows, and the scroll range depends on that.
  GameObject* content = ShellUi::MakePanel(scroll, "grid_have", {0, 0, W, 100});
  sv->content = Rect(content);
  view->_scrollRect = sv;
  view->scroll_have = scroll;
  view->grid_have = content;
  GameObject* divider = ShellUi::MakePanel(content, "已有武将分割线", {20, 10, W - 40, kDividerHeight - 10});
  ShellUi::AddImage(divider, "Ribbon", "ribbon", {(W - 40) / 2 - 200, 0, 400, kDividerHeight - 10});
  ShellUi::AddText(divider, "Text", "已拥有武将", 38, {(W - 40) / 2 - 200, 0, 400, kDividerHeight - 18})
      ->bold = true;
  view->已有武将分割线 = divider;
  view->containerHave = ShellUi::MakePanel(content, "containerHave", {0, kDividerHeight + 10, W, 10});

  // Placed where the list starts, so the slots above stay visible and can be tapped to choose the
  // hero to replace. SetPanelState shows either this panel or the list.
  GameObject* setup = ShellUi::MakePanel(c, "heroSetupPanel", {0, kListTop, W, 760});
  screens::Plate(setup, "Back", {10, 0, W - 20, 760}, Color(16, 12, 28, 190), 36);
  ShellUi::AddText(setup, "Text", "阵容已满，点击上方武将进行替换", 42, {30, 30, W - 60, 80},
                   engine::TextAnchor::MiddleCenter, screens::kCream);
  view->pendingCardHolder = ShellUi::MakePanel(setup, "pendingCardHolder", {(W - CW) / 2, 140, CW, CH});
  engine::Handle<ArenaUpHeroPopup> self(view);
  ShellUi::AddButton(setup, "取消", "btn_grey", {(W - 300) / 2, 480, 300, 120}, "取消", [self] {
    if (self) self->CancelSetUp();
  });
  setup->SetActive(false);
  view->heroSetupPanel = setup;
}

}  // namespace

void ArenaUpHeroPopup::Register(engine::ViewManager& views) {
  HeroArt::Register();
  engine::PopupTemplate t;
  // The cards and their buttons act; the close mark, the backdrop and the back key close it.
  t.close = {false, false, true, false, true};
  t.build = BuildPopup;
  views.Register(PopupName, t);
}

void ArenaUpHeroPopup::EnsureRegistered() {
  engine::ViewManager& views = engine::ViewManager::Instance();
  // The template check lets ShowArenaUpHeroPopup call this each time without registering the popup
  // twice.
  if (!views.HasTemplate(PopupName)) Register(views);
}

ArenaUpHeroPopup* ArenaUpHeroPopup::ShowArenaUpHeroPopup() {
  EnsureRegistered();
  engine::Popup* popup = engine::ViewManager::Instance().Fetch(PopupName);
  if (!popup) return nullptr;
  // A popup already on screen is not shown again, so a pending replacement in it is left alone.
  if (!popup->IsShowing()) popup->Show();
  return popup->View<ArenaUpHeroPopup>();
}

void ArenaUpHeroPopup::Awake() {
  engine::Handle<ArenaUpHeroPopup> self(this);
  // The event carries no details and only marks the popup dirty; Reload then rebuilds everything
  // through InitHero.
  upChanged_ = engine::Messenger::Current().AddListener(HeroManager::EventArenaUpHeroChanged, [self] {
    if (self) self->OnUpHeroChanged();
  });
  if (engine::ScrollView* scroll = _scrollRect.Get())
    scrollListener_ = scroll->onValueChanged.AddListener([self](engine::Vec2 at) {
      if (!self || !self->_expandedItem) return;
      // Positions are normalized, so 0.1 is a tenth of the scroll range. A strip opened at 0.8
      // closes once the list passes 0.7 or 0.9, while the small movements of a tap leave it open.
      if (std::fabs(at.y - self->_expandStartScroll) > 0.1f) self->CollapseExpanded();
    });
}

void ArenaUpHeroPopup::OnDestroy() {
  upChanged_.Reset();
  // The scroll view may be gone before this component, so the handle is tested before the listener
  // is removed by its id.
  if (engine::ScrollView* scroll = _scrollRect.Get()) scroll->onValueChanged.RemoveListener(scrollListener_);
}

void ArenaUpHeroPopup::ClearCards(GameObject* container) {
  // The rising index relies on Destroy being deferred: children stay in the container, marked as
  // destroying, until later. That is also why ListCards tests IsDestroying. The shake is stopped
  // first so that it does not go on moving an object about to vanish.
  for (int i = 0; container && i < container->ChildCount(); ++i) {
    ShakeUtils::StopShake(container->GetChild(i));
    GetEngine().Destroy(container->GetChild(i));
  }
}

ArenaHeroCardItem* ArenaUpHeroPopup::AddOneHero(GameObject* container, int heroId, engine::Vec2 at) {
  ArenaHeroCardItem* card = ArenaHeroCardItem::Build(container, at);
  // Must be set before InvalidateNow below, because Init reads everything it shows through this
  // id.
  card->heroId = heroId;
  engine::Handle<ArenaUpHeroPopup> self(this);
  card->ClickEvent.RemoveAllListeners();
  card->ClickEvent.AddListener([self](ArenaHeroCardItem* c, ArenaHeroCardItem::ClickAction action) {
    if (self) self->CardItemOnclickEvent(c, action);
  });
  card->InvalidateNow();
  return card;
}

void ArenaUpHeroPopup::AddHero(const std::vector<int>& heroes, GameObject* container) {
  for (size_t i = 0; i < heroes.size(); ++i) {
    // The column is i % 4 and the row i / 4. Card 5 lands in column 1, row 1: x = 10 + 260 = 270
    // and y = 324.
    const float x = 10 + static_cast<float>(i % kColumns) * (CW + kGap);
    AddOneHero(container, heroes[i], {x, static_cast<float>(i / kColumns) * kRowHeight});
  }
  // A first row with fewer cards keeps its columns.
  for (size_t i = heroes.size(); !heroes.empty() && i < static_cast<size_t>(kColumns); ++i)
    ShellUi::MakePanel(container, "placeHolder", {});
  // Rounded up so that a partly filled row counts. Five heroes give ceil(1.25) = 2 rows, a
  // container of 648 and a content height of 80 + 10 + 648 + 20 = 758, where 90 is the container's
  // own offset below the divider and 20 is space at the foot. No heroes give 0 rows.
  const float rows = std::ceil(static_cast<float>(heroes.size()) / kColumns);
  if (auto* rt = Rect(container)) rt->sizeDelta.y = rows * kRowHeight;
  if (auto* rt = Rect(grid_have.Get())) rt->sizeDelta.y = kDividerHeight + 10 + rows * kRowHeight + 20;
}

// Rebuilds the whole editor from stored data. The mode, the open strip and the pending card are
// dropped first, so a line-up change during a replacement also brings the popup back to its normal
// view. Pointers to cards taken before this call must not be used after it.
void ArenaUpHeroPopup::InitHero() {
  _panelState = PanelState::Normal;
  _expandedItem.Reset();
  ClearCards(containerHave.Get());
  ClearCards(pendingCardHolder.Get());
  _enableMap.clear();
  const std::vector<int> slots = ArenaLineup::Slots();
  for (size_t i = 0; i < upHeroPlaceHolders.size(); ++i) {
    HeroSlot* slot = upHeroPlaceHolders[i].Get();
    if (!slot) continue;
    ClearCards(slot->容器.Get());
    slot->SetLocked(false, false);
    // Id 0 stands for a free slot, and a line-up shorter than the row of holders counts as free
    // too. An id without a config row gets no card, so that slot looks empty.
    const int id = i < slots.size() ? slots[i] : 0;
    if (id != 0 && HeroConfig::GetHero(id)) AddOneHero(slot->容器.Get(), id, {0, 0});
  }
  std::vector<int> owned;
  for (const progression::HeroData& h : ArenaLineup::OwnedNotUp()) owned.push_back(h.HeroId);
  for (GameObject* o : {已有武将分割线.Get(), containerHave.Get()}) {
    screens::Show(o, !owned.empty());
    // Kept for HideSetUpPanel, which restores exactly this visibility. With no owned hero outside
    // the line-up, divider and container have to stay hidden then as well.
    if (o) _enableMap[o] = !owned.empty();
  }
  AddHero(owned, containerHave.Get());
  screens::Show(scroll_have.Get(), true);
  screens::Show(heroSetupPanel.Get(), false);
  // Position 1 is the top, so each rebuild starts the list at its first row.
  if (engine::ScrollView* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
}

bool ArenaUpHeroPopup::AddUpHero(int heroId) { return ArenaLineup::SetUp(heroId); }

void ArenaUpHeroPopup::SetUpHero(int heroId, const ArenaHeroCardItem& toBeReplaced) {
  ArenaLineup::Replace(heroId, toBeReplaced.heroId);
}

void ArenaUpHeroPopup::CollapseExpanded() {
  if (ArenaHeroCardItem* open = _expandedItem.Get()) open->SetExpand(false);
  // Dropped even when the card is already gone; an empty handle makes the scroll listener return
  // early.
  _expandedItem.Reset();
}

void ArenaUpHeroPopup::CardItemOnclickEvent(ArenaHeroCardItem* card, ArenaHeroCardItem::ClickAction action) {
  using Click = ArenaHeroCardItem::ClickAction;
  if (!card) return;
  if (action == Click::SetUp) {
    CollapseExpanded();
    // Stored before AddUpHero is tried, because a failure leads straight to ShowSetUpPanel, which
    // builds the pending card from this id.
    _holdingHeroId = card->heroId;
    // A success rebuilds the editor through the line-up's change event.
    if (!AddUpHero(card->heroId)) SetPanelState(PanelState::SetUpHero);
    return;
  }
  if (action != Click::General) return;  // no detail view in the arena
  // In replacement mode a plain tap picks the hero to give way instead of opening a strip. The
  // return to Normal follows whatever Replace did, so the mode ends even if the line-up did not
  // change.
  if (_panelState == PanelState::SetUpHero) {
    SetUpHero(_holdingHeroId, *card);
    SetPanelState(PanelState::Normal);
    return;
  }
  if (!HeroManager::HasHero(card->heroId)) return;
  ArenaHeroCardItem* before = _expandedItem.Get();
  // Toggles, so a second tap closes the strip. SetExpand may refuse to open, hence the next line
  // asks Expanded again before it notes the scroll position that the 0.1 limit is measured from.
  card->SetExpand(!card->Expanded());
  if (card->Expanded() && _scrollRect) _expandStartScroll = _scrollRect->VerticalNormalizedPosition();
  if (before && before != card) before->SetExpand(false);
  // Also stored when the tap closed the card or opened nothing; closing such a card again has no
  // effect.
  _expandedItem = card;
}

void ArenaUpHeroPopup::SetPanelState(PanelState state) {
  // Set before the routine starts, because HideSetUpPanel reads it again after its wait to see
  // whether the mode has changed.
  _panelState = state;
  // Only the cards in the slots shake, as they are the ones to choose from. Leaving the mode stops
  // the shake on each of them.
  for (ArenaHeroCardItem* card : SlotCards()) {
    if (state == PanelState::SetUpHero && card->GetGameObject()->ActiveInHierarchy())
      ShakeUtils::Shake(card->GetGameObject());
    else
      ShakeUtils::StopShake(card->GetGameObject());
  }
  StartRoutine(state == PanelState::SetUpHero ? ShowSetUpPanel() : HideSetUpPanel());
}

engine::Routine ArenaUpHeroPopup::ShowSetUpPanel() {
  screens::Show(scroll_have.Get(), false);
  GameObject* setup = heroSetupPanel.Get();
  screens::Show(setup, true);
  // HideSetUpPanel leaves the panel scaled to 0, so without this reset it would be active but
  // invisible the second time.
  if (auto* rt = Rect(setup)) rt->localScale = {1, 1};
  GameObject* holder = pendingCardHolder.Get();
  // Removes the candidate of an earlier attempt before the new one goes in.
  ClearCards(holder);
  if (holder && _holdingHeroId != 0) {
    ArenaHeroCardItem* card = AddOneHero(holder, _holdingHeroId, {0, 0});
    if (auto* rt = Rect(card->GetGameObject())) {
      // Starts at nothing and grows to full size in half a second, quick at first and slow at the
      // end.
      rt->localScale = {0, 0};
      UiTweens::Scale(rt, 1, 0.5f)->SetEase(engine::Ease::OutExpo);
    }
  }
  // Nothing is awaited here, but co_return makes the function a coroutine, so both branches in
  // SetPanelState yield an engine::Routine.
  co_return;
}

engine::Routine ArenaUpHeroPopup::HideSetUpPanel() {
  GameObject* setup = heroSetupPanel.Get();
  // Only an open panel is shrunk and waited for; otherwise the list comes back at once.
  if (setup && setup->ActiveSelf()) {
    if (auto* rt = Rect(setup)) UiTweens::Scale(rt, 0, 0.3f);
    // As long as the tween above, so the panel is switched off only after it has shrunk.
    co_await engine::WaitRealSeconds(0.3);
    // Looked up again instead of reusing setup, since the object may have gone during the wait.
    screens::Show(heroSetupPanel.Get(), false);
  }
  if (_panelState != PanelState::Normal) co_return;  // replace mode again meanwhile
  for (auto& [object, shown] : _enableMap) screens::Show(object, shown);
  screens::Show(scroll_have.Get(), true);
}

// Free slots are left out, so an index in the result is not a slot index: with slots 0 and 2
// filled, the card of slot 2 is entry 1.
std::vector<ArenaHeroCardItem*> ArenaUpHeroPopup::SlotCards() const {
  std::vector<ArenaHeroCardItem*> out;
  for (const auto& s : upHeroPlaceHolders)
    if (HeroSlot* slot = s.Get())
      if (GameObject* child = slot->GetChild())
        if (auto* card = child->GetComponent<ArenaHeroCardItem>()) out.push_back(card);
  return out;
}

std::vector<ArenaHeroCardItem*> ArenaUpHeroPopup::ListCards() const {
  std::vector<ArenaHeroCardItem*> out;
  GameObject* box = containerHave.Get();
  // A hidden container yields an empty list. Cards waiting for destruction are skipped, and the
  // placeHolder panels drop out for lack of a card component: two owned heroes give two entries
  // although the row has four children.
  for (int i = 0; box && box->ActiveSelf() && i < box->ChildCount(); ++i) {
    GameObject* child = box->GetChild(i);
    if (child->IsDestroying()) continue;
    if (auto* card = child->GetComponent<ArenaHeroCardItem>()) out.push_back(card);
  }
  return out;
}

}  // namespace siege::shell
