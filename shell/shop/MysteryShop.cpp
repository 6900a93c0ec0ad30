/*
 * Runs the shop section whose slots each sell one offer of hero fragments, for diamonds or for
 * watched ads, and which restocks when its countdown ends. Goods, sold marks, ad progress and the
 * refresh time live in the shop manager; the items and the section copy them to the screen and
 * read them again after each change. Ad purchases run on the global routine host, and their
 * callbacks write to the manager first and then redraw whatever is still there.
 */
#include "shell/shop/MysteryShop.h"

#include "core/TimeManger.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "economy/ShopManager.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RoutineHost.h"
#include "engine/ui/ViewManager.h"
#include "progression/HeroConfig.h"
#include "shell/ImageUtils.h"
#include "shell/rewards/看广告获取资源弹窗.h"

namespace siege::shell {

namespace {

using economy::MysteryShopManager;
using economy::ShopManager;

// Slots count from 1 to 3. Any other position has no card, which blocks the ad purchase but not
// the one for diamonds.
const economy::Card* SlotCard(int position) {
  const economy::Cards& c = economy::Cards::Get();
  switch (position) {
    case 1: return &c.神秘商店位置1;
    case 2: return &c.神秘商店位置2;
    case 3: return &c.神秘商店位置3;
    default: return nullptr;
  }
}

// At least one ad is needed, so a count of 0 in the table does not give the goods away.
int AdsNeeded(const economy::HeroFragment& offer) { return std::max(1, offer.AdCount); }

MysteryShopItem* Live(engine::Handle<MysteryShopItem> h) { return h.Get(); }

}  // namespace

// InitMestery goes first because Init shows the hero and the count that it loads.
void MysteryShopItem::Start() {
  InitMestery();
  Init();
}

void MysteryShopItem::InitMestery() {
  mystery = MysteryShopManager::GetMystery(positionInShop);
  m_Card = SlotCard(positionInShop);
  if (!m_Card) engine::Log::Error("这个奖励在脚本上没有置，请前往配置");
}

// An offer for diamonds shows its cost, one for a single ad shows "免费", and one for more ads shows
// the progress, such as "1/3".
void MysteryShopItem::ShowPrice() {
  engine::Text* t = BtnText.Get();
  if (!t || !bonusResult) return;
  const economy::HeroFragment& offer = MysteryShopManager::Offer(*bonusResult);
  if (offer.Currency == economy::Currency::Diamond)
    t->text = std::to_string(offer.Cost);
  else if (AdsNeeded(offer) == 1)
    t->text = "免费";
  else
    t->text = std::to_string(currentAdTime()) + "/" + std::to_string(AdsNeeded(offer));
}

void MysteryShopItem::Init() {
  bonusResult = MysteryShopManager::GetGoods(positionInShop);
  const progression::HeroData* hero = progression::HeroConfig::GetHero(mystery.id);
  if (engine::Image* i = Icon.Get())
    i->sprite = economy::PlayerAssetsManager::Instance()
                    .GetHeroIcon(mystery.id, economy::HeroIconType::Fragment)
                    .value_or("fragment_badge");
  if (engine::Text* t = CardText.Get()) {
    t->text = hero ? hero->Name : "";
    // Rare is used as an index, so it is checked at both ends; outside the list the text keeps its
    // colour.
    if (hero && hero->Rare >= 0 && static_cast<size_t>(hero->Rare) < nameColors.size())
      t->color = nameColors[static_cast<size_t>(hero->Rare)];
  }
  if (engine::Text* t = NumText.Get()) t->text = "x" + std::to_string(mystery.count);
  // The price must be written before UpdateState, which replaces it with "售完" when the slot cannot
  // be bought.
  ShowPrice();
  // A slot without goods (no table row) cannot be bought.
  UpdateState(bonusResult && !MysteryShopManager::IsSold(positionInShop));
}

void MysteryShopItem::UpdateState(bool isShow) {
  if (engine::GameObject* s = shade.Get()) s->SetActive(!isShow);
  if (engine::Button* b = FreeBtn.Get()) {
    ImageUtils::SetGray(b->GetGameObject()->GetComponent<engine::Image>(), !isShow);
    b->interactable = isShow;
  }
  if (!isShow)
    if (engine::Text* t = BtnText.Get()) t->text = "售完";
}

// Static and fed by values, so it works after the item is gone. The bonus is applied and the slot
// marked sold before the popup is requested, so a null popup loses only the display.
void MysteryShopItem::Grant(int position, const economy::BonusResult& goods, economy::MoneyMethods method) {
  economy::BonusManager::Instance().ApplyBonus(goods, method, 1);
  MysteryShopManager::MarkSold(position);
  if (engine::Popup* popup = economy::BonusUtils::GetRewardClaim({goods}, method, true)) popup->Show();
}

void MysteryShopItem::GetReward() {
  if (!bonusResult) return;
  Grant(positionInShop, *bonusResult, moneyMethod);
  UpdateState(false);
}

void MysteryShopItem::AdWatched(int position, economy::MoneyMethods method) {
  std::optional<economy::BonusResult> goods = MysteryShopManager::GetGoods(position);
  // Checked again because time has passed since the click: an ad that ends on a sold or empty slot
  // changes nothing.
  if (!goods || MysteryShopManager::IsSold(position)) return;
  const int watched = MysteryShopManager::AdsWatched(position) + 1;
  // With three ads needed, the first two store 1 and 2 and return; the third sets the progress
  // back to 0 and grants the goods.
  if (watched < AdsNeeded(MysteryShopManager::Offer(*goods))) {
    MysteryShopManager::SetAdsWatched(position, watched);
    return;
  }
  MysteryShopManager::SetAdsWatched(position, 0);
  Grant(position, *goods, method);
}

void MysteryShopItem::FreeBtnEvent() {
  bonusResult = MysteryShopManager::GetGoods(positionInShop);
  if (!bonusResult || MysteryShopManager::IsSold(positionInShop)) return;
  const economy::HeroFragment& offer = MysteryShopManager::Offer(*bonusResult);
  engine::Log::Info("神秘商店: " + std::to_string(static_cast<int>(offer.Currency)) + " " +
                    std::to_string(offer.Cost));
  if (offer.Currency == economy::Currency::Diamond) {
    economy::PlayerAssetsManager& assets = economy::PlayerAssetsManager::Instance();
    if (assets.GetFinancial(economy::Currency::Diamond) < offer.Cost) {
      看广告获取资源弹窗::ShowCurrency(economy::Currency::Diamond);
      return;
    }
    // Payment comes before the goods, and a negative result ends the purchase with nothing
    // granted.
    if (assets.ChangeFinancial(economy::Currency::Diamond, -offer.Cost, economy::MoneyMethods::商店获取免费钻石) < 0)
      return;
    GetReward();
    return;
  }
  if (!m_Card) return;
  // Decided by the ad: the progress counts even when the shop closed meanwhile.
  engine::Handle<MysteryShopItem> self(this);
  // Copied out of the item, since the callback may run when only these values are left.
  const int position = positionInShop;
  const economy::MoneyMethods method = moneyMethod;
  engine::RoutineHost::Global().StartRoutine(ShopManager::BuyCard(*m_Card, [self, position, method](bool ok) {
    if (!ok) return;
    AdWatched(position, method);
    // Redraws after either outcome: the new progress or the sold state.
    if (MysteryShopItem* s = Live(self)) s->Init();
  }));
}

// --- the section ---------------------------------------------------------------

void MysteryShopContent::Start() {
  // A time already past restocks at once. One equal to now passes this test and is caught by
  // ClockStep, which compares with <=.
  const std::optional<int64_t> at = MysteryShopManager::RefreshAt();
  if (!at)
    MysteryShopManager::InitTimeCount();
  else if (*at < core::TimeManger::GetTimeStamp())
    TimeIsUp();
  engine::Handle<MysteryShopContent> self(this);
  if (engine::Button* b = RefreshBtn.Get())
    b->onClick.AddListener([self] {
      if (MysteryShopContent* s = self.Get()) s->ShowRefreshAd();
    });
  // Fills in the countdown right away; the clock's own first step comes a second later.
  ClockStep();
  clock_ = StartRoutine(RunClock());
}

engine::Routine MysteryShopContent::RunClock() {
  while (true) {
    co_await engine::WaitRealSeconds(1);
    ClockStep();
  }
}

void MysteryShopContent::ClockStep() {
  const int64_t now = core::TimeManger::GetTimeStamp();
  const int64_t v = MysteryShopManager::RefreshAt().value_or(now);
  // The end time was read before the restock, so this step shows zero and the next one picks up
  // the new time. Without an end time, now stands in for it and a restock follows.
  if (v <= now) TimeIsUp();
  if (engine::Text* t = CdText.Get())
    t->text = core::TimeManger::parseTimeSeconds(static_cast<int>(std::max<int64_t>(0, v - now)), 0);
}

// The manager restocks first, then each live item loads its slot anew, as the hero and the count
// may have changed too.
void MysteryShopContent::TimeIsUp() {
  MysteryShopManager::Refresh();
  for (auto& h : mysteryShopItems)
    if (MysteryShopItem* item = h.Get()) {
      item->InitMestery();
      item->Init();
    }
}

void MysteryShopContent::ShowRefreshAd() {
  // The clock keeps running whatever the ad does: a failed ad leaves the
  // goods as they are and the countdown going.
  engine::Handle<MysteryShopContent> self(this);
  engine::RoutineHost::Global().StartRoutine(
      ShopManager::BuyCard(economy::Cards::Get().看广告神秘商店CD刷新, [self](bool ok) {
        if (!ok) return;
        if (MysteryShopContent* s = self.Get()) {
          s->TimeIsUp();
          // Shows the new countdown at once instead of at the next tick.
          s->ClockStep();
        } else {
          // With the section gone there is nothing to redraw, but the watched ad still brings new
          // goods.
          MysteryShopManager::Refresh();
        }
      }));
}

}  // namespace siege::shell
