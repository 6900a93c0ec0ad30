/*
 * Looks up the card texts and picture number of soldier types 1 to 4, stored in order, so type 1
 * reads entry 0.
 */
#include "legacy/merge/OldHeroType.h"

namespace siege::legacy {

std::optional<SoldierTypeInfo> SoldierTypeInfoOf(int type) {
  static const std::array<SoldierTypeInfo, 4> kInfos{{
      {0, "战士", "战士 LV1", "冲锋陷阵，无所畏惧"},
      {1, "弓箭手", "弓箭手 LV1", "强弓劲弩，箭不虚发"},
      {2, "骑兵", "骑兵 LV1", "骁勇善战，金戈铁骑"},
      {3, "法师", "法师 LV1", "玄妙入神，千变万化"},
  }};
  if (type < 1 || type > 4) return std::nullopt;
  return kInfos[static_cast<size_t>(type - 1)];
}

}  // namespace siege::legacy
