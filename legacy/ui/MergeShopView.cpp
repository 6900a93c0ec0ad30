/*
 * Joins the merge shop's widgets to their rule objects and to the board. The free gifts and
 * upgrade rows ask ShopFree and ShopItem, built on first use over the settings store, then copy
 * the answers into texts, images and buttons. A soldier card is first checked by an interceptor
 * against the board's free cells; its click then starts a reward purchase, and a watched ad grants
 * the soldier. Soldiers reach the board through GrantSoldier, which reports failure when there is
 * no board view.
 */
#include "legacy/ui/MergeShopView.h"

#include "core/TimeManger.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Messenger.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/Text.h"
#include "engine/ui/WidgetBuilder.h"
#include "legacy/merge/MergeCards.h"
#include "legacy/ui/MergeBoardView.h"
#include "progression/IRewardCardService.h"
#include "shell/DialogAlert.h"
#include "shell/MergeMain.h"

namespace siege::legacy::ui {

namespace {

engine::ISettingsStore& Store() { return *engine::Services::Current().store; }

void SetActive(engine::Component* c, bool on) {
  if (c) c->GetGameObject()->SetActive(on);
}

constexpr const char* kBoardFull = "栏位不足";

bool GrantSoldier(int star, bool recruited = false) {
  MergeBoardView* view = MergeBoardView::Instance();
  return view && view->GrantSoldier(star, recruited);
}

}  // namespace

// --- ShopFreeView -------------------------------------------------------------------

ShopFree& ShopFreeView::Rules() {
  // Built on the first call, so the settings store is looked up only when the panel is used.
  if (!free_) free_.emplace(Store());
  return *free_;
}

void ShopFreeView::OnEnable() {
  Rules().OnEnable();
  // Hidden until the next Update decides which slots are cooling down.
  for (auto& t : countdowns) SetActive(t.Get(), false);
  if (engine::Text* t = txt_free_gold.Get()) t->text = Rules().txt_free_gold();
}

void ShopFreeView::Update() {
  ShopFree& rules = Rules();
  // The rules are given the time and must be updated before the loop reads their gifts.
  rules.Update(core::TimeManger::GetTimeStamp());
  for (int s = 0; s < 3; ++s) {
    // Slot values 0 to 2 index both widget arrays, so buttons and countdowns must be filled in the
    // enum's order.
    const ShopFree::Gift& g = rules.At(static_cast<ShopFree::Slot>(s));
    SetActive(buttons[s].Get(), g.buttonShown);
    SetActive(countdowns[s].Get(), g.countdownShown);
    if (engine::Text* t = countdowns[s].Get(); t && g.countdownShown) t->text = g.countdown;
  }
}

void ShopFreeView::OnAds_gold() {
  // The callback tells the rules whether the gold was really paid; the label is read again only
  // after a gift was taken.
  const bool taken = Rules().OnAds_gold(core::TimeManger::GetTimeStamp(), [](int gold, economy::MoneyMethods m) {
    return economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::Gold, gold, m) >= 0;
  });
  if (engine::Text* t = txt_free_gold.Get(); t && taken) t->text = Rules().txt_free_gold();
}

// Stars count from 0, so this gives a LV1 soldier and OnAds_two a LV2. The callback returns false
// when the board had no room, and recruited stays false, so the recruit card is not shown.
void ShopFreeView::OnAds_one() { Rules().OnAds_one(core::TimeManger::GetTimeStamp(), [] { return GrantSoldier(0); }); }
void ShopFreeView::OnAds_two() { Rules().OnAds_two(core::TimeManger::GetTimeStamp(), [] { return GrantSoldier(1); }); }

// --- ShopItemView -------------------------------------------------------------------

void ShopItemView::Fill(const UpgradeRowData& row, int index) {
  // The row object is kept when Fill runs again; only its data is replaced.
  if (!row_) row_.emplace(Store());
  row_->OnRefreshData(row.ads_number, row.heroType, row.gongjili, row.shengminzhi, row.yidongsudu, row.gongjisudu,
                      index);
  // Types start at 1 and names at index 0, so type 1 reads Names[0]. A type of 0 would wrap to a
  // huge index.
  if (engine::Text* t = name.Get()) t->text = ShopAllItem::Names[static_cast<size_t>(row.heroType - 1)];
  if (engine::Image* i = left_icon.Get()) i->sprite = "merge_soldier_" + std::to_string(row.heroType);
  if (engine::Text* t = txt_info.Get()) t->text = row_->txt_info;
  if (engine::Text* t = engine::WidgetBuilder::ButtonLabel(btn_ads.Get())) t->text = row_->txt_ads;
  OnRefreshAds();
}

void ShopItemView::OnEnable() {
  engine::Handle<ShopItemView> self(this);
  // The subscription lasts until OnDestroy, not until the row is disabled; enabling it again
  // assigns a new one in its place.
  listener_ = engine::Messenger::Current().AddListener(shell::MergeMain::kAdsNumberEvent, [self] {
    if (ShopItemView* s = self.Get()) s->OnRefreshAds();
  });
  OnRefreshAds();
}

void ShopItemView::OnDestroy() { listener_.Reset(); }

void ShopItemView::OnRefreshAds() {
  // The row may be enabled before Fill has given it any data.
  if (!row_) return;
  row_->OnRefreshAds();
  if (engine::Image* i = image_fill.Get()) i->fillAmount = row_->image_fill;
  if (engine::Text* t = txt_component.Get()) t->text = row_->txt_component;
  SetActive(btn_ads.Get(), !row_->Completed());
}

void ShopItemView::OnAdsClick() {
  if (!row_) return;
  engine::Handle<ShopItemView> self(this);
  // The row owns the running purchase, so it is released with the row or replaced by the next
  // click. The handle covers a callback that arrives after the row is gone.
  purchase_ = row_->WatchAd(progression::IRewardCardService::Current(), [self] {
    if (ShopItemView* s = self.Get()) s->OnRefreshAds();
  });
}

// --- Soldier cards ------------------------------------------------------------------

void SoldierCard::Awake() { GetGameObject()->AddComponent<SoldierCardBuyInterceptor>(); }

bool SoldierCardBuyInterceptor::Intercept() {
  MergeBoardView* view = MergeBoardView::Instance();
  // Without a board view there is nowhere to put a soldier, so that stops the purchase like a full
  // board.
  return !view || view->Board().FreeCells() == 0;
}

void SoldierCardBuyInterceptor::OnIntercepted() {
  if (shell::DialogAlert* alert = shell::DialogAlert::Instance()) alert->ShowMainText(kBoardFull, 1.0f);
  if (MergeBoardView* view = MergeBoardView::Instance()) view->ShowTip(kBoardFull, 1.0f);
}

void SoldierCardBuyInterceptor::OnFinally(bool) {
  // Stored whether or not the purchase was intercepted.
  Store().SetInt(OlderGuideKeys::KeyOf(OlderGuideKeys::kSoldierCardStep), 1);
}

bool JingBingCardBuyInterceptor::Intercept() { return JingBingCards::Intercept(Store(), static_cast<int>(position)); }

bool JingBingCardUpdateInterceptor::BeforeUpdate(shell::ShopCard& card) {
  SetActive(card.freeText.Get(), true);
  SetActive(card.cdText.Get(), false);
  return true;
}

void ShopPanelFree::Start() {
  const std::array<std::pair<engine::Handle<shell::ShopCard>, SoldierCardSlot>, 3> cards{
      {{soldierLevelOne, SoldierCardSlot::LevelOne},
       {soldierLevelTwo, SoldierCardSlot::LevelTwo},
       {randomSoldier, SoldierCardSlot::Random}}};
  engine::Handle<ShopPanelFree> self(this);
  for (const auto& [card, slot] : cards) {
    shell::ShopCard* c = card.Get();
    if (!c) continue;
    // All three cards sell the same economy card, so only the slot captured by the click callback
    // tells them apart.
    c->SetCard(&economy::Cards::Get().士兵突破);
    const SoldierCardSlot s = slot;
    // The returned id is kept beside the card, because OnDestroy needs it to remove this callback.
    _allCards.emplace_back(card, c->AddOnClick([self, s](const economy::Card& bought) {
      if (ShopPanelFree* p = self.Get()) p->OnCardClick(s, bought);
    }));
  }
}

void ShopPanelFree::OnDestroy() {
  for (auto& [card, id] : _allCards)
    if (shell::ShopCard* c = card.Get()) c->RemoveOnClick(id);
}

void ShopPanelFree::OnCardClick(SoldierCardSlot slot, const economy::Card& card) {
  // The purchase runs on past this panel; the soldier is granted when it was watched.
  int roll = 0;
  // Rolled before the ad, so the star is settled at the click and the callback captures a plain
  // number, nothing of this panel. Without a board view the roll stays 0.
  if (MergeBoardView* view = MergeBoardView::Instance()) roll = view->Rng().Range(0, 3);
  const int star = SoldierCardStar(slot, roll);
  progression::IRewardCardService::Current().BuyCard(card.field, [star](bool watched) {
    // Passing true makes the board show the recruit card for this soldier.
    if (watched) GrantSoldier(star, true);
  });
}

}  // namespace siege::legacy::ui
