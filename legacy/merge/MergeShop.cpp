/*
 * Holds the merge shop's rules: timed free gifts, upgrade rows unlocked by watched ads, overview
 * rows and soldier cards. Gift deadlines, ad counts and taken flags live in the settings store.
 * For the gifts, OnEnable has to load the deadlines first, and Update has to run before one can be
 * taken, since only Update shows its button. An ad count changes in the purchase callback, and the
 * row's text follows once OnRefreshAds is called.
 */
#include "legacy/merge/MergeShop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "engine/SettingsStore.h"
#include "legacy/merge/OldHeroType.h"
#include "progression/IRewardCardService.h"

namespace siege::legacy {

namespace {

// The bonus as a whole percentage, the way the rows print it (0.25 → "25").
std::string Percent(float v) {
  // Rounds to a tenth of a percent first, so float noise in 0.15f still prints as "15", while
  // 0.125 prints as "12.5".
  const double p = std::round(static_cast<double>(v) * 1000.0) / 10.0;
  char buf[32];
  if (p == std::floor(p))
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(p));
  else
    std::snprintf(buf, sizeof buf, "%.1f", p);
  return buf;
}

}  // namespace

std::optional<int64_t> ParseDeadline(std::string_view text) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // Parsing stops at the first non-digit, so the ptr check rejects "12x"; a number too large
  // arrives through ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

// --- ShopFree -----------------------------------------------------------------------

ShopFree::ShopFree(engine::ISettingsStore& store)
    : store_(store),
      gifts_{{{"shop_free_gold_time", 300}, {"shop_free_one_time", 300}, {"shop_free_two_time", 600}}} {}

void ShopFree::OnEnable() {
  for (Gift& g : gifts_) g.countdownShown = false;
  txt_free_gold_ = "0";
  for (Slot s : {One, Two, Gold}) gifts_[s].deadline = ParseDeadline(store_.GetString(gifts_[s].key)).value_or(0);
}

void ShopFree::Update(int64_t now) {
  for (Gift& g : gifts_) {
    // A deadline further off than a whole cooldown (a damaged value, or the
    // clock set back) waits one cooldown at most, not for ever.
    g.deadline = std::min(g.deadline, now + g.cooldown);
    // With a 300 s cooldown, a deadline 5000 s off has just become 300 s. The clamp changes memory
    // only, so OnEnable would read the stored value again.
    const int64_t remaining = g.deadline - now;
    if (remaining < 1) {
      g.countdownShown = false;
      g.buttonShown = true;
    } else {
      g.countdownShown = true;
      g.countdown = " " + core::TimeManger::parseTimeSeconds(static_cast<int>(std::min<int64_t>(remaining, INT32_MAX)), 0);
      g.buttonShown = false;
    }
  }
}

bool ShopFree::OnAds_gold(int64_t now, const std::function<bool(int, economy::MoneyMethods)>& gold) {
  Gift& g = gifts_[Gold];
  if (!g.buttonShown) return false;
  const int amount = GetFreeGold();
  // Payment comes before any change, so a refusal leaves the button, the count and the cooldown as
  // they were.
  if (gold && !gold(amount, economy::MoneyMethods::商店获取免费金币)) return false;
  g.buttonShown = false;
  core::ValueControl::SetBuyFreeGoldCount(core::ValueControl::BuyFreeGoldCount() + 1);
  Store(Gold, now + g.cooldown);
  txt_free_gold_ = std::to_string(amount);
  return true;
}

bool ShopFree::Take(Slot s, int64_t now, const std::function<bool()>& grant) {
  Gift& g = gifts_[s];
  if (!g.buttonShown) return false;
  if (grant && !grant()) return false;
  g.buttonShown = false;
  Store(s, now + g.cooldown);
  return true;
}

void ShopFree::Store(Slot s, int64_t deadline) {
  store_.SetString(gifts_[s].key, std::to_string(deadline));
  gifts_[s].deadline = ParseDeadline(store_.GetString(gifts_[s].key)).value_or(0);
}

// --- ShopItem -----------------------------------------------------------------------

void ShopItem::OnRefreshData(int ads_num, int herotype, float gongjili, float shengminzhi, float yidongsudu,
                             float gongjisudu, int index) {
  ads_number = ads_num;
  heroType = herotype;
  gong_ji_li = gongjili;
  sheng_min_zhi = shengminzhi;
  yi_dong_su_du = yidongsudu;
  gong_ji_su_du = gongjisudu;
  lisr_id = index;
  if (const auto info = SoldierTypeInfoOf(herotype)) left_icon = info->picture;
  txt_ads = "观看" + std::to_string(ads_number) + "次视频";
  const std::array<std::pair<const char*, float>, 4> bonuses{
      {{"攻击+", gongjili}, {"血量+", shengminzhi}, {"移速+", yidongsudu}, {"攻速+", gongjisudu}}};
  // The first positive bonus is the one shown: 0.10 attack gives "攻击+10%". With none, txt_info
  // keeps its old text.
  for (const auto& [label, v] : bonuses)
    if (v > 0) {
      txt_info = label + Percent(v) + "%";
      break;
    }
  OnRefreshAds();
}

int ShopItem::WatchedOf(const engine::ISettingsStore& store, int row) {
  return std::max(0, store.GetInt(kCountPrefix + std::to_string(row), 0));
}

int ShopItem::Watched() const { return WatchedOf(*store_, lisr_id); }

void ShopItem::OnRefreshAds() {
  const int n = Watched();
  // A row that needs no ads is complete from the start (no division by zero).
  image_fill = ads_number > 0 ? std::min(1.0f, static_cast<float>(n) / static_cast<float>(ads_number)) : 1.0f;
  txt_component = n < ads_number ? std::to_string(n) + "/" + std::to_string(ads_number) : "已完成";
}

std::unique_ptr<progression::IRewardCardPurchase> ShopItem::WatchAd(progression::IRewardCardService& ads,
                                                                    std::function<void()> onCounted) {
  if (Completed()) return nullptr;
  // The callback holds the store pointer and the key instead of this row, so the row may be
  // refreshed to another index or destroyed while the ad plays. The store must outlive the
  // purchase.
  engine::ISettingsStore* store = store_;
  const std::string key = kCountPrefix + std::to_string(lisr_id);
  return ads.BuyCard(kMergeShopCard, [store, key, onCounted = std::move(onCounted)](bool watched) {
    if (!watched) return;
    // The count is read again at this moment, so two purchases started before either finished each
    // add one.
    store->SetInt(key, std::max(0, store->GetInt(key, 0)) + 1);
    if (onCounted) onCounted();
  });
}

// Built on the first call and kept for the whole run, so the reference stays valid. Each row has
// one non-zero bonus, matching the single bonus ShopItem::OnRefreshData prints: type 2 needs 5 ads
// for 15% attack speed.
const std::array<UpgradeRowData, 4>& UpgradeRows() {
  static const std::array<UpgradeRowData, 4> rows{{
      {3, 1, 0.10f, 0, 0, 0},
      {5, 2, 0, 0, 0, 0.15f},
      {7, 3, 0, 0, 0.20f, 0},
      {10, 4, 0, 0.25f, 0, 0},
  }};
  return rows;
}

// --- ShopAllItem --------------------------------------------------------------------

void ShopAllItem::OnRefreshData(int t) {
  // Checked before any field changes, as t also indexes Names.
  if (t < 0 || t > 3) throw std::out_of_range("t");
  heroType = t + 1;
  leftIcon = t;
  soldierTypeName = Names[static_cast<size_t>(t)];
}

std::string ShopAllItem::GetValueText(float value) {
  if (value > 0) return "<color=#00FF26>+" + Percent(value) + "%</Color>";
  return "0%";
}

// --- Soldier cards ------------------------------------------------------------------

int SoldierCardStar(SoldierCardSlot slot, int roll) {
  switch (slot) {
    case SoldierCardSlot::LevelOne:
      return 1;
    case SoldierCardSlot::LevelTwo:
      return 2;
    case SoldierCardSlot::Random:
      // The remainder keeps the sign of roll, so -1 gives -1, then 2: any int lands in 0 to 2.
      return ((roll % 3) + 3) % 3;
  }
  throw std::out_of_range("slot");
}

const char* JingBingCards::KeyOf(int position) {
  switch (position) {
    case 0:
      return "shop_jingbing_left_get";
    case 1:
      return "shop_jingbing_middle_get";
    case 2:
      return "shop_jingbing_right_get";
  }
  throw std::out_of_range("p");
}

// An unset flag reads as 0 and lets the purchase go on; a position outside 0 to 2 throws from
// KeyOf.
bool JingBingCards::Intercept(const engine::ISettingsStore& store, int position) {
  return store.GetInt(KeyOf(position), 0) != 0;
}

}  // namespace siege::legacy
