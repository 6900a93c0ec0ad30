/*
 * Runs the opponent search as a timed reveal. The constructor draws the whole match at once and
 * gives each opponent a random search time; Advance then ends the slots as time passes, and
 * EnterGame works once all have ended.
 */
#include "arena/MatchingSession.h"

#include <algorithm>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "arena/detail/ArenaServices.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"

namespace siege::arena {

MatchingSession::Slot MatchingSession::PlayerSlot() {
  const RankItemDataEntity row = ArenaManager::GetPlayerRankData();
  Slot slot;
  slot.name = row.PlayerName;
  slot.power = row.Power;
  slot.score = row.Score;
  if (const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(row.Score))
    slot.dan = dan->RankDan;
  // The player is not searched for, so this slot starts finished.
  slot.isOver = true;
  return slot;
}

MatchingSession::MatchingSession(int slots) {
  ArenaMatchingInfoManager::SetPVPEnemyDatas(slots);
  const std::vector<battle::PVPEnemyData>& opponents = ArenaMatchingInfoManager::GetPVPEnemyDatas();
  for (size_t i = 0; i < opponents.size(); ++i) {
    Slot slot;
    slot.name = ArenaMatchingInfoManager::GetName(static_cast<int>(i));
    slot.dan = opponents[i].rank;
    // Without a dan row, power and score keep their defaults.
    if (const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(slot.dan)) {
      slot.power = detail::Between(dan->lowestWarpower, dan->highestWarpower);
      slot.score = detail::Between(dan->lowestScore, dan->highestScore);
    }
    slot.searchSeconds = detail::Rng().Range(kMinSearchSeconds, kMaxSearchSeconds);
    slots_.push_back(std::move(slot));
  }
}

bool MatchingSession::Advance(double realSeconds) {
  // Zero or negative steps are ignored, so time never runs back.
  if (realSeconds > 0) elapsed_ += realSeconds;
  bool ended = false;
  for (Slot& slot : slots_) {
    if (slot.isOver || elapsed_ < slot.searchSeconds) continue;
    slot.isOver = true;
    ended = true;
    // One match is used per session: with searches of 2 and 4 seconds, only the first to end takes
    // it.
    if (!matchUsed_) {
      matchUsed_ = true;
      ArenaManager::UseMatch();
    }
  }
  return ended;
}

bool MatchingSession::AllOver() const {
  // The empty check is needed because all_of is true for an empty list.
  return !slots_.empty() && std::all_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.isOver; });
}

bool MatchingSession::EnterGame() {
  if (!AllOver()) return false;
  return ArenaMatchingInfoManager::EnterGame();
}

}  // namespace siege::arena
