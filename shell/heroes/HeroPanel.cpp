/*
 * Builds the hero tab and runs its taps. BuildPage lays out the objects and fills the panel's
 * fields, then Awake and Start attach the listeners. A change in heroes, line-up or slot locks
 * calls Invalidate, and Reload runs InitHero, which rebuilds the cards from HeroLineup's lists.
 * Card taps meet in OnCardClick, which expands, unlocks or puts up a hero; if the hero cannot be
 * added, _panelState becomes SetUpHero, _holdingHeroId keeps the hero, and a plain tap then picks
 * the card to replace. Slot taps go to OnSlotClick, which may start an ad unlock.
 */
#include "shell/heroes/HeroPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/data/ExpeditionManager.h"
#include "campaign/guide/GuideId.h"
#include "campaign/guide/GuideManager.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Messenger.h"
#include "engine/RectTransform.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "engine/ui/ViewManager.h"
#include "progression/HeroConfig.h"
#include "progression/HeroLineup.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"
#include "progression/HeroSlotManager.h"
#include "shell/DialogUtils.h"
#include "shell/ShakeUtils.h"
#include "shell/ShellUi.h"
#include "shell/UiTweens.h"
#include "shell/heroes/HeroDetailPanel.h"
#include "shell/heroes/HeroSlot.h"
#include "shell/heroes/HeroStatPanel.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::GameObject;
using progression::HeroLineup;
using progression::HeroManager;
using progression::HeroSlotManager;

constexpr float kCardGap = 20, kRowHeight = HeroCardItem::kHeight + 24, kDividerHeight = 80;
constexpr float kListTop = 520;

engine::Handle<HeroPanel> g_instance;

engine::RectTransform* Rect(GameObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

// A stretched child with its top edge top below the parent's top.
GameObject* Below(GameObject* parent, const std::string& name, float top) {
  GameObject* o = screens::Fill(parent, name);
  Rect(o)->SetOffsetMax({0, -top});
  return o;
}

GameObject* Divider(GameObject* parent, const std::string& name, const std::string& text) {
  GameObject* o = ShellUi::MakePanel(parent, name, {30, 0, 1020, kDividerHeight - 10});
  ShellUi::AddImage(o, "Ribbon", "ribbon", {310, 0, 400, kDividerHeight - 10});
  ShellUi::AddText(o, "Text", text, 38, {310, 0, 400, kDividerHeight - 18})->bold = true;
  return o;
}

// y is a distance down from the parent's top, while anchoredPosition grows upward, hence the sign
// change.
void PlaceAt(GameObject* o, float y) {
  if (auto* rt = Rect(o)) rt->anchoredPosition.y = -y;
}

}  // namespace

HeroPanel* HeroPanel::GetInstance() { return g_instance.Get(); }

GameObject* HeroPanel::Build(GameObject& parent) {
  // Built as one tree, so the behaviours wake once their fields are set.
  return parent.GetEngine().Instantiate([](GameObject* p) { return BuildPage(*p); }, &parent);
}

GameObject* HeroPanel::BuildPage(GameObject& parent) {
  GameObject* root = screens::Fill(&parent, "HeroPanel");
  // The line-up.
  ShellUi::AddImage(root, "LineUpBack", "panel_dark", {20, 10, 1040, 424});
  ShellUi::AddText(root, "LineUpTitle", "出战阵容", 42, {50, 18, 400, 58}, engine::TextAnchor::MiddleLeft,
                   screens::kGold)
      ->bold = true;
  GameObject* slots = ShellUi::MakePanel(root, "Slots", {0, 0, 1080, 430});
  auto* panel = root->AddComponent<HeroPanel>();
  // Slots stand side by side with a 20 unit gap: at 240 wide, slot 0 starts at x 30, slot 1 at 290
  // and slot 3 at 810, which ends at 1050 on the 1080 wide page.
  for (int i = 0; i < progression::HeroConfig::MaxHeroCountInCombat; ++i)
    panel->upHeroPlaceHolders.emplace_back(
        HeroSlot::Build(slots, i, {30 + i * (HeroSlot::kWidth + kCardGap), 86}));
  panel->statPanel = HeroStatPanel::Build(root, 446);

  // The column of the two grids.
  GameObject* view = Below(root, "scroll_have", kListTop);
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->horizontal = false;
  // The height of 100 is only a start value; InitHero sets the real one once both grids are
  // placed.
  GameObject* content = ShellUi::MakePanel(view, "grid_have", {0, 0, 1080, 100});
  scroll->content = Rect(content);
  panel->_scrollRect = scroll;
  panel->scroll_have = view;
  panel->grid_have = content;
  panel->已有武将分割线 = Divider(content, "已有武将分割线", "已拥有武将");
  panel->containerHave = ShellUi::MakePanel(content, "containerHave", {0, 0, 1080, 10});
  panel->待解锁武将分割线 = Divider(content, "待解锁武将分割线", "待解锁武将");
  panel->containerNotHave = ShellUi::MakePanel(content, "containerNotHave", {0, 0, 1080, 10});

  // Choosing the line-up card to replace.
  GameObject* setup = Below(root, "heroSetupPanel", kListTop);
  screens::Plate(setup, "Back", {20, 0, 1040, 760}, Color(16, 12, 28, 190), 36);
  ShellUi::AddText(setup, "Text", "出战位已满，点击上方武将进行替换", 42, {40, 30, 1000, 80},
                   engine::TextAnchor::MiddleCenter, screens::kCream);
  panel->pendingCardHolder =
      ShellUi::MakePanel(setup, "pendingCardHolder", {420, 140, HeroCardItem::kWidth, HeroCardItem::kHeight});
  engine::Handle<HeroPanel> self(panel);
  ShellUi::AddButton(setup, "取消", "btn_grey", {390, 480, 300, 120}, "取消", [self] {
    if (self) self->CancelSetUp();
  });
  setup->SetActive(false);
  panel->heroSetupPanel = setup;
  return root;
}

// Needs the fields BuildPage sets, because it wires the slots and the scroll view. The callbacks
// hold a handle and test it, since an event may arrive after the page is gone.
void HeroPanel::Awake() {
  g_instance = this;
  if (HeroManager::isFirstEnter()) HeroManager::DealHeroData();
  engine::Handle<HeroPanel> self(this);
  engine::Messenger& m = engine::Messenger::Current();
  unlocked_ = m.AddListener<int>(HeroManager::EventHeroUnlocked, [self](int) {
    if (self) self->Invalidate();
  });
  upChanged_ = m.AddListener(HeroManager::EventUpHeroChanged, [self] {
    if (self) self->Invalidate();
  });
  if (engine::ScrollView* scroll = _scrollRect.Get()) {
    scrollListener_ = scroll->onValueChanged.AddListener([self](engine::Vec2 at) {
      if (!self || !self->_expandedItem) return;
      // Positions are normalized from 0 to 1, so a tenth of the scroll range is tolerated: a card
      // opened at 0.8 closes once the column passes below 0.7 or above 0.9. Small jitters of a tap
      // leave it open.
      if (std::fabs(at.y - self->_expandStartScroll) > 0.1f) self->CloseExpanded();
    });
  }
  for (auto& slot : upHeroPlaceHolders)
    if (HeroSlot* s = slot.Get())
      s->OnClick.AddListener([self](HeroSlot* tapped) {
        if (self) self->OnSlotClick(tapped);
      });
}

void HeroPanel::Start() {
  engine::Handle<HeroPanel> self(this);
  slotLockedListener_ = HeroSlotManager::AddSlotLockedListener([self] {
    if (self) self->Invalidate();
  });
}

void HeroPanel::OnEnable() {
  // Heroes may have changed while another tab was showing.
  Invalidate();
}

void HeroPanel::OnDisable() {
  // The detail belongs to this page: it goes with it (but makes no manager while the world ends).
  engine::ViewManager* views = engine::ViewManager::InstanceOrNull();
  if (views && views->IsShowing(HeroDetailPanel::PopupName))
    if (HeroDetailPanel* detail = HeroDetailPanel::Get()) detail->Hide();
}

void HeroPanel::OnDestroy() {
  // Clears the shared handle only if it still names this page; a newer page may have put itself
  // there in its own Awake.
  if (g_instance.Get() == this) g_instance.Reset();
  unlocked_.Reset();
  upChanged_.Reset();
  HeroSlotManager::RemoveSlotLockedListener(slotLockedListener_);
}

// Builds one card for a grid, a slot or the pending holder, with its taps routed to OnCardClick.
// heroId must be set before InvalidateNow, so that the card's first refresh already has its hero.
HeroCardItem* HeroPanel::AddOneHero(GameObject* container, int heroId, engine::Vec2 at) {
  HeroCardItem* card = HeroCardItem::Build(container, at);
  card->heroId = heroId;
  engine::Handle<HeroPanel> self(this);
  card->ClickEvent.AddListener([self](HeroCardItem* c, HeroCardItem::ClickAction action) {
    if (self) self->OnCardClick(c, action);
  });
  card->InvalidateNow();
  card->TakeGuidePayload();
  return card;
}

// Lays the heroes out in rows of kColumns and moves y past them, so the caller can place the next
// block there. With four columns, the sixth hero (i = 5) lands in column 1 of row 1.
void HeroPanel::AddHero(const std::vector<progression::HeroData>& heroes, GameObject* container, float& y) {
  PlaceAt(container, y);
  for (size_t i = 0; i < heroes.size(); ++i) {
    const float x = 30 + static_cast<float>(i % kColumns) * (HeroCardItem::kWidth + kCardGap);
    AddOneHero(container, heroes[i].HeroId, {x, static_cast<float>(i / kColumns) * kRowHeight});
  }
  // The first row is filled up to the column count.
  for (size_t i = heroes.size(); i < static_cast<size_t>(kColumns); ++i)
    ShellUi::MakePanel(container, "placeHolder", {});
  // The division is done in float so that a part-filled row counts as a full one: 5 heroes give
  // 1.25, rounded up to 2 rows.
  const float rows = std::ceil(static_cast<float>(heroes.size()) / kColumns);
  if (auto* rt = Rect(container)) rt->sizeDelta.y = rows * kRowHeight;
  y += rows * kRowHeight;
}

// Rebuilds the whole page from the current data. It also drops an open card and any replacement
// being chosen, since the cards those refer to are destroyed here.
void HeroPanel::InitHero() {
  _panelState = PanelState::Normal;
  _expandedItem.Reset();
  // Counting upward relies on Destroy leaving the object in the child list for the moment;
  // GridCards and HeroSlot::GetChild skip such dying children through IsDestroying.
  for (GameObject* box : {containerNotHave.Get(), containerHave.Get(), pendingCardHolder.Get()})
    for (int i = 0; box && i < box->ChildCount(); ++i) GetEngine().Destroy(box->GetChild(i));
  _enableMap.clear();
  for (auto& s : upHeroPlaceHolders)
    if (HeroSlot* slot = s.Get()) slot->ClearChildren();

  // Comes before the slots are read, so the looks and hero ids below reflect the line-up after the
  // drop.
  HeroLineup::DropClosedSlots();
  const int open = progression::HeroConfig::HeroCountInCombat();
  for (int i = 0; i < static_cast<int>(upHeroPlaceHolders.size()); ++i) {
    HeroSlot* slot = upHeroPlaceHolders[static_cast<size_t>(i)].Get();
    if (!slot) continue;
    const progression::HeroSlotLook look = HeroLineup::SlotLook(i);
    // The lock is first lifted for an unlocked slot, then set if the look asks for it, so
    // look.locked has the last word. A look with neither leaves the overlay as it was.
    if (look.state == HeroSlotManager::SlotState::Unlocked) slot->SetLocked(false, false);
    if (look.locked) slot->SetLocked(true, look.showAdHint);
    if (look.setTexts) slot->SetLockText(look.line1, look.line2, look.showAdHint);
    // Slots past the open count get id 0 and stay without a card, as does an id that HeroConfig
    // does not know.
    const int id = i < open ? HeroManager::GetUpHeroId(i) : 0;
    if (id != 0 && progression::HeroConfig::GetHero(id)) AddOneHero(slot->容器.Get(), id, {0, 0});
  }

  // y runs down the column as blocks are added. With 5 owned heroes the first divider sits at 10,
  // their cards start at 90, and the second divider follows at 90 + 2 * kRowHeight. An empty list
  // hides its divider and grid and takes no space.
  float y = 10;
  const auto owned = HeroLineup::OwnedNotUp();
  for (GameObject* o : {已有武将分割线.Get(), containerHave.Get()}) screens::Show(o, !owned.empty());
  if (!owned.empty()) {
    PlaceAt(已有武将分割线.Get(), y);
    y += kDividerHeight;
    AddHero(owned, containerHave.Get(), y);
  }
  const auto locked = HeroLineup::NotOwnedSorted();
  for (GameObject* o : {待解锁武将分割线.Get(), containerNotHave.Get()}) screens::Show(o, !locked.empty());
  if (!locked.empty()) {
    PlaceAt(待解锁武将分割线.Get(), y);
    y += kDividerHeight;
    AddHero(locked, containerNotHave.Get(), y);
  }
  if (auto* rt = Rect(grid_have.Get())) rt->sizeDelta.y = y + 20;
  // Remembers which blocks are visible now, so that HideSetUpPanel can bring back the same set
  // without showing the divider of an empty list.
  for (GameObject* o :
       {已有武将分割线.Get(), 待解锁武将分割线.Get(), containerHave.Get(), containerNotHave.Get()})
    if (o) _enableMap[o] = o->ActiveSelf();
  screens::Show(scroll_have.Get(), true);
  screens::Show(heroSetupPanel.Get(), false);
  if (engine::ScrollView* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void HeroPanel::ResetPanel() {
  if (HeroDetailPanel* detail = HeroDetailPanel::Get()) detail->Hide();
  screens::Show(scroll_have.Get(), true);
  Invalidate();
}

void HeroPanel::ShowDetail(int heroId) {
  if (HeroDetailPanel* detail = HeroDetailPanel::Get()) detail->Show(heroId);
}

// A negative result from the manager means the hero got no place; OnCardClick then switches to
// choosing a replacement.
bool HeroPanel::AddUpHero(int heroId) { return HeroManager::AddUpHero(heroId) >= 0; }

void HeroPanel::SetUpHero(int heroId, const HeroCardItem& toBeReplaced) {
  HeroLineup::Replace(heroId, toBeReplaced.heroId);
}

void HeroPanel::CloseExpanded() {
  if (HeroCardItem* open = _expandedItem.Get()) open->SetExpand(false);
  _expandedItem.Reset();
}

void HeroPanel::OnCardClick(HeroCardItem* card, HeroCardItem::ClickAction action) {
  using Click = HeroCardItem::ClickAction;
  if (!card) return;
  switch (action) {
    // The hero id is stored before the attempt because ShowSetUpPanel builds the pending card from
    // it when AddUpHero fails.
    case Click::SetUp:
      CloseExpanded();
      _holdingHeroId = card->heroId;
      if (!AddUpHero(card->heroId)) SetPanelState(PanelState::SetUpHero);
      return;
    case Click::ViewDetail:
      // The card stays open under the details: its line-up button is the tutorial's next stop.
      ShowDetail(card->heroId);
      return;
    case Click::General:
      break;
  }
  // While a replacement is being chosen, a plain tap means a swap, so it is handled before the
  // expand and unlock rules below can see it.
  if (_panelState == PanelState::SetUpHero) {
    SetUpHero(_holdingHeroId, *card);
    SetPanelState(PanelState::Normal);
    return;
  }
  // An owned card toggles its buttons, and at most one card stays open. The scroll position is
  // taken only on opening, as the reference for the listener set in Awake.
  if (HeroManager::HasHero(card->heroId)) {
    const bool open = !card->Expanded();
    HeroCardItem* before = _expandedItem.Get();
    card->SetExpand(open);
    if (open && _scrollRect) _expandStartScroll = _scrollRect->VerticalNormalizedPosition();
    // _expandedItem keeps naming a card that a second tap has closed. Without the before != card
    // test, a third tap would open that card and close it again at once.
    if (before && before != card) before->SetExpand(false);
    _expandedItem = card;
    return;
  }
  // For a hero not owned, unlocking comes first; the details open only when no unlock is possible
  // and LockedDetailOpen allows it.
  CloseExpanded();
  if (progression::HeroProgress::CanUnlockOrStarUp(card->heroId))
    Activate(card->heroId);
  else if (LockedDetailOpen())
    ShowDetail(card->heroId);
}

bool HeroPanel::LockedDetailOpen() {
  // The tutorial's step 15 shows the fragments still missing on the card itself: until it is
  // done, a hero that cannot be unlocked yet opens nothing.
  constexpr int kShowFragmentsStep = static_cast<int>(campaign::GuideId::武将选中_抽奖);
  const campaign::GuideManager* guide = campaign::GuideManager::Instance();
  // Details are allowed when there is no guide manager, when it lacks this step, or when the step
  // has been shown; only a known step still to come holds them back.
  return !guide || !guide->HasGuide(kShowFragmentsStep) || guide->HasShown(kShowFragmentsStep);
}

void HeroPanel::Activate(int heroId) {
  const progression::HeroStep step = progression::HeroProgress::Unlock(heroId);
  // A refused unlock changes nothing on the page: the player gets the reason as a tip, and the
  // refresh, sound and result popup are skipped.
  if (!step.Done()) {
    screens::Tip(progression::HeroProgress::RefusalText(step, heroId));
    return;
  }
  Invalidate();
  screens::PlaySound("HeroLevelUp");
  if (!battle::ExpeditionManager::PlayerThreeExpeditionFight())
    DialogUtils::ShowHeroUpLevelOrUpgrade(heroId, progression::HeroLevel::One, progression::HeroLevel::One);
}

// Shakes the line-up cards while one of them is to be picked and stills them otherwise, then
// starts the matching panel change. Setting Normal when nothing is being chosen is harmless: the
// setup panel is already hidden, so HideSetUpPanel goes straight to restoring the grids.
void HeroPanel::SetPanelState(PanelState state) {
  _panelState = state;
  for (HeroCardItem* card : SlotCards()) {
    if (state == PanelState::SetUpHero)
      ShakeUtils::Shake(card->GetGameObject());
    else
      ShakeUtils::StopShake(card->GetGameObject());
  }
  StartRoutine(state == PanelState::SetUpHero ? ShowSetUpPanel() : HideSetUpPanel());
}

engine::Routine HeroPanel::ShowSetUpPanel() {
  CloseExpanded();
  screens::Show(scroll_have.Get(), false);
  GameObject* setup = heroSetupPanel.Get();
  screens::Show(setup, true);
  // HideSetUpPanel leaves the panel shrunk to zero, so without this reset it would be active but
  // invisible the second time.
  if (auto* rt = Rect(setup)) rt->localScale = {1, 1};
  GameObject* holder = pendingCardHolder.Get();
  // Removes the card of an earlier choice, so the holder shows just the hero now waiting.
  for (int i = 0; holder && i < holder->ChildCount(); ++i) GetEngine().Destroy(holder->GetChild(i));
  if (holder && _holdingHeroId != 0) {
    HeroCardItem* card = AddOneHero(holder, _holdingHeroId, {0, 0});
    if (auto* rt = Rect(card->GetGameObject())) {
      rt->localScale = {0, 0};
      UiTweens::Scale(rt, 1, 0.5f)->SetEase(engine::Ease::OutExpo);
    }
  }
  co_return;
}

engine::Routine HeroPanel::HideSetUpPanel() {
  GameObject* setup = heroSetupPanel.Get();
  if (setup && setup->ActiveSelf()) {
    if (auto* rt = Rect(setup)) UiTweens::Scale(rt, 0, 0.3f);
    // Waits as long as the shrink lasts, so the panel is switched off at its end and not in the
    // middle of it.
    co_await engine::WaitRealSeconds(0.3);
    screens::Show(heroSetupPanel.Get(), false);
  }
  if (_panelState != PanelState::Normal) co_return;  // chosen again meanwhile
  for (auto& [object, shown] : _enableMap) screens::Show(object, shown);
  screens::Show(scroll_have.Get(), true);
}

void HeroPanel::OnSlotClick(HeroSlot* slot) {
  if (!slot) return;
  const int index = slot->positionInPanel;
  const progression::HeroSlotLook look = HeroLineup::SlotLook(index);
  if (look.state == HeroSlotManager::SlotState::UnlockWhenReachLevel) {
    // Not open to an ad yet: say what opens it.
    screens::Tip(look.line1 + look.line2);
    return;
  }
  if (look.state != HeroSlotManager::SlotState::UnlockWhenReachLevelAndLockByAd) return;
  // One purchase at a time: taps are ignored from the start of WatchSlotAd until its request is
  // refused or settled.
  if (buyingSlot_) return;
  StartRoutine(WatchSlotAd(index));
}

engine::Routine HeroPanel::WatchSlotAd(int index) {
  buyingSlot_ = true;
  // Shared: the manager keeps the callback even if this screen goes first.
  struct Outcome {
    bool finished = false, success = false;
  };
  // The callback captures the shared outcome by value and never touches the panel, so it can write
  // its result even after this routine has been dropped.
  auto outcome = std::make_shared<Outcome>();
  const bool asked = HeroSlotManager::Instance().TryAdUnlock(index, [outcome](bool ok) {
    outcome->finished = true;
    outcome->success = ok;
  });
  // The manager's frame step (the app's ticker) settles the purchase.
  while (asked && !outcome->finished) co_await engine::NextFrame();
  buyingSlot_ = false;
  if (!asked) co_return;
  if (!outcome->success) {
    screens::Tip(screens::kAdFailedText);
    co_return;
  }
  // A new place is open, so a pending replacement is called off before the page is rebuilt with
  // the unlocked slot.
  CancelSetUp();
  Invalidate();
}

// Empty slots are left out, so the result may be shorter than the slot list and an index in it is
// not a slot position.
std::vector<HeroCardItem*> HeroPanel::SlotCards() const {
  std::vector<HeroCardItem*> out;
  for (const auto& s : upHeroPlaceHolders)
    if (HeroSlot* slot = s.Get())
      if (GameObject* child = slot->GetChild())
        if (auto* card = child->GetComponent<HeroCardItem>()) out.push_back(card);
  return out;
}

// A hidden grid gives an empty list. The filler objects added by AddHero have no HeroCardItem and
// are passed over, as are cards being destroyed by a rebuild.
std::vector<HeroCardItem*> HeroPanel::GridCards(bool owned) const {
  std::vector<HeroCardItem*> out;
  GameObject* box = owned ? containerHave.Get() : containerNotHave.Get();
  for (int i = 0; box && box->ActiveSelf() && i < box->ChildCount(); ++i) {
    GameObject* child = box->GetChild(i);
    if (child->IsDestroying()) continue;
    if (auto* card = child->GetComponent<HeroCardItem>()) out.push_back(card);
  }
  return out;
}

}  // namespace siege::shell
