/*
 * Works out a badge's tier and stars from the dan's number, five steps to a tier, and looks up its
 * sprite.
 */
#include "arena/DanBadge.h"

#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "economy/PlayerAssetsManager.h"

namespace siege::arena {

DanBadge DanBadge::Of(battle::RankDan dan) {
  const int value = static_cast<int>(dan);
  DanBadge badge;
  // Value 12 gives tier 2 and 3 stars.
  badge.tier = value / 5;
  badge.stars = dan == battle::RankDan::最强王者 ? 0 : value % 5 + 1;
  if (const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(dan))
    badge.sprite = economy::PlayerAssetsManager::Instance().GetIcon(std::string_view(row->rankName));
  return badge;
}

}  // namespace siege::arena
