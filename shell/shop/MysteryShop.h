#pragma once

#include <string>
#include <vector>

#include "economy/BonusResult.h"
#include "economy/Card.h"
#include "economy/MoneyMethods.h"
#include "economy/shop/MysteryShopManager.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace siege::shell {

// One slot of the mystery shop: fragments of one hero for diamonds or for a
// number of watched ads, once per refresh.
class MysteryShopItem : public engine::Component {
 public:
  std::vector<engine::Color> nameColors;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> CardText, NumText, BtnText;
  engine::Handle<engine::Button> FreeBtn;
  engine::ObjectRef shade;
  int positionInShop = 1;
  economy::MoneyMethods moneyMethod = economy::MoneyMethods::神秘商店免费领取1;

  economy::Mystery mystery;
  std::optional<economy::BonusResult> bonusResult;
  const economy::Card* m_Card = nullptr;

  int currentAdTime() const { return economy::MysteryShopManager::AdsWatched(positionInShop); }
  void Start() override;
  void InitMestery();
  void Init();
  void UpdateState(bool isShow);
  void FreeBtnEvent();
  // Credits the goods once and shows them; the slot is sold until the refresh.
  void GetReward();

  // The grant of one ad towards a slot's price, whether or not the slot
  // still shows when the ad ends.
  static void AdWatched(int positionInShop, economy::MoneyMethods method);
  static void Grant(int positionInShop, const economy::BonusResult& goods, economy::MoneyMethods method);

 private:
  void ShowPrice();
};

// The mystery-shop section: three slots and the clock to the next refresh,
// every 4 hours or at once after a refresh ad.
class MysteryShopContent : public engine::Component {
 public:
  std::vector<engine::Handle<MysteryShopItem>> mysteryShopItems;
  engine::Handle<engine::Text> CdText;
  engine::Handle<engine::Button> RefreshBtn;

  void Start() override;
  void ShowRefreshAd();
  void TimeIsUp();
  void ClockStep();

 private:
  engine::Routine clock_;
  engine::Routine RunClock();
};

}  // namespace siege::shell
