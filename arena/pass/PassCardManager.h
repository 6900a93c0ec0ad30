#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "battle/data/records/PassCardData.h"

namespace siege::arena {

// What a tap on a claim button came to.
enum class PassCardClaim {
  Granted,         // recorded and credited
  NotReached,      // the score is below the tier
  AlreadyClaimed,  // this track of the tier was taken this season
  AdStarted,       // the ad runs; the claim is decided when it ends
  AdPending,       // an ad for this claim runs already: the tap does nothing
  AdFailed,        // the ad was not watched: nothing recorded, the claim stays open
};

// The pass card: seven-day seasons over the tiers of "通行证奖励表.csv", each
// with a free reward and one more for a watched ad, each claimable once a
// season. The state lives in the stored settings; time is the device clock.
class PassCardManager {
 public:
  static constexpr const char* 通行证普通奖励领取记录 = "PassCardNormalRewardRecord";
  static constexpr const char* 通行证高级奖励领取记录 = "PassCardADRewardRecord";
  static constexpr const char* 通行证赛季记录 = "PassCardSeasonRecord";
  static constexpr const char* PassCardUpdateRecord = "PassCardUpdateRecord";
  static constexpr int64_t UpdateCdTime = 604800;
  // The reward card an ad claim buys.
  static constexpr const char* 通行证高级奖励 = "通行证高级奖励";
  static constexpr const char* TipNotReached = "未能达到领取条件！";
  static constexpr const char* TipClaimed = "已领取！";
  // Scores below this count as no tier reached in the progress texts.
  static constexpr int FirstTierScore = 3;

  // The claim records: levels each followed by "," in claim order ("1,2,5,").
  static bool 是否领取过普通奖励(int level);
  static bool 是否领取过高级奖励(int level);
  // Append the level unless the record holds it already.
  static void 设置普通奖励领取记录(int level);
  static void 设置高级奖励领取记录(int level);
  static std::string 获取通行证普通奖励记录();
  static std::string 获取通行证高级奖励记录();
  static void Set通行证普通奖励记录(const std::string& record);
  static void Set通行证高级奖励记录(const std::string& record);

  // The season number, 1 for the first season.
  static int PassCardSeasonRecord();
  // The season's end in Unix seconds. The first read starts season 1 with a
  // full seven days, so the score earned before it is kept.
  static int64_t PassCardDataUpdateRecord();
  // Seconds to the season's end, 0 once it has ended.
  static int64_t SeasonRemaining();
  // Days left counting the current one: 7 right after the start, 1 on the last day.
  static int GetSeasonDay();
  // A reached tier still has a reward to claim. A season that has ended has
  // none: its score goes at the next season check.
  static bool 是否拥有未领取的();
  // Starts a new season when the current one has ended: the score is taken
  // away (通行证重置), the claims are forgotten, the season number grows and
  // the new season lasts seven days from now. True when it did.
  static bool CheckUpdateRecord();

  // "倒计时" and the clock text of the seconds left; from one day on the
  // whole days and "d:" come first.
  static std::string CountdownText(int64_t remaining);

  static int Score();
  // A tier is reached once the score is at its lowestScore.
  static bool IsReached(const battle::PassCardData& tier, int score);
  static bool IsClaimed(const battle::PassCardData& tier, bool isAD);
  // The fill of the popup's progress bar, 0 to 1 (full when the table leaves no room).
  static float Progress(int score);
  // The list position of the tier that holds the score.
  static int CurrentTierIndex(int score);

  // The free reward: recorded, then credited with 通行证奖励 and reported.
  static PassCardClaim ClaimFree(const battle::PassCardData& tier);
  // The ad reward: buys the reward card; once the ad has been watched the
  // claim is recorded and credited, once, even if the screen that asked is
  // gone. onDecided gets Granted or AdFailed (or AlreadyClaimed when the tier
  // was taken meanwhile). Only AdStarted starts an ad.
  static PassCardClaim ClaimAd(const battle::PassCardData& tier,
                               std::function<void(PassCardClaim)> onDecided = {});
  // An ad claim of this tier is waiting for its ad.
  static bool IsAdPending(int level);

  // Forgets the ad claims in flight (tests).
  static void ResetForTests();
};

// The small pass-card summary: the tier reached, the way to the next one and its reward.
struct PassCardSummary {
  std::string tierText;  // "0" below the first tier
  int numerator = 0, denominator = 0;
  float fill = 0;  // 0 to 1
  const battle::PassCardData* next = nullptr;

  static PassCardSummary Of(int score);
};

}  // namespace siege::arena
