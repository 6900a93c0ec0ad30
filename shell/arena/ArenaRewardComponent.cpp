/*
 * Shows an arena reward as an icon and an amount, and fills rows of ready-made reward cells.
 * SetItem copies the reward into plain fields and invalidates the cell; Reload writes those fields
 * to whichever of the icon and text are set.
 */
#include "shell/arena/ArenaRewardComponent.h"

#include <string>

#include "economy/PlayerAssetsManager.h"
#include "economy/rewards/RewardItem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/rewards/RewardPopups.h"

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
      // The fallback is the hero's square icon, so a fragment without a sprite of its own still
      // gets a picture.
      return assets.GetHeroIcon(heroId, economy::HeroIconType::Square);
  }
  // Reached by types without a case above; Reload then leaves the icon unchanged.
  return std::nullopt;
}

void ArenaRewardComponent::SetItem(const economy::ArenaRewardItem& item) {
  type = item.rewardType();
  amount = item.count();
  // The hero id is read for fragments only and reset to 0 otherwise, so a reused cell keeps no id
  // from its last reward.
  heroId = type == BonusType::HeroFragment ? item.heroId() : 0;
  InvalidateNow();
}

void ArenaRewardComponent::Reload() {
  if (text) text->text = std::to_string(amount);
  if (icon)
    if (auto sprite = IconFor(type, heroId)) icon->sprite = *sprite;
}

void ShowRewards(const std::vector<engine::Handle<economy::RewardItem>>& views,
                 const std::vector<economy::ArenaRewardItem>& rewards) {
  for (size_t i = 0; i < views.size(); ++i) {
    economy::RewardItem* view = views[i].Get();
    if (!view) continue;
    // With four views and two rewards, the last two views are hidden; rewards beyond the number of
    // views are not shown.
    view->GetGameObject()->SetActive(i < rewards.size());
    if (i < rewards.size()) view->UpdateRewardItem(rewards[i].ToBonus());
  }
}

std::vector<engine::Handle<economy::RewardItem>> RewardRow(engine::GameObject* parent, int count, float x,
                                                           float y, float cellWidth) {
  std::vector<engine::Handle<economy::RewardItem>> views;
  const float scale = cellWidth / 200;
  for (int i = 0; i < count; ++i) {
    economy::RewardItem* cell = RewardPopups::BuildCell(parent);
    auto* rt = cell->GetComponent<engine::RectTransform>();
    // Positions step by the scaled width plus 16, and y is negated, so a larger y places the row
    // lower.
    rt->anchoredPosition = {x + float(i) * (cellWidth + 16), -y};
    rt->localScale = {scale, scale};
    views.emplace_back(cell);
  }
  return views;
}

}  // namespace siege::shell
