/*
 * Draws arena opponents by weight and holds the result in two in-memory slots, shown and entered.
 * SetPVPEnemyDatas reads the stored streak and the player's score and fills the shown slot,
 * EnterMatch copies that slot into the entered one, and PrepareSection hands the entered opponents
 * to the battle level. Lookups by index read the shown match; lookups by side read the entered
 * one. The streak written by SetWinTime chooses the weights of the next draw, so it has to be
 * stored before that draw.
 */
#include "arena/ArenaMatchingInfoManager.h"

#include <algorithm>
#include <limits>

#include "arena/ArenaManager.h"
#include "arena/detail/ArenaServices.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/RankDanData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Log.h"

namespace siege::arena {

using detail::Store;

namespace {

// The match the popup shows, and the copy the battle plays once entered: a
// popup opened meanwhile changes only the first.
std::optional<ArenaMatch>& Shown() {
  static std::optional<ArenaMatch> match;
  return match;
}
std::optional<ArenaMatch>& Entered() {
  static std::optional<ArenaMatch> match;
  return match;
}

// The pointer leads into the entered match, so it must not be kept past the next EnterMatch or
// ResetForTests.
const battle::PVPEnemyData* EnteredOpponent(battle::BuildBelong side) {
  const std::optional<ArenaMatch>& match = Entered();
  if (!match) return nullptr;
  if (side != battle::BuildBelong::Enemy && side != battle::BuildBelong::YellowEnemy) return nullptr;
  const size_t index = side == battle::BuildBelong::Enemy ? 0 : 1;
  return index < match->opponents.size() ? &match->opponents[index] : nullptr;
}

}  // namespace

int ArenaMatchingInfoManager::GetWinTime() { return Store().GetInt(PREFSKEY_RANK_WIN_TIME, 0); }

void ArenaMatchingInfoManager::SetWinTime(bool isWin) {
  // From a streak of 3, a loss stores -1, not 2; a further loss then stores -2.
  const int streak = GetWinTime();
  int next = 0;
  // Long streaks stop at the int range instead of wrapping to the other sign.
  if (isWin)
    next = streak < 0 ? 1 : (streak == std::numeric_limits<int>::max() ? streak : streak + 1);
  else
    next = streak > 0 ? -1 : (streak == std::numeric_limits<int>::min() ? streak : streak - 1);
  Store().SetInt(PREFSKEY_RANK_WIN_TIME, next);
}

battle::MatchingState ArenaMatchingInfoManager::matchingState() {
  const int streak = GetWinTime();
  // Both bounds are strict: a streak of 2 is still 正常, and the third win in a row gives 连胜.
  if (streak > 2) return battle::MatchingState::连胜;
  if (streak < -2) return battle::MatchingState::连败;
  return battle::MatchingState::正常;
}

int ArenaMatchingInfoManager::ArenaTimes() { return Store().GetInt(ARENA_TIMES, 0); }

battle::RankDan ArenaMatchingInfoManager::GetCurrentRankDan() {
  const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(ArenaManager::GetPlayerScore());
  return row ? row->RankDan : battle::RankDan::青铜1;
}

void ArenaMatchingInfoManager::SetPVPEnemyDatas(int count) {
  // Negative weights (a broken table) count as none.
  std::vector<int64_t> sums;
  // Running totals of the weights: 50, 30, 20 become 50, 80, 100. They are 64-bit so that adding
  // large int weights cannot overflow.
  int64_t total = 0;
  for (int w : battle::ExpeditionConfig::GetRankMatchingRule(matchingState()))
    sums.push_back(total += std::max(w, 0));
  const battle::RankDan dan = GetCurrentRankDan();
  // A score of 0 fixes every roll at 0, which picks the first grade with a positive weight instead
  // of a random one.
  const bool noScore = ArenaManager::GetPlayerScore() == 0;
  ArenaMatch match;
  for (int i = 0; i < count; ++i) {
    int roll = 0;
    if (!noScore) {
      // Weights adding up to less than 99 leave rolls without a grade: draw
      // over what they add up to (1..total; the first sum reaching it wins).
      if (total >= 99)
        roll = detail::Between(0, 99);
      else if (total > 0)
        roll = detail::Between(1, static_cast<int>(total));
    }
    // A grade of weight 0 is never drawn, not even by a roll of 0.
    int grade = 1;
    // With weights 0, 60, 40 the sums are 0, 60, 100: rolls 0 to 60 give grade 2 and 61 upwards
    // grade 3. When no weight is positive nothing matches and grade 1 stays.
    for (size_t j = 0; j < sums.size(); ++j) {
      const int64_t before = j == 0 ? 0 : sums[j - 1];
      if (sums[j] > before && sums[j] >= roll) {
        grade = static_cast<int>(j) + 1;
        break;
      }
    }
    engine::Log::Info(std::string("匹配到") + (i == 0 ? "蓝" : "黄") + "方对手段位" +
                      battle::RankDanName(dan) + ",对手难度" + std::to_string(grade));
    match.opponents.push_back(battle::ExpeditionConfig::GetPVPEnemyData(dan, grade));
    // The last digit of the same roll picks the kind of name: 57 ends in 7 and passes true, 52
    // ends in 2 and passes false.
    match.names.push_back(battle::ExpeditionConfig::GetRandomName(roll % 10 > 3));
    match.rolls.push_back(roll);
  }
  // Assigned only after the loop, so a table lookup that throws leaves the previously shown match
  // whole.
  Shown() = std::move(match);
}

const std::vector<battle::PVPEnemyData>& ArenaMatchingInfoManager::GetPVPEnemyDatas() {
  // Gives the returned reference something lasting to refer to while no match has been drawn.
  static const std::vector<battle::PVPEnemyData> none;
  return Shown() ? Shown()->opponents : none;
}

std::string ArenaMatchingInfoManager::GetName(int index) {
  const std::optional<ArenaMatch>& match = Shown();
  if (!match || index < 0 || static_cast<size_t>(index) >= match->names.size()) return {};
  return match->names[static_cast<size_t>(index)];
}

std::string ArenaMatchingInfoManager::GetName(battle::BuildBelong side) {
  if (side == battle::BuildBelong::Player) return ArenaManager::GetPlayerName();
  if (side == battle::BuildBelong::Enemy || side == battle::BuildBelong::YellowEnemy) {
    const std::optional<ArenaMatch>& match = Entered();
    const size_t index = side == battle::BuildBelong::Enemy ? 0 : 1;
    if (!match || index >= match->names.size()) return {};
    return match->names[index];
  }
  return battle::ExpeditionConfig::GetRandomName(true);
}

std::optional<std::string> ArenaMatchingInfoManager::GetDanSprite(battle::BuildBelong side) {
  const battle::RankDanData* row = nullptr;
  if (side == battle::BuildBelong::Player) {
    row = battle::ExpeditionConfig::GetDanData(ArenaManager::GetPlayerScore());
  } else if (const battle::PVPEnemyData* opponent = EnteredOpponent(side)) {
    // An opponent's badge comes from the rank in its row, while the player's follows the score
    // held at the time of the call.
    row = battle::ExpeditionConfig::GetDanData(opponent->rank);
  }
  if (!row) return std::nullopt;
  return economy::PlayerAssetsManager::Instance().GetIcon(std::string_view(row->rankName));
}

bool ArenaMatchingInfoManager::EnterGame() {
  // The match and level must be set before the scene load, because the starting scene fills its
  // level record from the entered match.
  if (!EnterMatch()) return false;
  battle::ExpeditionManager::OnEnterArenaScene();
  return true;
}

bool ArenaMatchingInfoManager::EnterMatch() {
  const std::optional<ArenaMatch>& shown = Shown();
  if (!shown || shown->opponents.empty()) return false;
  const int times = ArenaTimes();
  Store().SetInt(ARENA_TIMES, times == std::numeric_limits<int>::max() ? times : times + 1);
  ArenaManager::autoChooseArena = true;
  // A copy, not a move: the shown match stays in place, so calling this again enters the same
  // opponents and counts another match.
  Entered() = *shown;
  battle::ExpeditionSceneMgr::SetLevelID(1, battle::SectionType::PVP);
  return true;
}

const std::optional<ArenaMatch>& ArenaMatchingInfoManager::GetEnteredMatch() { return Entered(); }

bool ArenaMatchingInfoManager::PrepareSection(battle::SectionData& section) {
  const std::optional<ArenaMatch>& match = Entered();
  if (!match) return false;
  std::vector<const battle::PVPEnemyData*> opponents;
  // These point at the entered match's own rows, while the list of pointers itself ends with this
  // function.
  for (const battle::PVPEnemyData& o : match->opponents) opponents.push_back(&o);
  section.SetPVPData(opponents, battle::PVPHeroPool::FromHeroTable());
  return true;
}

void ArenaMatchingInfoManager::ResetForTests() {
  // Clears memory only; the stored streak and match count remain.
  Shown().reset();
  Entered().reset();
}

}  // namespace siege::arena
