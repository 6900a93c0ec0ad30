#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/Card.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/RoutineOwner.h"
#include "engine/Text.h"

namespace siege::shell {

class ShopCard;

// A component beside a shop card that can take its purchase over.
class CardBuyInterceptor {
 public:
  virtual ~CardBuyInterceptor() = default;
  virtual bool Intercept() = 0;
  virtual void OnIntercepted() = 0;
  virtual void OnFinally(bool intercepted) = 0;
};

// A component beside a shop card that can take its per-frame display over.
class ShopCardUpdateInterceptor {
 public:
  virtual ~ShopCardUpdateInterceptor() = default;
  virtual void OnStarted(ShopCard& shopCard) = 0;
  // true: the card skips its own display step this frame.
  virtual bool BeforeUpdate(ShopCard& shopCard) = 0;
};

// The view of one reward card in the shop: title, price or free, the
// cooldown clock, and the button that starts the purchase.
class ShopCard : public engine::Component {
 public:
  using OnClick = std::function<void(const economy::Card&)>;

  std::string goldIcon = "icon_gold", diamondIcon = "icon_diamond";
  engine::Handle<engine::Image> currencyIconImage;
  engine::Handle<engine::Text> priceText, freeText, cdText, cardTitle;
  engine::ObjectRef freeBtnLayout, freeBtnSubIcon;
  std::function<void()> onSuccess;

  const economy::Card* Card() const { return _card; }
  // std::invalid_argument "不能为null" for no card; the same card again does nothing.
  void SetCard(const economy::Card* card);
  void Click();
  void BuyCard();
  void SetGray(bool gray);
  int AddOnClick(OnClick fn);
  void RemoveOnClick(int id);

  bool UnderCd() const { return _underCd; }
  bool cdRemainingSecondsChanged = false;
  int64_t LastCdRemaining() const { return _lastCdRemaining; }

  void Update() override;

 private:
  void OnCardChanged();
  bool _underCd = false;
  const economy::Card* _card = nullptr;
  bool _gray = false;
  std::vector<ShopCardUpdateInterceptor*> _updateOverrides;
  int64_t _lastCdRemaining = INT64_MIN;
  std::vector<std::pair<int, OnClick>> _onClick;
  int _nextClickId = 0;
};

// For a card whose ad shortens its cooldown: while it runs the card offers
// the shortening ("加速" and the hours) instead of a locked clock.
class YingDiCardUpdateInterceptor : public engine::Component, public ShopCardUpdateInterceptor {
 public:
  engine::Handle<engine::Text> refreshTimeText;
  void OnStarted(ShopCard& shopCard) override;
  bool BeforeUpdate(ShopCard& shopCard) override;

 private:
  bool _shouldIntercept = false;
};

// The shop's box section: the golden and the miracle box as shop cards; a
// bought box draws its pool, credits it and opens the chest.
class CardPool : public engine::Component {
 public:
  engine::Handle<ShopCard> goldBoxCard, miracleBoxCard;

  void Start() override;
  void OnDestroy() override;
  void ShopCardOnClickEvent(const economy::Card& card);

  // Draws, credits and shows a bought box (the purchase's own step, also
  // when the section is gone by then).
  static void ApplyCard(const economy::Card& card, engine::Handle<ShopCard> goldBoxCard);

 private:
  int goldSub_ = -1, miracleSub_ = -1;
};

}  // namespace siege::shell
