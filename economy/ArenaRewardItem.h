#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "economy/BonusResult.h"

namespace siege::economy {

// One reward cell of a table, wrapping the reward it reads as. The reward is
// shared, not copied, by every holder of the cell; it is never changed.
class ArenaRewardItem {
 public:
  // Reads one reward text (see BonusResult); throws as BonusResult does.
  explicit ArenaRewardItem(std::string_view content);
  explicit ArenaRewardItem(std::shared_ptr<const BonusResult> bonus);

  // A list cell: one item per "|"-separated piece; an empty cell gives one
  // item of 0 gold.
  static std::vector<ArenaRewardItem> ParseList(std::string_view cell);
  // A list from text: empty text gives none, and items whose count is not
  // above 0 are left out.
  static std::vector<ArenaRewardItem> Create(std::string_view content);

  BonusType rewardType() const { return bonus->GetBonusType(); }
  // Gold and diamonds as absolute amounts, fragments summed, scores as stored.
  int count() const;
  // Hero of the first fragment offer; throws std::logic_error for other types.
  int heroId() const;
  const BonusResult& ToBonus() const { return *bonus; }
  std::optional<ArenaRewardItem> Merge(const ArenaRewardItem& sameType) const;

  std::shared_ptr<const BonusResult> bonus;
};

}  // namespace siege::economy
