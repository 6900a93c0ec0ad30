#pragma once

namespace siege::shell {

// The arena page's pictures, with the battle's dan badges and frames
// (battle::ArenaArt): the placing medals ("rank_medal_1".."rank_medal_3", "rank_medal_other"),
// the leaderboard rows ("rank_row_top", "rank_row", "rank_row_player"), their
// power plates ("rank_power_red", "rank_power_gray") and the pencil of the
// name ("icon_edit").
struct ArenaArt {
  static void Register();
};

}  // namespace siege::shell
