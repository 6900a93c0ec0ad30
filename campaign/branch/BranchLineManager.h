#pragma once

#include <string>
#include <vector>

#include "campaign/BranchStarRewardData.h"

namespace siege::campaign {

// The branch line's stored records: the levels opened by an ad, the free and
// the ad star rewards claimed (each a list of ids, each followed by ","), and
// the main-level step at which the popup was last seen (for the red dot).
struct BranchLineManager {
  static constexpr const char* UnlockRecordKey = "BranchLineUnlockRecord";
  static constexpr const char* NormalRewardRecordKey = "BranchLineNormalRewardRecord";
  static constexpr const char* ADRewardRecordKey = "BranchLineADRewardRecord";
  static constexpr const char* RedPointRecordKey = "BranchLineNewLevelSeen";
  // Level 1 needs no ad.
  static constexpr const char* UnlockRecordDefault = "1,";

  static bool 是否有关卡广告记录(int level);
  static void 设置关卡广告记录(int level);
  static std::string 获取关卡广告记录();

  static bool 是否领取过普通奖励(int star);
  static void 设置关卡普通奖励记录(int star);
  static std::string 获取关卡普通奖励记录();

  static bool 是否领取过广告奖励(int star);
  static void 设置关卡广告奖励记录(int star);
  static std::string 获取关卡广告奖励记录();

  // The popup was seen since GameLevel / 5 last changed.
  static bool 是否有支线新关卡展示红点记录();
  static void 设置支线新关卡展示红点记录();

  // A star reached (star <= BranchGameLevel - 1) whose free reward is not
  // claimed; ad rewards do not count.
  static bool IsCanGetReward(const std::vector<BranchStarRewardData>& rows);

  // The ids of a record text; pieces that are not numbers are logged and skipped.
  static std::vector<int> ParseRecord(const std::string& text);
  // Stars earned: one per cleared branch level.
  static int Stars();
};

}  // namespace siege::campaign
