#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/MoneyMethods.h"

namespace siege::engine {
class ISettingsStore;
}
namespace siege::progression {
class IRewardCardPurchase;
class IRewardCardService;
}  // namespace siege::progression

namespace siege::legacy {

// The card the merge shop's ads are bought through (the soldier-upgrade ad).
constexpr const char* kMergeShopCard = "士兵突破";

// A stored deadline (decimal Unix seconds); none when absent or not a whole
// number, so a first opening or a damaged value reads as "passed".
std::optional<int64_t> ParseDeadline(std::string_view text);

// The free-gifts panel (ShopFree): three buttons, each back once its cooldown ran out.
class ShopFree {
 public:
  enum Slot { Gold = 0, One = 1, Two = 2 };
  struct Gift {
    const char* key;
    int cooldown;
    int64_t deadline = 0;
    bool buttonShown = false;
    bool countdownShown = false;
    std::string countdown;
  };
  static constexpr int kFreeGold = 200;

  explicit ShopFree(engine::ISettingsStore& store);

  // When it is enabled: countdowns off, "0" gold, deadlines read (one, two, gold).
  void OnEnable();
  // Every frame: a gift whose deadline is less than 1 s away shows its button;
  // a deadline more than a cooldown away is brought back to one cooldown.
  void Update(int64_t now);

  // The gold gift: gold through the sink, the free-gold count, the cooldown.
  // False (and nothing taken) while the button is hidden or the gold refused.
  bool OnAds_gold(int64_t now, const std::function<bool(int, economy::MoneyMethods)>& gold);
  // The other two gifts: grant() hands their soldier out; when it cannot
  // (no free cell), the cooldown does not start.
  bool OnAds_one(int64_t now, const std::function<bool()>& grant) { return Take(One, now, grant); }
  bool OnAds_two(int64_t now, const std::function<bool()>& grant) { return Take(Two, now, grant); }
  static int GetFreeGold() { return kFreeGold; }

  const Gift& At(Slot s) const { return gifts_[s]; }
  const std::string& txt_free_gold() const { return txt_free_gold_; }

 private:
  bool Take(Slot s, int64_t now, const std::function<bool()>& grant);
  void Store(Slot s, int64_t deadline);

  engine::ISettingsStore& store_;
  std::array<Gift, 3> gifts_;
  std::string txt_free_gold_ = "0";
};

// One upgrade row of a soldier type (ShopItem), unlocked by watching its ads.
// Only an ad that was watched to its end counts.
class ShopItem {
 public:
  static constexpr const char* kCountPrefix = "shop_item_ads_";

  int lisr_id = 0, ads_number = 0, heroType = 0;
  float gong_ji_li = 0, sheng_min_zhi = 0, yi_dong_su_du = 0, gong_ji_su_du = 0;
  std::string txt_ads, txt_info, txt_component;
  float image_fill = 0;
  std::optional<int> left_icon;  // position of its type among the four pictures

  explicit ShopItem(engine::ISettingsStore& store) : store_(&store) {}

  void OnRefreshData(int ads_num, int herotype, float gongjili, float shengminzhi, float yidongsudu,
                     float gongjisudu, int index);
  void OnRefreshAds();
  int Watched() const;
  bool Completed() const { return Watched() >= ads_number; }
  // Buys one ad; only a watched one adds to the row and refreshes it.
  // Nothing when the row is complete.
  std::unique_ptr<progression::IRewardCardPurchase> WatchAd(progression::IRewardCardService& ads,
                                                            std::function<void()> onCounted = {});
  // The stored count of a row (also for the overview).
  static int WatchedOf(const engine::ISettingsStore& store, int row);

 private:
  engine::ISettingsStore* store_;
};

// The rows the shop offers: one per soldier type, 1 to 4.
struct UpgradeRowData {
  int ads_number, heroType;
  float gongjili, shengminzhi, yidongsudu, gongjisudu;
};
const std::array<UpgradeRowData, 4>& UpgradeRows();

// One row of the soldier overview (ShopAllItem).
struct ShopAllItem {
  static constexpr std::array<const char*, 4> Names{"战士", "弓箭手", "骑兵", "法师"};
  int heroType = 0;
  std::string soldierTypeName;
  std::optional<int> leftIcon;
  // t: 0 to 3.
  void OnRefreshData(int t);
  static std::string GetValueText(float value);
};

// The three soldier cards of the shop panel and what a bought one gives.
enum class SoldierCardSlot { LevelOne = 0, LevelTwo = 1, Random = 2 };
// The star of the soldier a card gives (0 is LV1); roll: any number, used by Random.
int SoldierCardStar(SoldierCardSlot slot, int roll);

// The elite cards' "already taken" flags: true stops the purchase.
struct JingBingCards {
  enum class Position { Left = 0, Middle = 1, Right = 2 };
  // std::out_of_range "p" outside Left to Right.
  static const char* KeyOf(int position);
  static bool Intercept(const engine::ISettingsStore& store, int position);
};

}  // namespace siege::legacy
