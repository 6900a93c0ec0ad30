#pragma once

namespace siege::shell {

// The arena page's own pictures: the plate behind a row's placing number
// ("rank_medal_other"; the top three wear the result's medals), the
// leaderboard rows ("rank_row_top", "rank_row", "rank_row_player"), their
// power plates ("rank_power_red", "rank_power_gray") and the pencil of the
// name ("icon_edit"). Registers the battle's arena pictures too (the dan
// emblems and frames, the medals).
struct ArenaArt {
  static void Register();
};

}  // namespace siege::shell
