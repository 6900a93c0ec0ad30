#pragma once

namespace siege::arena {

// The stored arena state the battle result updates: the win/loss streak.
class ArenaMatchingInfoManager {
 public:
  static constexpr const char* PREFSKEY_RANK_WIN_TIME = "RankWinTime";

  // Positive: wins in a row; negative: losses in a row; 0 when unset.
  static int GetWinTime();
  // A win adds 1 to a streak of 0 or more and restarts at 1 after losses; a
  // loss restarts at -1 after wins and subtracts 1 otherwise.
  static void SetWinTime(bool isWin);
};

}  // namespace siege::arena
