/*
 * Drives the shop's card views and the pool that sells the two boxes through them. SetCard fills
 * in title and price and collects the update interceptors; Update then follows the card's
 * cooldown, unless an interceptor takes the frame over. A click passes through the buy
 * interceptors to the listeners, where CardPool starts the purchase and, on success, credits and
 * shows the draw.
 */
#include "shell/shop/ShopCard.h"

#include <cfloat>
#include <stdexcept>

#include "core/ValueControl.h"
#include "core/TimeManger.h"
#include "economy/BonusManager.h"
#include "economy/ShopManager.h"
#include "economy/rewards/BonusUtils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RoutineHost.h"
#include "engine/ui/ViewManager.h"
#include "shell/ImageUtils.h"

namespace siege::shell {

namespace {

using economy::Cards;
using economy::ShopManager;

void SetActive(engine::Component* c, bool on) {
  if (c) c->GetGameObject()->SetActive(on);
}

}  // namespace

// Setting the same card again does nothing, so the interceptors are not started a second time.
// Cards are compared by address, and the pointer is kept, so the card must outlive this view.
void ShopCard::SetCard(const economy::Card* card) {
  if (!card) throw std::invalid_argument("不能为null");
  if (card == _card) return;
  _card = card;
  OnCardChanged();
}

void ShopCard::OnCardChanged() {
  if (engine::Text* t = cardTitle.Get()) t->text = _card->title;
  const economy::Price& price = economy::PriceManager::Instance().GetPrice(*_card);
  engine::GameObject* free = freeBtnLayout.Get();
  // FLT_MIN is the smallest positive normal float, so a price of 0 counts as free without an exact
  // comparison.
  if (price.number < FLT_MIN) {
    if (free) free->SetActive(true);
  } else {
    if (free) free->SetActive(false);
    if (price.currency != economy::Currency::Diamond && price.currency != economy::Currency::Gold)
      throw std::out_of_range("currency");
    if (engine::Image* i = currencyIconImage.Get())
      i->sprite = price.currency == economy::Currency::Diamond ? diamondIcon : goldIcon;
    if (engine::Text* t = priceText.Get()) {
      t->GetGameObject()->SetActive(true);
      t->text = std::to_string(static_cast<int>(price.number));
    }
  }
  // Collected only when the card changes; an interceptor added to the object later is not seen
  // until then.
  _updateOverrides = GetComponents<ShopCardUpdateInterceptor>();
  for (ShopCardUpdateInterceptor* i : _updateOverrides) i->OnStarted(*this);
}

void ShopCard::Update() {
  if (!_card) return;
  const int64_t cd = ShopManager::Instance().GetCdRemaining(*_card);
  cdRemainingSecondsChanged = cd != _lastCdRemaining;
  _lastCdRemaining = cd;
  // The new cooldown is stored before this loop because interceptors read it through
  // LastCdRemaining. One that returns true also keeps _underCd from being updated, so the cooldown
  // read here does not block Click on such a card.
  for (ShopCardUpdateInterceptor* i : _updateOverrides)
    if (i->BeforeUpdate(*this)) return;
  if (!cdRemainingSecondsChanged) return;
  _underCd = cd > 0;
  engine::GameObject* clock = cdText ? cdText->GetGameObject()->Parent() : nullptr;
  if (!_underCd) {
    if (clock) clock->SetActive(false);
    if (engine::Text* t = freeText.Get()) {
      t->GetGameObject()->SetActive(true);
      t->text = "免费领取";
    }
    SetGray(false);
  } else {
    SetActive(freeText.Get(), false);
    if (clock) clock->SetActive(true);
    if (engine::Text* t = cdText.Get()) t->text = " " + core::TimeManger::parseTimeSeconds(static_cast<int>(cd), 0);
    SetGray(true);
  }
  if (engine::GameObject* sub = freeBtnSubIcon.Get()) sub->SetActive(!_underCd);
}

void ShopCard::SetGray(bool gray) {
  // Skips the image work while the state stays the same.
  if (gray == _gray) return;
  _gray = gray;
  if (engine::GameObject* free = freeBtnLayout.Get()) ImageUtils::SetGray(free->GetComponent<engine::Image>(), gray);
}

void ShopCard::Click() {
  if (!_underCd) BuyCard();
}

void ShopCard::BuyCard() {
  // The first interceptor that steps in ends the purchase before any listener hears of it.
  // OnFinally runs for each one asked, whether it stepped in or not, and also when OnIntercepted
  // throws, before the exception travels on.
  for (CardBuyInterceptor* i : GetComponents<CardBuyInterceptor>()) {
    const bool intercepted = i->Intercept();
    try {
      if (intercepted) i->OnIntercepted();
    } catch (...) {
      i->OnFinally(intercepted);
      throw;
    }
    i->OnFinally(intercepted);
    if (intercepted) return;
  }
  // Loops over a copy, so a listener may add or remove entries while it runs. One removed during
  // the loop is still called this time.
  const auto listeners = _onClick;
  for (const auto& [id, fn] : listeners) fn(*_card);
}

int ShopCard::AddOnClick(OnClick fn) {
  _onClick.emplace_back(_nextClickId, std::move(fn));
  return _nextClickId++;
}

void ShopCard::RemoveOnClick(int id) {
  std::erase_if(_onClick, [id](const auto& entry) { return entry.first == id; });
}

// --- YingDi ------------------------------------------------------------------------

void YingDiCardUpdateInterceptor::OnStarted(ShopCard& shopCard) {
  // Decided once per card: only a card whose cooldown can be shortened gets the labels below,
  // others keep ShopCard's own.
  _shouldIntercept = shopCard.Card() && ShopManager::Instance().GetCdDecrease(*shopCard.Card()) > 0;
  if (!_shouldIntercept)
    if (engine::Text* t = refreshTimeText.Get()) t->text = "";
}

bool YingDiCardUpdateInterceptor::BeforeUpdate(ShopCard& shopCard) {
  if (!_shouldIntercept) return false;
  const economy::Card& card = *shopCard.Card();
  if (shopCard.cdRemainingSecondsChanged) {
    const int64_t cd = shopCard.LastCdRemaining();
    if (engine::Text* t = refreshTimeText.Get())
      t->text = cd <= 0 ? "" : core::TimeManger::parseTimeSeconds(static_cast<int>(cd), 0) + "后免费";
    if (engine::Text* t = shopCard.freeText.Get())
      t->text = cd <= 0 ? "免费"
                        : "加速" + core::TimeManger::TimeToWords(ShopManager::Instance().GetCdDecrease(card));
  }
  // Set on each update, since returning true skips the part of ShopCard::Update that would
  // otherwise manage these two labels.
  SetActive(shopCard.freeText.Get(), true);
  SetActive(shopCard.cdText.Get(), false);
  return true;
}

// --- CardPool ------------------------------------------------------------------------

void CardPool::Start() {
  engine::Handle<CardPool> self(this);
  auto onClick = [self](const economy::Card& card) {
    if (CardPool* s = self.Get()) s->ShopCardOnClickEvent(card);
  };
  if (ShopCard* g = goldBoxCard.Get()) {
    g->SetCard(&Cards::Get().黄金宝箱);
    goldSub_ = g->AddOnClick(onClick);
  }
  if (ShopCard* m = miracleBoxCard.Get()) {
    m->SetCard(&Cards::Get().神奇宝箱);
    miracleSub_ = m->AddOnClick(onClick);
  }
}

void CardPool::OnDestroy() {
  if (ShopCard* g = goldBoxCard.Get()) g->RemoveOnClick(goldSub_);
  if (ShopCard* m = miracleBoxCard.Get()) m->RemoveOnClick(miracleSub_);
}

// Boxes are recognised by address, so the card must be the very object held by Cards::Get(), not a
// copy. The rewards are credited before the popup is requested, so they are kept even if none
// comes back.
void CardPool::ApplyCard(const economy::Card& card, engine::Handle<ShopCard> goldBoxCard) {
  engine::Log::Info("显示奖励界面");
  const bool golden = &card == &Cards::Get().黄金宝箱;
  const int pool = golden ? 3 : &card == &Cards::Get().神奇宝箱 ? 4 : 0;
  economy::BonusManager& bonus = economy::BonusManager::Instance();
  const std::vector<economy::BonusResult> rewards = bonus.DrawPool(pool);
  for (const economy::BonusResult& r : rewards) bonus.ApplyBonus(r, economy::MoneyMethods::普通宝箱, 1);
  if (engine::Popup* popup = economy::BonusUtils::GetLucyDraw(
          rewards, golden ? economy::MoneyMethods::普通宝箱 : economy::MoneyMethods::神奇宝箱, true, card.title))
    popup->Show();
  if (ShopCard* g = goldBoxCard.Get())
    if (g->onSuccess) g->onSuccess();
}

void CardPool::ShopCardOnClickEvent(const economy::Card& card) {
  engine::Handle<ShopCard> gold = goldBoxCard;
  // One flag serves both boxes, so the free draw is used up by whichever is clicked first.
  if (core::ValueControl::PlayerFirstADLuckyDraw()) {
    // The first box is on the house.
    core::ValueControl::SetPlayerFirstADLuckyDraw(false);
    ApplyCard(card, gold);
    return;
  }
  // The callback holds the card's address and a handle to the gold card, but not this pool, so a
  // purchase still pays out after the page has closed.
  const economy::Card* bought = &card;
  engine::RoutineHost::Global().StartRoutine(ShopManager::BuyCard(card, [bought, gold](bool ok) {
    if (ok) ApplyCard(*bought, gold);
  }));
}

}  // namespace siege::shell
