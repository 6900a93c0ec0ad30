#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/BonusResult.h"
#include "economy/Card.h"
#include "economy/MoneyMethods.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::shell {

// What one ad button sells and how often: kept apart from its view, so a
// purchase whose button went away while the ad played still grants it.
struct ShopAdOffer {
  const economy::Card* card = nullptr;
  std::string countKey, boundaryKey;
  int maxTime = 10, cdTime = 120;
  int pool = 0;
  economy::MoneyMethods method = economy::MoneyMethods::GM;
};

// A shop button that grants its reward for a watched ad, a number of times a
// day (reset at the daily boundary) with a cooldown between two ads. The
// very first click on any of them is free: no ad, no count, no cooldown.
class ShopGetByAdBase : public engine::Component {
 public:
  static constexpr const char* 第一次出两个貂蝉Key = "第一次出两个貂蝉Key";

  engine::Handle<engine::Button> button_GetCurrency;
  engine::Handle<engine::Text> text_CurrentTime, text_Cd, text_CurrencyCount;
  engine::Handle<engine::Image> image_Shade;
  std::function<void()> OnSuccess;
  std::string CDSuffix;
  ShopAdOffer offer;

  int currentTime() const;
  void SetGetCurrencyParams(int maxTime, int cd) {
    offer.maxTime = maxTime;
    offer.cdTime = cd;
  }
  void SetCard(const economy::Card& card) { offer.card = &card; }
  void SetPrefsKeyCurrency(std::string boundaryKey, std::string countKey) {
    offer.boundaryKey = std::move(boundaryKey);
    offer.countKey = std::move(countKey);
  }
  void Click();

  void Start() override;
  void Update() override;

  virtual void StartUp();
  virtual void SetCurrencyTime(int time);
  // Draws the rewards of pool id and credits them with the reason.
  virtual std::vector<economy::BonusResult> GetReward(int id, economy::MoneyMethods moneyMethod);
  // Grants the reward and shows it.
  virtual void SuccessCallback() = 0;

  // The daily reset: a boundary in the past gives maxTime uses again.
  void TrySetFullOfCurrencyTime();
  // One use spent; a cooldown unless it was the day's last.
  void ReduceTime();

  // The stored state behind a button, for purchases that outlive it.
  static int StoredCount(const ShopAdOffer& offer);
  static bool ResetIfDue(const ShopAdOffer& offer);
  static void SpendOne(const ShopAdOffer& offer);
  static std::vector<economy::BonusResult> DrawAndCredit(int pool, economy::MoneyMethods method);

 protected:
  // Grants what the ad bought when this button is gone by then (no view to
  // draw on: the rewards are drawn, credited and shown from the offer alone).
  std::function<void(const ShopAdOffer&)> grantAlone;
  void Shade(bool shaded);
};

// The gold and diamond buttons: the reward is drawn ahead, so the amount on
// the button is the amount the next success grants.
class ShopGetCurrencyBase : public ShopGetByAdBase {
 public:
  const std::vector<economy::BonusResult>& Bonus();
  void StartUp() override;
  void SetCurrencyTime(int time) override;
  std::vector<economy::BonusResult> GetReward(int id, economy::MoneyMethods moneyMethod) override;
  void SuccessCallback() override;
  virtual std::vector<economy::BonusResult> GetBonus();
  virtual int GetCurrencyCount() = 0;

 protected:
  void SetCacheBonus();
  // The amount the next success grants, on the button.
  void ShowAmount();
  std::vector<economy::BonusResult> _cachedBonus;
  bool _hasCache = false;
};

class ShopGetDiamond : public ShopGetCurrencyBase {
 public:
  ShopGetDiamond();
  int GetCurrencyCount() override;
};

class ShopGetGold : public ShopGetCurrencyBase {
 public:
  ShopGetGold();
  int GetCurrencyCount() override;
};

class ShopGetGoldenBox : public ShopGetByAdBase {
 public:
  ShopGetGoldenBox();
  void SuccessCallback() override;

 protected:
};

// The miracle box: no daily limit in practice, a 4-hour cooldown that an ad
// can shorten, and the tutorial's first draw of two Diao Chan fragments.
class ShopGetMiracleBox : public ShopGetByAdBase {
 public:
  static constexpr int TutorialHero = 203;
  static constexpr int GuideClosed = 13;

  engine::Handle<engine::Button> button_ADReduceCD;

  ShopGetMiracleBox();
  void StartUp() override;
  void Update() override;
  std::vector<economy::BonusResult> GetReward(int id, economy::MoneyMethods moneyMethod) override;
  void SuccessCallback() override;
  void ReduceCD();

  static std::vector<economy::BonusResult> Draw(int pool, economy::MoneyMethods method);

 protected:
};

// Gold for diamonds at the rate of pool 6's row at positionInShop, drawn
// once. Without such a row the exchange is off.
class ShopGetGoldByDiamond : public engine::Component {
 public:
  static constexpr int Pool = 6;
  engine::Handle<engine::Button> button_GetCurrency;
  engine::Handle<engine::Text> text_ReduceCurrencyCount, text_AddCurrencyCount;
  int positionInShop = 1;
  int m_ReduceCurrencyCount = 100, m_AddCurrencyCount = 500;

  bool Available() const { return available_; }
  void Awake() override;
  void Click();

 private:
  bool available_ = false;
};

}  // namespace siege::shell
