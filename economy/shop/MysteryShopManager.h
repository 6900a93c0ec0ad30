#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/BonusResult.h"

namespace siege::economy {

// What a mystery-shop slot offers: fragments of one hero.
struct Mystery {
  int type = 3;
  int id = 0;
  int count = 0;
};

// The mystery shop's three slots, kept in the stored settings: their goods
// (drawn from pool 5 of the shop table), whether each was bought since the
// last refresh, the ads watched towards each price, and the next refresh.
class MysteryShopManager {
 public:
  static constexpr int64_t RefreshTime = 14400;
  static constexpr int SlotCount = 3;
  static constexpr int Pool = 5;
  static constexpr const char* CdKey = "MysteryCD";
  static constexpr const char* RewardKey = "MysteryRewardInex";
  static constexpr const char* SoldKey = "RewardAlreadyGet";
  static constexpr const char* AdCountKey = "随机商店需要的次数";

  // The next refresh is RefreshTime from now.
  static void InitTimeCount();
  // The stored next refresh; none when absent or unreadable.
  static std::optional<int64_t> RefreshAt();

  // The slot's goods. A record that is missing, unreadable or holds no
  // fragment offer is drawn again for that slot alone, and its ad progress
  // starts over; past the table's last stage the last stage's rows serve.
  // None when the pool has no row for the slot at all.
  static std::optional<BonusResult> GetGoods(int positionInShop);
  // The granted offer of the goods; hero 0 for a slot without goods.
  static Mystery GetMystery(int positionInShop);
  static HeroFragment Offer(const BonusResult& goods) { return goods.GetSingleHeroFragment(); }

  // New goods next time each slot asks, no sold marks, no ad progress, and
  // the next refresh RefreshTime from now.
  static void Refresh();

  static bool IsSold(int positionInShop);
  static void MarkSold(int positionInShop);
  static int AdsWatched(int positionInShop);
  static void SetAdsWatched(int positionInShop, int count);

  // Index of the first item whose running sum reaches a draw in [0, total];
  // -1 for an empty list.
  static int OnGetRandom(const std::vector<int>& items);

 private:
  static std::optional<BonusResult> Draw(int positionInShop);
};

}  // namespace siege::economy
