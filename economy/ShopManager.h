#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/Card.h"
#include "economy/Currency.h"
#include "engine/Routine.h"
#include "progression/IRewardCardService.h"

namespace siege::economy {

using progression::BuyResult;

enum class CardPools { Random = 0, Free = 1 };

// Reward cards bought by watching a rewarded ad, each on its own cooldown.
//
//   Routine r = host.StartRoutine(ShopManager::BuyCard(Cards::Get().神奇宝箱, [](bool ok) { if (ok) Grant();
//   }));
//
// The result belongs to its purchase: read it from the routine (its last
// value) or take the callback. A watched ad is decided when the ad ends, by
// the ad's own completion, so a purchase whose routine was stopped or whose
// view went away still starts the cooldown and calls the callback.
class ShopManager {
 public:
  // Shows the rewarded ad of a card id. false: nothing started (the player
  // was told); true: done(watched to the end) runs exactly once, later.
  using AdRoad = std::function<bool(const std::string& cardId, std::function<void(bool watched)> done)>;

  static constexpr const char* kCdKeyPrefix = "CD_";

  static ShopManager& Instance();
  // A fresh instance on the next use, and the ad road back to the ad manager.
  static void ResetForTests();
  static void SetAdRoad(AdRoad road);
  // Lets ad analytics events carry their card's type and title.
  static void InstallCardLookup();

  // One step per frame: Waiting while the ad runs, then Success or Fail.
  // The callback runs exactly once, with true only for Success; on a refusal
  // (cooldown, no ad) one step after the Fail. The card must outlive the
  // routine (every card of Cards does).
  static engine::ValueRoutine<BuyResult> BuyCard(const Card& card, std::function<void(bool)> callback = {});

  static const Card* GetCardById(const std::string& id);

  // Seconds left of the card's cooldown; > 0 while it runs.
  int64_t GetCdRemaining(const Card& card) const;
  // The cooldown's end in Unix seconds, 0 when none.
  int64_t GetWhenCoolDown(const Card& card) const;
  void SetWhenCoolDown(const Card& card, int64_t time);
  void ClearCd(const Card& card) { SetWhenCoolDown(card, 0); }
  int32_t GetCdTime(const Card& card) const;
  int32_t GetCdDecrease(const Card& card) const;
  void UpdateWhenCoolDown(const Card& card);
  // Throws for a card whose ad cannot shorten its cooldown.
  void DecreaseWhenCoolDown(const Card& card);
  // Throws std::out_of_range: no pool is ever filled.
  const std::vector<const Card*>& GetCards(CardPools pool) const;
  void OnCardShown(const Card&) {}

  std::map<const Card*, int32_t> CoolDownTime;
  std::map<const Card*, int32_t> DecreaseCdAds;
  std::map<const Card*, int64_t> WhenCoolDown;
  std::vector<const Card*> ShowAds;
  std::map<CardPools, std::vector<const Card*>> cards;

 private:
  ShopManager();
};

struct Price {
  float number = 0;
  Currency currency = Currency::Gold;
  static const Price& Free();
};

class PriceManager {
 public:
  static PriceManager& Instance();
  static const std::map<const Card*, Price>& PriceMap();
  // Throws std::out_of_range for a card without a price.
  const Price& GetPrice(const Card& card) const;
};

}  // namespace siege::economy
