#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "campaign/BranchStarRewardData.h"
#include "economy/ArenaRewardItem.h"
#include "economy/BonusResult.h"

namespace siege::campaign {

// What the branch popup shows for the current branch level (none: all cleared).
struct BranchLevelInfo {
  std::optional<int> levelId;
  // Its main level is cleared (levelid × 5 < GameLevel).
  bool playable = false;
  std::string playLabel;
  // Opened already (level 1, or by an ad): the start button; otherwise the ad button.
  bool showStart = false;
  // Scroll of the pages, 0 at the first level, 1 at the last.
  float scroll = 1;
};

// One node of the star strip.
struct StarNodeState {
  bool unLock = false, owned = false, owned_ad = false;
  float fill = 0;  // the connector to the next node
};

enum class StarClaim { Locked, AlreadyClaimed, Claimed, WaitingForAd };

// The branch line's rules over its level ids and star rows; the popup only
// copies what these answer onto its widgets.
struct BranchLineRules {
  static constexpr const char* kFight = "开战";
  static constexpr const char* kAllCleared = "已通关";
  static constexpr const char* kNotReached = "未能达到领取条件！";
  static constexpr const char* kAlreadyClaimed = "已领取！";
  static constexpr const char* kUnlockCard = "支线关卡解锁";
  static constexpr const char* kRewardCard = "支线关卡广告奖励";

  // levelId: the current branch level (none past the last); lastLevelId: the last branch level.
  static BranchLevelInfo Describe(std::optional<int> levelId, int lastLevelId);
  // "通关" + levelid × 5 + "解锁" until that main level is cleared.
  static std::string PlayLabel(int levelId);

  // The level's win rewards, then the free reward of its star row. A level
  // without a star row is logged and shows only its win rewards.
  static std::vector<economy::BonusResult> LevelRewards(const std::vector<economy::ArenaRewardItem>& winreward,
                                                        const std::vector<BranchStarRewardData>& rows,
                                                        int levelId);
  // The star row of a level, or nullptr (logged).
  static const BranchStarRewardData* FindRow(const std::vector<BranchStarRewardData>& rows, int levelId);

  // Node index of rows drawn against nowStar stars.
  static StarNodeState DescribeStar(const std::vector<BranchStarRewardData>& rows, size_t index, int nowStar);

  // The free reward: recorded, then credited once (reason 支线通关奖励).
  static StarClaim ClaimFree(const BranchStarRewardData& row, int nowStar);
  // The ad reward: the card 支线关卡广告奖励 is bought; a watched ad records and
  // credits it (from the purchase's decision, even if the popup is gone) and
  // then calls onGranted. Anything else changes nothing.
  static StarClaim ClaimAd(const BranchStarRewardData& row, int nowStar, std::function<void()> onGranted);

  // Opens a level with the card 支线关卡解锁: a watched ad adds it to the
  // record; onDecided(watched) runs either way.
  static void OpenByAd(int levelId, std::function<void(bool watched)> onDecided);
};

}  // namespace siege::campaign
