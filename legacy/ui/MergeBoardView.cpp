/*
 * Shows the merge board's units as draggable panels and turns pointer drops into moves on the
 * MergeBoard model. The model decides everything: a drop, a grant or a tick changes it, and Sync
 * then creates, places or destroys panels to match, keyed by unit id. Items learn of each other's
 * drags through EffectTypeLevel messages, which light up possible merge partners. Update ticks the
 * model before it syncs, then copies gold labels, the balance and the tip timer to the screen.
 */
#include "legacy/ui/MergeBoardView.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Messenger.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/ui/WidgetBuilder.h"
#include "legacy/ui/NewCardView.h"
#include "legacy/ui/ZhaoMuItem.h"
#include "shell/AppInput.h"

namespace siege::legacy::ui {

namespace {

using engine::WidgetBuilder;

// The view that awoke last; the shop and the new-soldier card reach the board through it and check
// for null.
engine::Handle<MergeBoardView> g_instance;

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

const engine::Color kGold = engine::Color::Rgb(0xFFD23F);

engine::RectTransform* RectOf(engine::GameObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

// Stars count from 0 in the model, so star 0 reads LV1.
std::string StarText(int star) { return "LV" + std::to_string(star + 1); }

}  // namespace

// --- HeroItem -----------------------------------------------------------------------

void HeroItem::Awake() {
  // The callback holds a handle instead of this, so a message does nothing once the item no longer
  // resolves.
  engine::Handle<HeroItem> self(this);
  listener_ = engine::Messenger::Current().AddListener<EffectTypeLevel>(
      EffectTypeLevel::kEvent, [self](const EffectTypeLevel& e) {
        if (HeroItem* s = self.Get()) s->OnCheckEffect(e);
      });
}

void HeroItem::OnDestroy() { listener_.Reset(); }

void HeroItem::OnBeginDrag(engine::PointerEventData& e) {
  MergeBoardView* b = board.Get();
  // Refusing here leaves isDragTrigger false, which makes OnDrag and OnEndDrag ignore the rest of
  // the gesture.
  if (!b || b->isOpenTwoUI) return;
  const MergeUnit* u = b->Board().Find(unitId);
  if (!u) return;
  // Set before the broadcast, because this item listens too and the flag keeps it from
  // highlighting itself.
  isDragTrigger = true;
  GetGameObject()->SetAsLastSibling();
  engine::Messenger::Current().Broadcast(EffectTypeLevel::kEvent,
                                         EffectTypeLevel{u->heroType, u->heroStarLevel, true});
  OnDrag(e);
}

void HeroItem::OnDrag(engine::PointerEventData& e) {
  if (!isDragTrigger) return;
  if (engine::RectTransform* rt = RectOf(GetGameObject())) {
    rt->anchoredPosition.x += e.delta.x;
    // Pointer y grows downwards while anchored y grows upwards (Place puts lower rows at negative
    // y), hence the minus.
    rt->anchoredPosition.y -= e.delta.y;
  }
}

void HeroItem::OnEndDrag(engine::PointerEventData& e) {
  if (!isDragTrigger) return;
  // Cleared before Dropped, whose Sync skips items still being dragged and would leave this one
  // where the pointer let go.
  isDragTrigger = false;
  MergeBoardView* b = board.Get();
  // The unit is looked up and the highlight switched off before the drop, since the drop may take
  // the unit off the board.
  if (const MergeUnit* u = b ? b->Board().Find(unitId) : nullptr)
    engine::Messenger::Current().Broadcast(EffectTypeLevel::kEvent,
                                           EffectTypeLevel{u->heroType, u->heroStarLevel, false});
  if (b) b->Dropped(unitId, e.position);
}

void HeroItem::OnCheckEffect(const EffectTypeLevel& e) {
  bool twin = false;
  if (MergeBoardView* b = board.Get())
    if (const MergeUnit* u = b->Board().Find(unitId)) {
      // The message carries only type and star, so a temporary unit with id 0 lets the model's own
      // merge rule decide.
      const MergeUnit dragged{0, e.type, e.star};
      twin = e.active && !isDragTrigger && MergeBoard::CanMerge(dragged, *u);
    }
  if (engine::GameObject* g = effect_green.Get()) g->SetActive(twin);
  if (engine::GameObject* g = effect_blue.Get()) g->SetActive(false);
}

// --- MergeBoardView -----------------------------------------------------------------

MergeBoardView* MergeBoardView::Instance() { return g_instance.Get(); }

void MergeBoardView::Awake() { g_instance = this; }

// Made with the view, so the scene can place the starting line-up before it awakes.
std::unique_ptr<MergeBoard> MergeBoardView::MakeBoard() {
  // The model changes gold only through this callback; a negative result from ChangeFinancial is
  // reported to it as a failure.
  return std::make_unique<MergeBoard>([](int gold, economy::MoneyMethods method) {
    return economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, gold, method) >= 0;
  });
}

int MergeBoardView::CellAt(engine::Vec2 p) const {
  engine::RectTransform* rt = RectOf(GetGameObject());
  if (!rt) return -1;
  const engine::RectF r = rt->CanvasBounds();
  // Measured in cells from the board's corner: a point 300 right and 250 down gives 1.07 and 1.25,
  // so column 1, row 1, index kColumns + 1.
  const float x = (p.x - r.x) / kCellW, y = (p.y - r.y) / kCellH;
  // Tested before the casts, which truncate towards zero and would turn -0.5 into cell 0.
  if (x < 0 || y < 0 || x >= MergeBoard::kColumns || y >= MergeBoard::kRows) return -1;
  return static_cast<int>(y) * MergeBoard::kColumns + static_cast<int>(x);
}

void MergeBoardView::Dropped(int unitId, engine::Vec2 canvasPoint) {
  // A point off the board passes -1 as the cell. Whatever the result, Sync puts the panel at the
  // unit's indexPos, so a drop that moved nothing snaps back.
  const DropResult r = board_->Drop(unitId, CellAt(canvasPoint));
  if (r == DropResult::Merged) engine::IHaptics::Current().Pulse(engine::HapticImpact::Medium);
  Sync();
}

void MergeBoardView::ShowTip(const std::string& text, float seconds) {
  if (engine::Text* t = tipText.Get()) {
    t->text = text;
    t->GetGameObject()->SetActive(true);
  }
  // A new tip replaces the old one and restarts its time.
  tipLeft_ = seconds;
}

bool MergeBoardView::GrantSoldier(int star, bool recruited) {
  // The upper bound is exclusive, giving types 1 to 4.
  const auto type = static_cast<OldHeroType>(random_.Range(1, 5));
  const auto& units = board_->Units();
  // Must be read before Add, after which the new unit itself would match its type.
  const bool known = std::any_of(units.begin(), units.end(), [type](const MergeUnit& u) { return u.heroType == type; });
  if (!board_->Add(type, star, random_)) {
    ShowTip("栏位不足", 1.0f);
    return false;
  }
  Sync();
  if (ZhaoMuItem* card = recruitCard.Get(); card && recruited) {
    // Turns a card left on its soldier side back to its face before it is shown again.
    card->OnReset();
    card->SetSoldier(static_cast<int>(type), star);
    card->GetGameObject()->Parent()->SetActive(true);
  }
  if (NewCard* card = newCard.Get(); card && !known) card->OnSetCard(static_cast<int>(type), false);
  return true;
}

void MergeBoardView::Place(HeroItem& item, const MergeUnit& u) {
  if (engine::RectTransform* rt = RectOf(item.GetGameObject())) {
    // Cells run row by row. The offset of 10 centres a panel 20 smaller than its cell: column 1,
    // row 1 lands at 290, -210.
    const int col = u.indexPos % MergeBoard::kColumns, row = u.indexPos / MergeBoard::kColumns;
    rt->anchoredPosition = {col * kCellW + 10, -(row * kCellH + 10)};
  }
  if (engine::Text* s = item.star.Get()) s->text = StarText(u.heroStarLevel);
  if (engine::Image* p = item.picture.Get()) p->sprite = "merge_soldier_" + std::to_string(static_cast<int>(u.heroType));
}

void MergeBoardView::MakeUnit(const MergeUnit& u) {
  engine::GameObject* o = WidgetBuilder::MakePanel(GetGameObject(), "HeroItem" + std::to_string(u.id),
                                                   {0, 0, kCellW - 20, kCellH - 20});
  auto* item = o->AddComponent<HeroItem>();
  item->unitId = u.id;
  item->board = this;
  item->effect_green = WidgetBuilder::AddImage(o, "effect_green", "merge_glow", {0, 0, kCellW - 20, kCellH - 20})
                           ->GetGameObject();
  item->effect_blue = WidgetBuilder::AddImage(o, "effect_blue", "merge_glow", {0, 0, kCellW - 20, kCellH - 20})
                          ->GetGameObject();
  item->effect_green->SetActive(false);
  item->effect_blue->SetActive(false);
  engine::Image* pic = WidgetBuilder::AddImage(o, "Picture", "", {50, 0, 160, 160});
  pic->raycastTarget = true;
  item->picture = pic;
  engine::Text* star = WidgetBuilder::AddText(o, "Star", "", 34, {0, 136, kCellW - 20, 44});
  star->bold = true;
  item->star = star;
  engine::Text* gold = WidgetBuilder::AddText(o, "hub_item", "", 40, {60, 0, 140, 50},
                                              engine::TextAnchor::MiddleCenter, kGold);
  gold->bold = true;
  item->txt_gold = gold;
  item->hub = gold->GetGameObject();
  item->hub->SetActive(false);
  // Registered under the unit id, so the next Sync finds this panel instead of making a second.
  items_[u.id] = item;
  Place(*item, u);
}

void MergeBoardView::Sync() {
  for (auto it = items_.begin(); it != items_.end();) {
    const MergeUnit* u = board_->Find(it->first);
    HeroItem* item = it->second.Get();
    // Either the unit left the board or its panel is gone; in the second case the loop below
    // builds a new panel, as the id is no longer in the map.
    if (!u || !item) {
      if (item) GetEngine().Destroy(item->GetGameObject());
      it = items_.erase(it);
      continue;
    }
    // A dragged panel follows the pointer, so its cell position must not be written over it every
    // frame.
    if (!item->isDragTrigger) Place(*item, *u);
    ++it;
  }
  for (const MergeUnit& u : board_->Units())
    if (!items_.contains(u.id)) MakeUnit(u);
}

void MergeBoardView::Update() {
  engine::Input* input = shell::AppInput::Current();
  if (input && input->GetKeyDown(engine::Key::K)) board_->OnDebugGoldKey(kDebugBuild, random_);
  // Ticked before Sync and the label loop, so both show this frame's state.
  board_->Tick(GetEngine().Time().DeltaTime());
  Sync();
  for (const auto& [id, handle] : items_) {
    HeroItem* item = handle.Get();
    const MergeUnit* u = board_->Find(id);
    if (!item || !u) continue;
    if (engine::GameObject* hub = item->hub.Get()) hub->SetActive(u->hub.shown);
    if (engine::Text* t = item->txt_gold.Get()) {
      t->text = u->hub.txt_gold;
      if (engine::RectTransform* rt = RectOf(t->GetGameObject())) rt->anchoredPosition.y = u->hub.rise;
    }
  }
  if (engine::Text* g = goldText.Get())
    g->text = std::to_string(economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::Gold));
  if (tipLeft_ > 0) {
    tipLeft_ -= GetEngine().Time().DeltaTime();
    // Reached only while time was left, so the tip is hidden once, on the frame its time runs out.
    if (tipLeft_ <= 0)
      if (engine::Text* t = tipText.Get()) t->GetGameObject()->SetActive(false);
  }
}

}  // namespace siege::legacy::ui
