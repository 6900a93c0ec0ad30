/*
 * Sets up one matched arena battle for the simulator and prints the opponents as JSON. It writes
 * the player's score and streak to the settings store, then runs the same draw and entry steps as
 * the game, so both values must be stored before the draw reads them.
 */
#include "arena/ArenaSimSetup.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <ostream>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "arena/detail/ArenaServices.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "economy/PlayerAssetsManager.h"

namespace siege::arena {

namespace {

// Sides in match order: the first opponent is Enemy, the others YellowEnemy.
const char* SideName(size_t index) { return index == 0 ? "Enemy" : "YellowEnemy"; }

}  // namespace

bool PrepareArenaSim(int dan, int streak, std::ostream& out, std::string& error) {
  // Checked before the cast, so only values within the dan count become a RankDan.
  if (dan < 0 || dan >= battle::kRankDanCount) {
    error = "dan " + std::to_string(dan) + " is not 0 to " + std::to_string(battle::kRankDanCount - 1);
    return false;
  }
  const auto rankDan = static_cast<battle::RankDan>(dan);
  const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(rankDan);
  if (!row) {
    error = "no dan " + battle::RankDanName(rankDan) + " in pvp段位表.csv";
    return false;
  }
  // A dan whose lowest score is 0 takes the draw's zero-score path: no random roll, the first
  // weighted grade.
  detail::Store().SetInt(economy::PlayerAssetsManager::PrefDan, row->lowestScore);
  detail::Store().SetInt(ArenaMatchingInfoManager::PREFSKEY_RANK_WIN_TIME, streak);
  // Turns a failed table lookup into an error text; the score and streak stored above stay
  // changed.
  try {
    // The one-against-one arena: one opponent slot.
    ArenaMatchingInfoManager::SetPVPEnemyDatas(1);
  } catch (const std::exception& e) {
    error = std::string("cannot draw a match: ") + e.what();
    return false;
  }
  // Cannot fail here: the draw has just left one opponent in the shown match, which also makes the
  // dereference below valid.
  ArenaMatchingInfoManager::EnterMatch();
  const ArenaMatch& match = *ArenaMatchingInfoManager::GetEnteredMatch();
  nlohmann::ordered_json opponents = nlohmann::ordered_json::array();
  for (size_t i = 0; i < match.opponents.size(); ++i) {
    const battle::PVPEnemyData& o = match.opponents[i];
    opponents.push_back({{"side", SideName(i)},
                         {"name", match.names[i]},
                         {"dan", battle::RankDanName(o.rank)},
                         {"grade", o.Grade},
                         {"ai", o.AItype}});
  }
  const battle::MatchingState state = ArenaMatchingInfoManager::matchingState();
  nlohmann::ordered_json line = {{"t", 0},
                                 {"event", "opponents"},
                                 {"dan", battle::RankDanName(rankDan)},
                                 {"score", row->lowestScore},
                                 {"streak", streak},
                                 {"state", state == battle::MatchingState::连胜   ? "连胜"
                                           : state == battle::MatchingState::连败 ? "连败"
                                                                                  : "正常"},
                                 {"opponents", std::move(opponents)}};
  // Indent -1 keeps the record on one line, and the replace handler substitutes invalid UTF-8 in a
  // name instead of throwing.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return true;
}

}  // namespace siege::arena
