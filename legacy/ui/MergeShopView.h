#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ListenerTable.h"
#include "legacy/merge/MergeShop.h"
#include "progression/IRewardCardService.h"
#include "shell/shop/ShopCard.h"

namespace siege::engine {
class Button;
class Image;
class Text;
}  // namespace siege::engine

namespace siege::legacy::ui {

// The free-gifts panel: gold, a LV1 soldier and a LV2 soldier, each on its cooldown.
class ShopFreeView : public engine::Component {
 public:
  std::array<engine::Handle<engine::Button>, 3> buttons;
  std::array<engine::Handle<engine::Text>, 3> countdowns;
  engine::Handle<engine::Text> txt_free_gold;

  void OnEnable() override;
  void Update() override;
  void OnAds_gold();
  void OnAds_one();
  void OnAds_two();

 private:
  ShopFree& Rules();
  std::optional<ShopFree> free_;
};

// One upgrade row, unlocked by ads watched to their end.
class ShopItemView : public engine::Component {
 public:
  engine::Handle<engine::Image> left_icon, image_fill;
  engine::Handle<engine::Text> name, txt_info, txt_component;
  engine::Handle<engine::Button> btn_ads;

  void Fill(const UpgradeRowData& row, int index);
  void OnEnable() override;
  void OnDestroy() override;
  void OnRefreshAds();
  void OnAdsClick();

 private:
  std::optional<ShopItem> row_;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
  engine::Subscription listener_;
};

// A soldier card of the shop panel: a shop card whose purchase hands out a soldier.
class SoldierCard : public engine::Component {
 public:
  SoldierCardSlot slot = SoldierCardSlot::LevelOne;
  void Awake() override;
};

// Stops a soldier-card purchase while the board has no free cell, so no ad
// is watched for a soldier that could not be placed.
class SoldierCardBuyInterceptor : public engine::Component, public shell::CardBuyInterceptor {
 public:
  bool Intercept() override;
  void OnIntercepted() override;
  void OnFinally(bool intercepted) override;
};

// The elite cards' hooks: stopped once their position's flag is stored, always shown free.
class JingBingCardBuyInterceptor : public engine::Component, public shell::CardBuyInterceptor {
 public:
  JingBingCards::Position position = JingBingCards::Position::Left;
  bool Intercept() override;
  void OnIntercepted() override {}
  void OnFinally(bool) override {}
};

class JingBingCardUpdateInterceptor : public engine::Component, public shell::ShopCardUpdateInterceptor {
 public:
  void OnStarted(shell::ShopCard&) override {}
  bool BeforeUpdate(shell::ShopCard& card) override;
};

// The three soldier cards, bought through the reward cards.
class ShopPanelFree : public engine::Component {
 public:
  engine::Handle<shell::ShopCard> soldierLevelOne, soldierLevelTwo, randomSoldier;

  void Start() override;
  void OnDestroy() override;
  // A watched ad puts the card's soldier on the board.
  void OnCardClick(SoldierCardSlot slot, const economy::Card& card);

 private:
  std::vector<std::pair<engine::Handle<shell::ShopCard>, int>> _allCards;
};

}  // namespace siege::legacy::ui
