/*
 * Turns a row of the sign-in table into what a cell shows, and a cell's state into its shade, glow
 * and backgrounds. A fragment row's content is a list of offers split by OrChar, each a hero id
 * and a count split by a comma; other types hold a plain amount. Only the first offer supplies the
 * picture and the count.
 */
#include "economy/signin/SignInItem.h"

#include <charconv>

#include "economy/BonusResult.h"
#include "economy/HeroIconType.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/HeroConfig.h"

namespace siege::economy {

namespace {

// Parsing stops at the first character that is no digit, and text without a leading number, or
// with one too big for int, leaves 0.
int Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string_view FirstOffer(const std::string& content) {
  std::string_view all(content);
  // Without an OrChar, find gives npos and substr keeps the whole content.
  return all.substr(0, all.find(BonusResult::OrChar));
}

void Show(const engine::ObjectRef& o, bool on) {
  if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

void SetSprite(const engine::Handle<engine::Image>& image, const std::string& sprite) {
  if (engine::Image* i = image.Get()) i->sprite = sprite;
}

}  // namespace

std::string SignInItem::RewardSprite(const SignInBonusItem& row) {
  PlayerAssetsManager& assets = PlayerAssetsManager::Instance();
  if (row.Type != BonusType::HeroFragment) return assets.GetSignInIcon(row.Type, 0).value_or("");
  const std::string_view offer = FirstOffer(row.Content);
  const int heroId = Number(offer.substr(0, offer.find(',')));
  if (row.Content.find(BonusResult::OrChar) != std::string::npos) {
    // With several offers the icon goes by the first hero's rarity, counted from 0: rarity 3 asks
    // for icon 2.
    const int rare = progression::HeroConfig::GetHeroRare(heroId);
    return assets.GetSignInIcon(BonusType::HeroFragment, rare - 1).value_or("");
  }
  return assets.GetHeroIcon(heroId, HeroIconType::Fragment).value_or("");
}

int SignInItem::RewardCount(const SignInBonusItem& row) {
  if (row.Type != BonusType::HeroFragment) return Number(row.Content);
  const std::string_view offer = FirstOffer(row.Content);
  const size_t comma = offer.find(',');
  // An offer of "12,5" shows 5; one without a comma shows 0.
  return comma == std::string_view::npos ? 0 : Number(offer.substr(comma + 1));
}

void SignInItem::InitItem(const SignInBonusItem& row) {
  SetSprite(image_Reward, RewardSprite(row));
  if (engine::Text* t = text_Count.Get()) t->text = "x" + std::to_string(RewardCount(row));
  if (engine::Text* t = text_Day.Get()) t->text = "第" + std::to_string(row.day) + "天";
}

void SignInItem::SetState(bool shaded, bool effect, bool usable) {
  Show(shade, shaded);
  Show(usableEffect, effect);
  SetSprite(image_AllBg, usable ? sprite_AllBgUsable : sprite_AllBgUnusable);
  SetSprite(image_CountBg, usable ? sprite_CountBgUsable : sprite_CountBgUnusable);
}

void SignInSevenDayItem::SetState(bool shaded, bool usable) {
  Show(shade, shaded);
  // isFirstWeek is set by InitItem, so that has to run before any state is set.
  SetSprite(image_AllBg, isFirstWeek ? (usable ? sprite_BgUsableFirstWeek : sprite_BgUnusableFirstWeek)
                                     : (usable ? sprite_BgUsableOtherWeek : sprite_BgUnusableOtherWeek));
}

}  // namespace siege::economy
