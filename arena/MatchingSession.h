#pragma once

#include <string>
#include <vector>

#include "battle/data/records/ArenaTypes.h"

namespace siege::arena {

// The rules of the matching popup "竞技场匹配弹窗" without its drawing: one
// slot per opponent with the numbers it shows and a fake search of 2 to 5
// real seconds. The first finished search uses one match of the day and the
// match can no longer be called off; a popup closed before that uses none.
class MatchingSession {
 public:
  static constexpr const char* PopupName = "竞技场匹配弹窗";
  static constexpr float kMinSearchSeconds = 2, kMaxSearchSeconds = 5;

  struct Slot {
    std::string name;
    battle::RankDan dan = battle::RankDan::青铜1;
    // For show only: drawn within the dan's bands; the battle does not use them.
    int power = 0;
    int score = 0;
    float searchSeconds = 0;
    bool isOver = false;
  };

  // The player's own panel: the dan of the dan score, the name, power and score.
  static Slot PlayerSlot();

  // Draws the match (one opponent per slot) and each slot's shown numbers
  // and search time. Throws core::ConfigError for tables without the rows.
  explicit MatchingSession(int slots = 1);

  // Moves the searches on by real seconds. True when a search ended in it.
  bool Advance(double realSeconds);
  // The cancel control is shown until the first search ends.
  bool CanCancel() const { return !matchUsed_; }
  // Every search ended: the match-found effect shows and the battle may start.
  bool AllOver() const;
  const std::vector<Slot>& Slots() const { return slots_; }

  // Starts the arena battle with this match (ArenaMatchingInfoManager::EnterGame);
  // false before every search ended.
  bool EnterGame();

 private:
  std::vector<Slot> slots_;
  double elapsed_ = 0;
  bool matchUsed_ = false;
};

}  // namespace siege::arena
