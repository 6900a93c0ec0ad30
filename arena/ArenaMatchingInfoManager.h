#pragma once

#include <optional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/records/ArenaTypes.h"
#include "battle/data/records/PVPEnemyData.h"

namespace siege::battle {
class SectionData;
}

namespace siege::arena {

// One generated match: the opponents' rows (copies, so a reload of the tables
// cannot pull them away) and their names, first opponent first.
struct ArenaMatch {
  std::vector<battle::PVPEnemyData> opponents;
  std::vector<std::string> names;
  // The rolls and grades drawn, for logs and tools.
  std::vector<int> rolls;
};

// The stored streak and match count, the player's dan, and the generated
// match: the one the popup shows and, once entered, the one the battle plays.
class ArenaMatchingInfoManager {
 public:
  static constexpr const char* PREFSKEY_RANK_WIN_TIME = "RankWinTime";
  static constexpr const char* ARENA_TIMES = "Arena_Times";

  // Positive: wins in a row; negative: losses in a row; 0 when unset.
  static int GetWinTime();
  // A win adds 1 to a streak of 0 or more and restarts at 1 after losses; a
  // loss restarts at -1 after wins and subtracts 1 otherwise.
  static void SetWinTime(bool isWin);
  // 连胜 above 2 wins, 连败 below -2, 正常 otherwise.
  static battle::MatchingState matchingState();
  // Matches entered so far.
  static int ArenaTimes();
  // The dan of the dan row holding the dan score (青铜1 without dan rows).
  static battle::RankDan GetCurrentRankDan();

  // Generates `count` opponents for the player's dan, with grades drawn by the
  // streak's weights, and replaces the shown match. Weights adding up to less
  // than 99 draw over what they add up to. Throws core::ConfigError for a
  // state or a dan and grade the tables lack.
  static void SetPVPEnemyDatas(int count);
  static const std::vector<battle::PVPEnemyData>& GetPVPEnemyDatas();
  // The opponent's name; empty outside the match.
  static std::string GetName(int index);
  // Player: the arena name; Enemy / YellowEnemy: the battle's first / second
  // opponent (the entered match); other sides: a random Chinese name.
  static std::string GetName(battle::BuildBelong side);
  // Badge sprite name of a side's dan; none for a side without one.
  static std::optional<std::string> GetDanSprite(battle::BuildBelong side);

  // Enters the arena battle with the shown match: counts the match, keeps a
  // copy of it for the battle, asks the home scene to reopen the arena, and
  // loads "ExpeditionArena" on level 1 of type PVP. False, nothing done,
  // without a match.
  static bool EnterGame();
  // EnterGame without the scene load, for a caller that loads it itself (the
  // simulator).
  static bool EnterMatch();
  // The match the next or running arena battle plays (the copy EnterGame
  // kept); nothing before the first EnterGame.
  static const std::optional<ArenaMatch>& GetEnteredMatch();
  // Fills the arena level record from the entered match (the battle scene
  // calls this as it starts); false, record untouched, without one.
  static bool PrepareSection(battle::SectionData& section);

  // Forgets the in-memory match (tests, a new process).
  static void ResetForTests();
};

}  // namespace siege::arena
