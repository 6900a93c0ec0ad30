#include "arena/ArenaReports.h"

#include <exception>
#include <optional>
#include <string>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "engine/Log.h"

namespace siege::arena {

namespace {

std::optional<std::vector<economy::ArenaRewardItem>>& Drawn() {
  static std::optional<std::vector<economy::ArenaRewardItem>> rewards;
  return rewards;
}

}  // namespace

std::vector<economy::ArenaRewardItem> ArenaReports::GetBattleRewards(battle::ArenaRanking ranking,
                                                                     bool isTimeOver) {
  if (Drawn()) return *Drawn();
  std::vector<economy::ArenaRewardItem> rewards;
  try {
    const battle::RankDanData* dan =
        battle::ExpeditionConfig::GetDanData(ArenaMatchingInfoManager::GetCurrentRankDan());
    if (dan)
      rewards = battle::ExpeditionConfig::GetArenaRewardItem(dan->rankName, ranking, isTimeOver);
    else
      engine::Log::Error("竞技场段位缺失：" + std::to_string(ArenaManager::GetPlayerScore()));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("竞技场奖励读取错误：") + e.what());
  }
  Drawn() = rewards;
  return rewards;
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
    if (item.rewardType() == economy::BonusType::PassCardScore) n.duker_num += item.count();
    if (item.rewardType() == economy::BonusType::DanScore) n.score += item.count();
  }
  n.pvp_rank = ArenaManager::GetPlayerIndex();
  return n;
}

}  // namespace siege::arena
