/*
 * Converts dans to names and back. The parser compares its input with each name RankDanName
 * builds, so both directions share one spelling.
 */
#include "battle/data/records/ArenaTypes.h"

#include <array>

namespace siege::battle {

namespace {
constexpr std::array<const char*, 7> kTiers{"青铜", "白银", "黄金", "铂金", "钻石", "大师", "王者"};
}  // namespace

std::string RankDanName(RankDan dan) {
  int value = static_cast<int>(dan);
  // Taken before the division, as 35 / 5 would index past the seven tiers.
  if (value == 35) return "最强王者";
  if (value < 0 || value > 35) return "?";
  // Value 12 gives tier 2 and step 2, so "黄金3".
  return std::string(kTiers[static_cast<size_t>(value / 5)]) + std::to_string(value % 5 + 1);
}

std::optional<RankDan> ParseRankDan(std::string_view name) {
  for (int value = 0; value < kRankDanCount; ++value) {
    if (RankDanName(static_cast<RankDan>(value)) == name) return static_cast<RankDan>(value);
  }
  return std::nullopt;
}

}  // namespace siege::battle
