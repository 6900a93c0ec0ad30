/*
 * Works out labels, scroll positions and star states for the branch levels, and pays out their
 * rewards. The describing methods read the game level and the stored records without changing
 * them. A claim checks the star count first and the claim record second, then writes the record
 * before crediting. The ad paths hand a callback to the reward card service and write a record
 * only when it reports the ad as watched.
 */
#include "campaign/branch/BranchLineRules.h"

#include "campaign/branch/BranchLineManager.h"
#include "core/ValueControl.h"
#include "economy/BonusManager.h"
#include "economy/MoneyMethods.h"
#include "engine/Log.h"
#include "progression/IRewardCardService.h"

namespace siege::campaign {

namespace {

using core::ValueControl;

// The comparison is strict because the main level itself must be cleared: with a ratio of 5,
// branch level 2 opens at game level 11, not 10.
bool Reached(int levelId) { return levelId * ValueControl::BranchLevelRatio < ValueControl::GameLevel(); }

void Credit(const economy::ArenaRewardItem& reward) {
  economy::BonusManager::Instance().ApplyBonus(reward.ToBonus(), economy::MoneyMethods::支线通关奖励, 1);
}

}  // namespace

std::string BranchLineRules::PlayLabel(int levelId) {
  if (Reached(levelId)) return kFight;
  return "通关" + std::to_string(levelId * ValueControl::BranchLevelRatio) + "解锁";
}

BranchLevelInfo BranchLineRules::Describe(std::optional<int> levelId, int lastLevelId) {
  BranchLevelInfo info;
  info.levelId = levelId;
  // No level id means every level is cleared; playable and showStart keep their defaults.
  if (!levelId) {
    info.playLabel = kAllCleared;
    info.scroll = 1;
    return info;
  }
  info.playable = Reached(*levelId);
  info.playLabel = PlayLabel(*levelId);
  info.showStart = BranchLineManager::是否有关卡广告记录(*levelId);
  // With a last level of 10, level 1 gives 0 and level 10 gives 0.9; the full 1 is left to the
  // all-cleared case. The check on lastLevelId avoids dividing by zero.
  info.scroll = lastLevelId > 0 ? static_cast<float>(*levelId - 1) / static_cast<float>(lastLevelId) : 0;
  return info;
}

const BranchStarRewardData* BranchLineRules::FindRow(const std::vector<BranchStarRewardData>& rows,
                                                     int levelId) {
  for (const BranchStarRewardData& r : rows)
    if (r.star == levelId) return &r;
  engine::Log::Error("支线通关奖励表.csv has no row for star " + std::to_string(levelId) +
                     ": that star has no reward");
  return nullptr;
}

std::vector<economy::BonusResult> BranchLineRules::LevelRewards(
    const std::vector<economy::ArenaRewardItem>& winreward, const std::vector<BranchStarRewardData>& rows,
    int levelId) {
  std::vector<economy::BonusResult> out;
  for (const economy::ArenaRewardItem& r : winreward) out.push_back(r.ToBonus());
  // A missing row is only logged by FindRow, and the win rewards are still returned.
  if (const BranchStarRewardData* row = FindRow(rows, levelId)) out.push_back(row->free_reward.ToBonus());
  return out;
}

StarNodeState BranchLineRules::DescribeStar(const std::vector<BranchStarRewardData>& rows, size_t index,
                                            int nowStar) {
  StarNodeState s;
  if (index >= rows.size()) return s;
  const BranchStarRewardData& r = rows[index];
  s.unLock = nowStar >= r.star;
  s.owned = BranchLineManager::是否领取过普通奖励(r.star);
  s.owned_ad = BranchLineManager::是否领取过广告奖励(r.star);
  // Relies on rows in rising star order. With stars 3, 6 and 9 and nowStar at 7, the fills are 1,
  // 0.5 and 0. The last row stops at 0.5, having no next row to compare with.
  if (!s.unLock)
    s.fill = 0;
  else if (index + 1 == rows.size())
    s.fill = 0.5f;
  else
    s.fill = nowStar < rows[index + 1].star ? 0.5f : 1.0f;
  return s;
}

StarClaim BranchLineRules::ClaimFree(const BranchStarRewardData& row, int nowStar) {
  if (nowStar < row.star) return StarClaim::Locked;
  if (BranchLineManager::是否领取过普通奖励(row.star)) return StarClaim::AlreadyClaimed;
  // Recorded before crediting, so a failure in Credit cannot leave the reward open to a second
  // claim.
  BranchLineManager::设置关卡普通奖励记录(row.star);
  Credit(row.free_reward);
  return StarClaim::Claimed;
}

StarClaim BranchLineRules::ClaimAd(const BranchStarRewardData& row, int nowStar,
                                   std::function<void()> onGranted) {
  if (nowStar < row.star) return StarClaim::Locked;
  if (BranchLineManager::是否领取过广告奖励(row.star)) return StarClaim::AlreadyClaimed;
  // The star and the reward are copied because the callback may run after the caller's row is
  // gone.
  const int star = row.star;
  const economy::ArenaRewardItem reward = row.ad_reward;
  progression::IRewardCardService::Current().BuyCard(
      kRewardCard, [star, reward, onGranted = std::move(onGranted)](bool watched) {
        // Two ads started before either ended still pay once.
        if (!watched || BranchLineManager::是否领取过广告奖励(star)) return;
        BranchLineManager::设置关卡广告奖励记录(star);
        Credit(reward);
        if (onGranted) onGranted();
      });
  // Tells the caller only that the ad was requested; the payout itself is reported through
  // onGranted.
  return StarClaim::WaitingForAd;
}

void BranchLineRules::OpenByAd(int levelId, std::function<void(bool watched)> onDecided) {
  progression::IRewardCardService::Current().BuyCard(
      kUnlockCard, [levelId, onDecided = std::move(onDecided)](bool watched) {
        // The record is written before onDecided runs, so the callback can already read the level
        // as unlocked. It is called for an unwatched ad too.
        if (watched) BranchLineManager::设置关卡广告记录(levelId);
        if (onDecided) onDecided(watched);
      });
}

}  // namespace siege::campaign
