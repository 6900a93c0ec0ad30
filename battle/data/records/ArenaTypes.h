#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace siege::battle {

// The 36 arena dans in rising order; tier = value / 5, step = value % 5.
enum class RankDan {
  青铜1,
  青铜2,
  青铜3,
  青铜4,
  青铜5,
  白银1,
  白银2,
  白银3,
  白银4,
  白银5,
  黄金1,
  黄金2,
  黄金3,
  黄金4,
  黄金5,
  铂金1,
  铂金2,
  铂金3,
  铂金4,
  铂金5,
  钻石1,
  钻石2,
  钻石3,
  钻石4,
  钻石5,
  大师1,
  大师2,
  大师3,
  大师4,
  大师5,
  王者1,
  王者2,
  王者3,
  王者4,
  王者5,
  最强王者
};
inline constexpr int kRankDanCount = 36;

// Matching rule chosen by the win/loss streak.
enum class MatchingState { 正常 = 1, 连败 = 2, 连胜 = 3 };

// The member name ("黄金3"); the names are also shown as dan names.
std::string RankDanName(RankDan dan);
std::optional<RankDan> ParseRankDan(std::string_view name);

}  // namespace siege::battle
