#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/data/records/ArenaTypes.h"

namespace siege::battle {
class RankDanData;
class RankData;
}  // namespace siege::battle

namespace siege::arena {

// One leaderboard row: a computer entry, or the player's own (never stored).
struct RankItemDataEntity {
  RankItemDataEntity() = default;
  RankItemDataEntity(std::string name, int score, int power)
      : PlayerName(std::move(name)), Score(score), Power(power) {}

  // Plain text: draw it as typed, never through markup.
  std::string PlayerName;
  int Score = 0;
  int Power = 0;
  bool IsPlayer = false;
  // 0 for the top row; kUnranked when the player is not on the shown board.
  int Placling = 0;

  static constexpr int kUnranked = 2147483647;
  bool operator==(const RankItemDataEntity&) const = default;
};

// The stored leaderboard: the computer entries, highest score first after
// every drift, and the dans whose one-time reward was taken.
struct RankDatasEntity {
  std::vector<RankItemDataEntity> RankItemDataEntities;
  std::vector<battle::RankDan> OwendRewardRankDans;

  // One entry per seed row, in file order.
  static RankDatasEntity FromSeed(const std::vector<battle::RankData>& seed);
  // Compact JSON with the stored key names, in their order.
  std::string ToJson() const;
  // Nothing (why says what) for text that is not a whole board: not JSON, a
  // field of the wrong kind, a player row, an unknown dan, or fewer than
  // ArenaManager::kMinBoardEntries entries.
  static std::optional<RankDatasEntity> FromJson(std::string_view text, std::string* why = nullptr);
  bool operator==(const RankDatasEntity&) const = default;
};

// The arena's stored state and rules: the player's name, the local
// leaderboard and its drift, the player's row and placing, dan rewards owed,
// and the daily allowance of matches. Everything lives in the settings store
// of the current services; the clock and random numbers are theirs too.
class ArenaManager {
 public:
  static constexpr const char* RankDataEntityRecords = "RankDataEntityRecords";
  static constexpr const char* PlayerNameRecord = "PlayerNameRecord";
  static constexpr const char* RankDatasUpdateRecord = "RankDatasUpdateRecord";
  static constexpr const char* IsFirstEnterArena = "IsFirstEnterArena";
  static constexpr const char* ArenaCurrentTime = "ArenaCurrentTime";
  static constexpr const char* ArenaMatchTimeTwentyFourClock = "ArenaMatchTimeTwentyFourClock";
  // Seconds between two drift records.
  static constexpr int64_t UpdateCdTime = 7200;
  // Matches a day, and what one watched ad adds.
  static constexpr int arenaMaxTime = 5;
  static constexpr int kAdMatches = 3;
  // The drift's last band ends at index 148; the royal test reads index 49.
  static constexpr size_t kMinBoardEntries = 149;
  // Rows the arena page shows.
  static constexpr size_t kShownRows = 50;

  // Set on entering an arena battle; the home scene clears it and opens the
  // arena tab again.
  static inline bool autoChooseArena = false;

  // Name. The stored name, trimmed and capped; a missing or blank one is
  // replaced by "游客" and six digits, stored. Plain text as typed: draw it
  // with a text that parses no markup.
  static std::string GetPlayerName();
  // Stores the name by the rename rules (ArenaChangeNameManager::NormaliseName);
  // false, nothing stored, for a name that is blank after trimming.
  static bool SetPlayerName(std::string_view name);

  // Leaderboard.
  static bool 是否第一次进入竞技场();
  // Copies the campaign line-up into the arena slots, builds the board from
  // the seed table and stores it.
  static RankDatasEntity CreatRankDatas();
  // A fresh copy of the stored board, made on the first read. A stored board
  // that is not whole (see RankDatasEntity::FromJson) is rebuilt from the
  // seed, keeping the dan rewards already taken, and stored again.
  static RankDatasEntity GetRankDatasEntity();
  static void SetRankDatasEntity(const RankDatasEntity& board);
  // The drift record; the first read stores the current time.
  static int64_t GetRankDataUpdateRecord();
  // Runs one drift when the record plus UpdateCdTime is earlier than now;
  // true when it did. Called each time the arena page is shown.
  static bool CheckUpdateRecord();
  // One drift step on the stored board, then the record becomes now + UpdateCdTime.
  static void UpgradeDanDatas();
  // num distinct entries of its, drawn with equal chances (all of them, in a
  // random order, when num is larger).
  static std::vector<RankItemDataEntity> OnRandomList(const std::vector<RankItemDataEntity>& its, int num);
  // The entry's power after a drift, from its (new) score.
  static int GetChangedPower(const RankItemDataEntity& entity);

  // Player's row and placing.
  // Power of the arena line-up plus the military's; the dan score; Placling 0.
  static RankItemDataEntity GetPlayerRankData();
  static int GetPlayerScore();
  // 1 + the index of the first entry below the player's score (an equal score
  // counts above); 0 when no entry is below.
  static int GetPlayerIndex();
  // The first `count` rows with the player put before the first entry below
  // them, numbered from 0 (Placling), and the player's row on its own: its
  // Placling is its index on the whole board (GetPlayerIndex() - 1), also
  // past the rows shown, or RankItemDataEntity::kUnranked with no entry below.
  // Nothing is stored.
  struct ShownBoard {
    std::vector<RankItemDataEntity> rows;
    RankItemDataEntity player;
  };
  static ShownBoard GetShownRows(size_t count = kShownRows);

  // Dan rewards: the dan rows reached by the score whose reward is not yet
  // recorded, lowest first. Never has a row twice.
  static std::vector<const battle::RankDanData*> CheckDanUpgradeReward();
  // Records a dan's reward as taken (once; later calls change nothing).
  static void RecordDanReward(battle::RankDan dan);
  static bool IsDanRewardTaken(battle::RankDan dan);

  // Daily allowance (the arena page's counter).
  // Matches left today; never below 0.
  static int GetCurrentTime();
  // The stored next daily boundary, Unix seconds.
  static int64_t GetLastSignInDayTwentyFourClock();
  // When the game clock has passed the stored boundary: stores the next
  // boundary and sets the matches left to arenaMaxTime (whatever was left).
  // True when it renewed.
  static bool UpdateMatchTime();
  // One match used by a finished search; false, nothing changed, at 0.
  static bool UseMatch();
  // After a watched ad.
  static void AddAdMatches();

  // Whether a board text would be read as stored or rebuilt (for tools).
  static bool IsBoardWhole(std::string_view text, std::string* why = nullptr);
};

}  // namespace siege::arena
