#include "shell/arena/ArenaRewardComponent.h"

#include <string>

#include "economy/PlayerAssetsManager.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::shell {

using economy::BonusType;
using economy::Currency;
using economy::PlayerAssetsManager;

std::optional<std::string> ArenaRewardComponent::IconFor(BonusType type, int heroId) {
  PlayerAssetsManager& assets = PlayerAssetsManager::Instance();
  switch (type) {
    case BonusType::Gold:
      return assets.GetIcon(Currency::Gold);
    case BonusType::Diamond:
      return assets.GetIcon(Currency::Diamond);
    case BonusType::DanScore:
      return assets.GetIcon(Currency::DanScore);
    case BonusType::PassCardScore:
      return assets.GetIcon(Currency::PassCardScore);
    case BonusType::HeroFragment:
      // A sprite named by the id when the icon set has one, else the hero's own.
      if (auto named = assets.GetIcon(std::to_string(heroId))) return named;
      return assets.GetHeroIcon(heroId, economy::HeroIconType::Square);
  }
  return std::nullopt;
}

void ArenaRewardComponent::SetItem(const economy::ArenaRewardItem& item) {
  type = item.rewardType();
  amount = item.count();
  heroId = type == BonusType::HeroFragment ? item.heroId() : 0;
  InvalidateNow();
}

void ArenaRewardComponent::Reload() {
  if (text) text->text = std::to_string(amount);
  if (icon)
    if (auto sprite = IconFor(type, heroId)) icon->sprite = *sprite;
}

}  // namespace siege::shell
