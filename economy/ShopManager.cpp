/*
 * Sells reward cards for watched ads. BuyCard checks the cooldown, asks the ad road for an ad and
 * yields Waiting until the ad's completion has decided the Purchase they share; the completion,
 * not the routine, moves the cooldown and calls the callback. Cooldown ends sit in WhenCoolDown,
 * keyed by card address, and SetWhenCoolDown mirrors them to the preferences, from which the
 * constructor restores them. Prices are a separate fixed table, also keyed by address.
 */
#include "economy/ShopManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/PrefValue.h"
#include "core/TimeManger.h"
#include "engine/Log.h"
#include "hub/ads/ADS_Manager.h"
#include "hub/analytics/ReportEvents.h"
#include "hub/analytics/StatData.h"

namespace siege::economy {

namespace {

using engine::Log;

// Holds a pointer rather than the shop itself, so ResetForTests can drop the shop and Instance can
// build another. References taken from Instance do not survive such a reset.
std::unique_ptr<ShopManager>& Holder() {
  static std::unique_ptr<ShopManager> instance;
  return instance;
}

bool ShowOnAdsManager(const std::string& cardId, std::function<void(bool)> done) {
  return hub::ADS_Manager::RequestRewardedAd(cardId, [done = std::move(done)](hub::RewardedOutcome outcome) {
    done(outcome == hub::RewardedOutcome::Watched);
  });
}

// Handed out by reference so that SetAdRoad and ResetForTests replace the road in place; BuyCard
// looks it up anew for each purchase.
ShopManager::AdRoad& Road() {
  static ShopManager::AdRoad road = ShowOnAdsManager;
  return road;
}

void ReportAdButtonClick(const Card& card) {
  hub::ReportEvents::AdButtonClick click;
  click.cardId = card.id;
  click.Report();
}

// A missing entry reads as 0, which callers take as "no cooldown" or "an ad cannot shorten it".
int32_t Entry(const std::map<const Card*, int32_t>& map, const Card& card) {
  auto it = map.find(&card);
  return it == map.end() ? 0 : it->second;
}

// One purchase's own state: the ad's completion keeps it alive, whatever
// became of the routine that started it.
struct Purchase {
  // Borrowed: Decide reads it when the ad ends, which may be after the routine is gone.
  const Card* card = nullptr;
  std::function<void(bool)> callback;
  bool shortening = false;
  // Empty until the ad has ended; BuyCard polls it once per step.
  std::optional<BuyResult> result;

  // The callback is taken out before it runs, so a second Call, even one made from inside the
  // callback, finds nothing to run.
  void Call(bool ok) {
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(ok);
  }

  // The first outcome stands and later ones are ignored. The callback comes last, so it already
  // sees the new cooldown and the result.
  void Decide(bool watched) {
    if (result) return;
    ShopManager& shop = ShopManager::Instance();
    // With the cooldown ending in 10000 s, one ad of 7200 leaves 2800 and the card stays blocked;
    // with 5000 s left the end falls into the past and the next ad earns the reward. Either way
    // this purchase reports Fail.
    if (watched && shortening) {
      // The ad bought a shorter cooldown, not the reward.
      shop.DecreaseWhenCoolDown(*card);
      Log::Info("ShopManager. DecreaseWhenCoolDown: " + card->title);
      result = BuyResult::Fail;
    } else if (watched) {
      shop.UpdateWhenCoolDown(*card);
      Log::Info("ShopManager. BuyResult.Success: " + card->title);
      result = BuyResult::Success;
    } else {
      Log::Info("ShopManager. BuyResult.Fail: " + card->title);
      result = BuyResult::Fail;
    }
    Call(*result == BuyResult::Success);
  }
};

}  // namespace

// The lookup goes through GetCardById and so through Instance. It must not run while the
// constructor is still busy: Holder is empty until then, and another construction would begin.
void ShopManager::InstallCardLookup() {
  hub::AdStatData::SetCardLookup([](const std::string& id) -> std::optional<hub::AdStatData::CardPlace> {
    const Card* card = GetCardById(id);
    if (card == nullptr) return std::nullopt;
    return hub::AdStatData::CardPlace{card->type, card->title};
  });
}

ShopManager::ShopManager() {
  // Ad events name their card's placement from here on.
  InstallCardLookup();
  const Cards& c = Cards::Get();
  // Both tables are in seconds: a four-hour cooldown, shortened by two hours per ad. Cards without
  // an entry are not held back by a cooldown.
  CoolDownTime = {{&c.神奇宝箱, 14400}};
  DecreaseCdAds = {{&c.神奇宝箱, 7200}};
  ShowAds = Cards::All();
  // Only cards with a cooldown of their own keep its end across launches.
  for (const auto& [card, seconds] : CoolDownTime) {
    // The key is built from the title, so renaming a card forgets its stored cooldown.
    const std::string text = core::PrefStore().GetString(kCdKeyPrefix + card->title, "0");
    int64_t end = 0;
    try {
      size_t used = 0;
      end = std::stoll(text, &used);
      // stoll stops at the first character that is no digit: "123abc" gives 123 with 3 of 6
      // characters used, and is rejected here. Text without a number, or one too large, throws;
      // both cases leave the card ready.
      if (used != text.size()) end = 0;
    } catch (const std::exception&) {
      end = 0;
    }
    WhenCoolDown[card] = end;
  }
}

ShopManager& ShopManager::Instance() {
  auto& holder = Holder();
  if (!holder) holder.reset(new ShopManager());
  return *holder;
}

// Stored cooldowns stay in the preferences, so the next instance loads them again.
void ShopManager::ResetForTests() {
  Holder().reset();
  Road() = ShowOnAdsManager;
}

void ShopManager::SetAdRoad(AdRoad road) { Road() = road ? std::move(road) : ShowOnAdsManager; }

engine::ValueRoutine<BuyResult> ShopManager::BuyCard(const Card& card, std::function<void(bool)> callback) {
  // Shared by the routine and the ad's completion; whichever lives longer keeps it.
  auto purchase = std::make_shared<Purchase>();
  purchase->card = &card;
  purchase->callback = std::move(callback);
  ShopManager& shop = Instance();
  ReportAdButtonClick(card);
  if (shop.GetCdRemaining(card) > 0) {
    // While the cooldown runs, a card that ads cannot shorten is refused without showing one; for
    // the others the ad goes towards the cooldown.
    if (shop.GetCdDecrease(card) == 0) {
      co_yield BuyResult::Fail;
      purchase->Call(false);
      co_return;
    }
    purchase->shortening = true;
  }
  // Captures the purchase alone and no local of the routine, so it stays valid after the routine
  // is destroyed.
  const bool started = Road()(card.id, [purchase](bool watched) {
    Log::Info(std::string("ShopManager. UI_ShowRewardedVideo: ") + (watched ? "True" : "False"));
    purchase->Decide(watched);
  });
  // No ad started means the completion will not run, so the routine has to answer the callback
  // itself.
  if (!started) {
    co_yield BuyResult::Fail;
    purchase->Call(false);
    co_return;
  }
  while (!purchase->result) co_yield BuyResult::Waiting;
  // Decide has already called the callback; this only hands the outcome to whoever reads the
  // routine.
  co_yield *purchase->result;
}

const Card* ShopManager::GetCardById(const std::string& id) {
  for (const Card* card : Instance().ShowAds)
    if (card->id == id) return card;
  return nullptr;
}

// Zero or negative once the cooldown is over. A card without an entry gives 0 minus now, far below
// zero, so test for > 0 and do not show the value unclamped.
int64_t ShopManager::GetCdRemaining(const Card& card) const {
  return GetWhenCoolDown(card) - core::TimeManger::GetTimeStamp();
}

int64_t ShopManager::GetWhenCoolDown(const Card& card) const {
  auto it = WhenCoolDown.find(&card);
  return it == WhenCoolDown.end() ? 0 : it->second;
}

// Changes the map and the stored text together; an end written straight into WhenCoolDown would be
// lost at the next launch.
void ShopManager::SetWhenCoolDown(const Card& card, int64_t time) {
  WhenCoolDown[&card] = time;
  core::PrefStore().SetString(kCdKeyPrefix + card.title, std::to_string(time));
}

int32_t ShopManager::GetCdTime(const Card& card) const { return Entry(CoolDownTime, card); }
int32_t ShopManager::GetCdDecrease(const Card& card) const { return Entry(DecreaseCdAds, card); }

void ShopManager::UpdateWhenCoolDown(const Card& card) {
  SetWhenCoolDown(card, core::TimeManger::GetLiftTimes(GetCdTime(card)));
}

// BuyCard marks a purchase as shortening only after seeing a non-zero decrease, so the throw is
// for direct callers. The end is kept at 0 or above, 0 meaning none.
void ShopManager::DecreaseWhenCoolDown(const Card& card) {
  const int32_t decrease = GetCdDecrease(card);
  if (decrease == 0) throw std::invalid_argument(card.title + "不支持缩减CD");
  auto it = WhenCoolDown.find(&card);
  if (it != WhenCoolDown.end()) SetWhenCoolDown(card, std::max<int64_t>(0, it->second - decrease));
}

const std::vector<const Card*>& ShopManager::GetCards(CardPools pool) const { return cards.at(pool); }

const Price& Price::Free() {
  static const Price free{0, Currency::Gold};
  return free;
}

PriceManager& PriceManager::Instance() {
  static PriceManager instance;
  return instance;
}

// Looked up by address, so a copy of a card has no price here; pass the objects of Cards.
const std::map<const Card*, Price>& PriceManager::PriceMap() {
  static const std::map<const Card*, Price> map{{&Cards::Get().黄金宝箱, Price::Free()},
                                                {&Cards::Get().神奇宝箱, Price::Free()},
                                                // The merge board's soldier cards show it in a shop card.
                                                {&Cards::Get().士兵突破, Price::Free()}};
  return map;
}

const Price& PriceManager::GetPrice(const Card& card) const { return PriceMap().at(&card); }

}  // namespace siege::economy
