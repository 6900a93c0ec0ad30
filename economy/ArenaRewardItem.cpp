/*
 * Turns the reward texts of table cells into shared, read-only rewards. ParseList cuts a cell at
 * "|" and builds one item per piece, Create filters that list by count, and count and heroId read
 * the wrapped reward by its type. Both constructors leave the pointer filled, which the other
 * methods rely on when they dereference it unchecked.
 */
#include "economy/ArenaRewardItem.h"

#include <algorithm>
#include <cstdint>

#include "core/TableRow.h"

namespace siege::economy {

ArenaRewardItem::ArenaRewardItem(std::string_view content)
    : bonus(std::make_shared<const BonusResult>(content)) {}

ArenaRewardItem::ArenaRewardItem(std::shared_ptr<const BonusResult> bonus) : bonus(std::move(bonus)) {
  // A null pointer becomes a 0 gold reward. The parameter of the same name has been moved from by
  // now, so this-> is needed to reach the member.
  if (!this->bonus) this->bonus = std::make_shared<const BonusResult>();
}

std::vector<ArenaRewardItem> ArenaRewardItem::ParseList(std::string_view cell) {
  std::vector<ArenaRewardItem> items;
  // The cut is made before any type is read, so "1,50|2,5" gives 50 gold and 5 diamonds; here "|"
  // separates rewards, not fragment offers.
  const std::vector<std::string_view> pieces = core::SplitView(cell, BonusResult::OrChar);
  items.reserve(pieces.size());
  for (std::string_view piece : pieces) items.emplace_back(piece);
  return items;
}

std::vector<ArenaRewardItem> ArenaRewardItem::Create(std::string_view content) {
  std::vector<ArenaRewardItem> items;
  if (content.empty()) return items;
  for (ArenaRewardItem& item : ParseList(content)) {
    if (item.count() > 0) items.push_back(std::move(item));
  }
  return items;
}

int ArenaRewardItem::count() const {
  switch (rewardType()) {
    case BonusType::Gold:
      return bonus->GetGold();
    case BonusType::Diamond:
      return bonus->GetDiamond();
    case BonusType::HeroFragment: {
      // Summed wide so a huge cell cannot wrap into a negative count.
      int64_t sum = 0;
      for (const HeroFragment& f : bonus->GetHeroFragments()) sum += f.Count;
      return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
    case BonusType::DanScore:
      return bonus->GetDanScore();
    case BonusType::PassCardScore:
      return bonus->GetPassCardScore();
  }
  // Reached by a reward built from a table row with a type that has no case above.
  throw std::out_of_range("rewardType: 不支持");
}

int ArenaRewardItem::heroId() const {
  if (rewardType() != BonusType::HeroFragment || bonus->GetHeroFragments().empty())
    throw std::logic_error("不是BonusType.HeroFragment");
  return bonus->GetHeroFragments().front().HeroId;
}

std::optional<ArenaRewardItem> ArenaRewardItem::Merge(const ArenaRewardItem& sameType) const {
  std::optional<BonusResult> merged = bonus->Merge(*sameType.bonus);
  if (!merged) return std::nullopt;
  return ArenaRewardItem(std::make_shared<const BonusResult>(std::move(*merged)));
}

}  // namespace siege::economy
