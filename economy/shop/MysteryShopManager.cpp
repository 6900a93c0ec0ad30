/*
 * Keeps each mystery-shop slot as separate records in the settings store, under a prefix plus the
 * slot number. Goods are drawn lazily: Refresh only deletes records and sets the next refresh
 * time, and GetGoods draws and stores a slot's goods when it is next asked. Nothing here compares
 * the refresh time with the clock, so callers read RefreshAt and decide when to call Refresh.
 */
#include "economy/shop/MysteryShopManager.h"

#include <stdexcept>

#include "core/PrefValue.h"
#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::economy {

namespace {

// Slot 2 with the prefix "RewardAlreadyGet" gives "RewardAlreadyGet2". Changing a prefix orphans
// what players have stored.
std::string Key(const char* prefix, int position) { return prefix + std::to_string(position); }

// Goods a slot can sell: a fragment reward whose granted offer exists.
bool Sellable(const BonusResult& goods) {
  // The index is checked against both ends before it is used, so a reward with no offers or no
  // granted offer yields false.
  const auto& offers = goods.GetHeroFragments();
  return goods.GetBonusType() == BonusType::HeroFragment && goods.HeroFragmentIndex() >= 0 &&
         static_cast<size_t>(goods.HeroFragmentIndex()) < offers.size() &&
         offers[static_cast<size_t>(goods.HeroFragmentIndex())].HeroId > 0;
}

}  // namespace

void MysteryShopManager::InitTimeCount() {
  core::PrefStore().SetString(CdKey, std::to_string(core::TimeManger::GetTimeStamp() + RefreshTime));
}

std::optional<int64_t> MysteryShopManager::RefreshAt() {
  engine::ISettingsStore& store = core::PrefStore();
  if (!store.HasKey(CdKey)) return std::nullopt;
  const std::string text = store.GetString(CdKey, "");
  try {
    size_t used = 0;
    const int64_t at = std::stoll(text, &used);
    // stoll stops at the first character that is not part of a number, so "123abc" would read as
    // 123; only text used up completely is accepted. Anything else, including text that makes
    // stoll throw, reaches the error below.
    if (used == text.size()) return at;
  } catch (const std::exception&) {
  }
  engine::Log::Error("神秘商店刷新时间损坏：" + text);
  return std::nullopt;
}

std::optional<BonusResult> MysteryShopManager::Draw(int position) {
  BonusManager& bonus = BonusManager::Instance();
  std::optional<BonusResult> goods = bonus.GetBonusItem(Pool, position);
  // A player past the last stage the table covers keeps the last stage's goods.
  const int last = bonus.LastStage(Pool);
  // With a last stage of 50, a player at level 60 gets the rows of stage 50. A level within the
  // table that has no row gets no such substitute, so the slot stays without goods.
  if (!goods && core::ValueControl::GameLevel() > last && last > 0)
    goods = bonus.GetBonusItemAt(Pool, position, last);
  if (goods && !Sellable(*goods)) {
    engine::Log::Error("神秘商店奖励不是武将碎片: 位置" + std::to_string(position));
    return std::nullopt;
  }
  return goods;
}

std::optional<BonusResult> MysteryShopManager::GetGoods(int position) {
  engine::ISettingsStore& store = core::PrefStore();
  const std::string key = Key(RewardKey, position);
  if (store.HasKey(key)) {
    try {
      BonusResult goods = BonusResult::FromJson(store.GetString(key, ""));
      // A record that reads but is not sellable falls through to a new draw, just like a corrupt
      // one.
      if (Sellable(goods)) return goods;
    } catch (const std::exception& e) {
      engine::Log::Error("神秘商店奖励损坏：" + key + " " + e.what());
    }
  }
  std::optional<BonusResult> goods = Draw(position);
  // Nothing has been written yet at this point, so a failed draw leaves the slot's ad count alone
  // and the next call tries again.
  if (!goods) return std::nullopt;
  // Ads watched towards the old goods must not count towards the price of the new ones. The sold
  // mark is not touched; only Refresh removes it.
  SetAdsWatched(position, 0);
  goods->WriteStored(key);
  return goods;
}

Mystery MysteryShopManager::GetMystery(int position) {
  std::optional<BonusResult> goods = GetGoods(position);
  if (!goods) return Mystery{3, 0, 0};
  // GetGoods has already checked that the granted offer exists, so it can be read without another
  // test.
  const HeroFragment& offer = goods->GetSingleHeroFragment();
  return Mystery{3, offer.HeroId, offer.Count};
}

void MysteryShopManager::Refresh() {
  engine::ISettingsStore& store = core::PrefStore();
  for (int i = 1; i <= SlotCount; ++i) {
    store.DeleteKey(Key(RewardKey, i));
    store.DeleteKey(Key(SoldKey, i));
    SetAdsWatched(i, 0);
  }
  InitTimeCount();
}

// Only the presence of the key counts, not its value, which is why Refresh deletes it instead of
// writing 0.
bool MysteryShopManager::IsSold(int position) { return core::PrefStore().HasKey(Key(SoldKey, position)); }
void MysteryShopManager::MarkSold(int position) { core::PrefStore().SetInt(Key(SoldKey, position), 1); }
int MysteryShopManager::AdsWatched(int position) { return core::PrefStore().GetInt(Key(AdCountKey, position), 0); }
void MysteryShopManager::SetAdsWatched(int position, int count) {
  core::PrefStore().SetInt(Key(AdCountKey, position), count);
}

// The items act as weights. For {1, 3} the total is 4; a draw of 3 passes over the first item (sum
// 1) and stops at the second (sum 4), giving index 1.
int MysteryShopManager::OnGetRandom(const std::vector<int>& items) {
  if (items.empty()) return -1;
  // Summed in 64 bits, since several large weights could overflow an int.
  int64_t total = 0;
  for (int v : items) total += v;
  engine::Random* random = engine::Services::Current().random;
  if (!random) throw std::logic_error("MysteryShopManager: no random generator");
  // The cap leaves room for the + 1 within 32 bits. A total of zero or less draws nothing and uses
  // 0.
  const int64_t a = total > 0 ? random->Range(0, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX - 1)) + 1) : 0;
  int64_t sum = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    sum += items[i];
    if (sum >= a) return static_cast<int>(i);
  }
  // Reached when no running sum gets to the draw, as with {-1, -2}, where the sums -1 and -3 stay
  // below 0.
  return static_cast<int>(items.size()) - 1;
}

}  // namespace siege::economy
