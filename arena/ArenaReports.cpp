/*
 * Keeps one battle's arena rewards in memory and builds the report numbers from them.
 * OnBattleStart has to run before each battle's first GetBattleRewards, or that battle would get
 * the previous one's list.
 */
#include "arena/ArenaReports.h"

#include <optional>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "battle/result/ResultScreenWiring.h"

namespace siege::arena {

namespace {

// The optional tells "not drawn yet" from "drawn but empty", so an empty list is not drawn a
// second time.
std::optional<std::vector<economy::ArenaRewardItem>>& Drawn() {
  static std::optional<std::vector<economy::ArenaRewardItem>> rewards;
  return rewards;
}

}  // namespace

std::vector<economy::ArenaRewardItem> ArenaReports::GetBattleRewards(const battle::SectionData* record,
                                                                     battle::ArenaRanking ranking,
                                                                     bool isTimeOver) {
  // Only the call that draws uses the arguments; later ones have no effect until OnBattleStart.
  if (!Drawn())
    Drawn() = battle::ResultScreenWiring::DrawArenaRewards(record, ranking, isTimeOver,
                                                           ArenaManager::GetPlayerScore());
  return *Drawn();
}

void ArenaReports::OnBattleStart() { Drawn().reset(); }

battle::BattleReporter::ArenaNumbers ArenaReports::StartNumbers() {
  battle::BattleReporter::ArenaNumbers n;
  n.total_pvp_num = ArenaMatchingInfoManager::ArenaTimes();
  return n;
}

battle::BattleReporter::ArenaNumbers ArenaReports::EndNumbers(
    const std::vector<economy::ArenaRewardItem>& rewards) {
  battle::BattleReporter::ArenaNumbers n = StartNumbers();
  for (const economy::ArenaRewardItem& item : rewards) {
    // Several items of one type add up: DanScore items of 20 and 5 raise score by 25.
    if (item.rewardType() == economy::BonusType::PassCardScore) n.duker_num += item.count();
    if (item.rewardType() == economy::BonusType::DanScore) n.score += item.count();
  }
  n.pvp_rank = ArenaManager::GetPlayerIndex();
  return n;
}

}  // namespace siege::arena
