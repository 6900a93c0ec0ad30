/*
 * Keeps the season's end, the season number and the two claim records in the settings store, while
 * the score is a currency held by PlayerAssetsManager. A claim tests the score first and the
 * record second, and writes the record before it credits the reward. An ad claim also waits in an
 * in-memory set until the reward card service answers. The claim methods work on whatever season
 * is stored; CheckUpdateRecord is the step that ends one and clears both records.
 */
#include "arena/pass/PassCardManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "battle/data/ExpeditionConfig.h"
#include "core/NumberParse.h"
#include "core/TimeManger.h"
#include "economy/BonusManager.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "hub/analytics/ReportEvents.h"
#include "progression/IRewardCardService.h"

namespace siege::arena {

namespace {

using battle::ExpeditionConfig;
using battle::PassCardData;
using core::TimeManger;
using economy::Currency;
using economy::MoneyMethods;
using economy::PlayerAssetsManager;

// Looked up on each call rather than kept, so the services current at that moment are the ones
// used.
engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("PassCardManager: no settings store");
  return *store;
}

const char* RecordKey(bool isAD) {
  return isAD ? PassCardManager::通行证高级奖励领取记录 : PassCardManager::通行证普通奖励领取记录;
}

// Compares whole numbers between commas, so level 1 is not found in "12,". The empty piece after
// the closing comma is skipped.
bool RecordHolds(const std::string& record, int level) {
  size_t start = 0;
  while (start <= record.size()) {
    // Without a further comma, find returns npos; min turns that into the record's size, so a last
    // piece with no comma is still read and the next start ends the loop.
    const size_t end = std::min(record.find(',', start), record.size());
    if (end > start) {
      if (core::NumberParse::Int32(std::string_view(record).substr(start, end - start)) == level) return true;
    }
    start = end + 1;
  }
  return false;
}

// The check keeps each level in the record once, so a repeated call changes nothing. Level 5 on
// "1,2," gives "1,2,5,".
void Record(bool isAD, int level) {
  if (RecordHolds(Store().GetString(RecordKey(isAD)), level)) return;
  Store().SetString(RecordKey(isAD), Store().GetString(RecordKey(isAD)) + std::to_string(level) + ",");
}

// Ad claims waiting for their ad, by tier level.
std::set<int>& Pending() {
  // Held in memory only: a restart forgets the ads in flight, while the stored claim records stay.
  static std::set<int> pending;
  return pending;
}

// Credits and reports, but neither checks nor records; both callers do that first. The score is
// read before the bonus is applied, so the report carries the score the claim was made with, even
// if the reward changes it. duke_level is the tier holding that score and current_level the tier
// claimed; they differ when a lower tier is claimed late.
void Grant(const PassCardData& tier, bool isAD) {
  const int score = PassCardManager::Score();
  economy::BonusManager::Instance().ApplyBonus((isAD ? tier.ADReward : tier.freeReward).ToBonus(),
                                               MoneyMethods::通行证奖励, 1);
  hub::ReportEvents::duke_order report;
  report.season_num = PassCardManager::PassCardSeasonRecord();
  report.duke_level = ExpeditionConfig::GetPassCardData(score).level;
  report.left_days = PassCardManager::GetSeasonDay();
  report.total_points = score;
  report.current_level = tier.level;
  report.Report();
}

// The tier of that level in the table (the table outlives every claim).
const PassCardData* TierOf(int level) {
  for (const PassCardData& t : ExpeditionConfig::GetAllPassCardDatas())
    if (t.level == level) return &t;
  return nullptr;
}

}  // namespace

bool PassCardManager::是否领取过普通奖励(int level) { return RecordHolds(获取通行证普通奖励记录(), level); }
bool PassCardManager::是否领取过高级奖励(int level) { return RecordHolds(获取通行证高级奖励记录(), level); }
void PassCardManager::设置普通奖励领取记录(int level) { Record(false, level); }
void PassCardManager::设置高级奖励领取记录(int level) { Record(true, level); }
std::string PassCardManager::获取通行证普通奖励记录() { return Store().GetString(通行证普通奖励领取记录); }
std::string PassCardManager::获取通行证高级奖励记录() { return Store().GetString(通行证高级奖励领取记录); }
void PassCardManager::Set通行证普通奖励记录(const std::string& r) {
  Store().SetString(通行证普通奖励领取记录, r);
}
void PassCardManager::Set通行证高级奖励记录(const std::string& r) {
  Store().SetString(通行证高级奖励领取记录, r);
}

// The first read stores the 1, so the key exists from then on.
int PassCardManager::PassCardSeasonRecord() {
  if (!Store().HasKey(通行证赛季记录)) Store().SetInt(通行证赛季记录, 1);
  return Store().GetInt(通行证赛季记录, 1);
}

// Stored as text because the value has 64 bits. A read can write: see the fallback below.
int64_t PassCardManager::PassCardDataUpdateRecord() {
  if (const auto stored = core::NumberParse::Int64(Store().GetString(PassCardUpdateRecord))) return *stored;
  // No season yet (or a record no longer readable): one starts now with its full length.
  const int64_t end = TimeManger::GetTimeStamp() + UpdateCdTime;
  Store().SetString(PassCardUpdateRecord, std::to_string(end));
  return end;
}

int64_t PassCardManager::SeasonRemaining() {
  return std::max<int64_t>(0, PassCardDataUpdateRecord() - TimeManger::GetTimeStamp());
}

// Whole days left plus the one under way: 100000 seconds give 100000 / 86400 + 1 = 2. Unlike
// SeasonRemaining this has no floor at 0, so an end more than a day past gives 0 or less. The
// clamp keeps a far-off stored end within int.
int PassCardManager::GetSeasonDay() {
  const int64_t days = (PassCardDataUpdateRecord() - TimeManger::GetTimeStamp()) / TimeManger::DaySeconds + 1;
  return static_cast<int>(
      std::clamp<int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool PassCardManager::是否拥有未领取的() {
  if (TimeManger::GetTimeStamp() >= PassCardDataUpdateRecord()) return false;
  // One open track on one reached tier is enough. A tier whose ad is still running counts as open,
  // since its record is written only after the ad.
  for (const PassCardData* tier : ExpeditionConfig::GetAllCanGetRewardPassCardData(Score()))
    if (!是否领取过普通奖励(tier->level) || !是否领取过高级奖励(tier->level)) return true;
  return false;
}

bool PassCardManager::CheckUpdateRecord() {
  const int64_t now = TimeManger::GetTimeStamp();
  if (now < PassCardDataUpdateRecord()) return false;
  const int score = Score();
  // The whole score is taken off as a negative change, so it ends at 0 and the reset shows under
  // its own money method. A score of 0 or less is left alone.
  if (score > 0)
    PlayerAssetsManager::Instance().ChangeFinancial(Currency::PassCardScore, -score,
                                                    MoneyMethods::通行证重置);
  // Counts from now and not from the old end, so a long absence costs a single rollover: after
  // twenty days away season 3 becomes 4, with its full length ahead.
  Store().SetString(PassCardUpdateRecord, std::to_string(now + UpdateCdTime));
  Set通行证普通奖励记录("");
  Set通行证高级奖励记录("");
  Store().SetInt(通行证赛季记录, PassCardSeasonRecord() + 1);
  return true;
}

// A negative value counts as 0. 90061 seconds split into 1 day and 3661 seconds, giving "倒计时1d:"
// and the clock text of 3661.
std::string PassCardManager::CountdownText(int64_t remaining) {
  remaining = std::max<int64_t>(0, remaining);
  if (remaining < TimeManger::DaySeconds)
    return "倒计时" + TimeManger::parseTimeSeconds(static_cast<int>(remaining), 0);
  return "倒计时" + std::to_string(remaining / TimeManger::DaySeconds) +
         "d:" + TimeManger::parseTimeSeconds(static_cast<int>(remaining % TimeManger::DaySeconds), 0);
}

int PassCardManager::Score() { return PlayerAssetsManager::Instance().GetFinancial(Currency::PassCardScore); }

bool PassCardManager::IsReached(const PassCardData& tier, int score) { return score >= tier.lowestScore; }

bool PassCardManager::IsClaimed(const PassCardData& tier, bool isAD) {
  return isAD ? 是否领取过高级奖励(tier.level) : 是否领取过普通奖励(tier.level);
}

// Measured from FirstTierScore to the table's top score: with a top of 103, score 53 gives (53 -
// 3) / (103 - 3) = 0.5. Scores below 3 give 0, scores above the top give 1.
float PassCardManager::Progress(int score) {
  const int room = ExpeditionConfig::GetMaxCardData().highestScore - FirstTierScore;
  if (room <= 0) return 1;
  const int done = score < FirstTierScore ? 0 : score - FirstTierScore;
  return std::clamp(static_cast<float>(done) / static_cast<float>(room), 0.0f, 1.0f);
}

// Found by level, so the levels need not start at 1 or be free of gaps. Falls back to 0 when no
// row matches.
int PassCardManager::CurrentTierIndex(int score) {
  const int level = ExpeditionConfig::GetPassCardData(score).level;
  const auto& tiers = ExpeditionConfig::GetAllPassCardDatas();
  for (size_t i = 0; i < tiers.size(); ++i)
    if (tiers[i].level == level) return static_cast<int>(i);
  return 0;
}

PassCardClaim PassCardManager::ClaimFree(const PassCardData& tier) {
  if (!IsReached(tier, Score())) return PassCardClaim::NotReached;
  if (IsClaimed(tier, false)) return PassCardClaim::AlreadyClaimed;
  // Recorded before the credit: a second claim made while the reward is being applied finds the
  // tier taken, and an exception there cannot leave it open to be paid twice.
  设置普通奖励领取记录(tier.level);
  Grant(tier, false);
  return PassCardClaim::Granted;
}

PassCardClaim PassCardManager::ClaimAd(const PassCardData& tier,
                                       std::function<void(PassCardClaim)> onDecided) {
  if (!IsReached(tier, Score())) return PassCardClaim::NotReached;
  if (IsClaimed(tier, true)) return PassCardClaim::AlreadyClaimed;
  if (IsAdPending(tier.level)) return PassCardClaim::AdPending;
  const int level = tier.level;
  // Marked before BuyCard, so an answer given inside that call finds the level to erase. Marked
  // afterwards, the level would stay pending.
  Pending().insert(level);
  // Decided once, when the ad ends; the table row is looked up again then, as
  // the popup that asked may be gone.
  auto decide = [level, onDecided = std::move(onDecided)](bool watched) {
    // Erased for either result, so a failed ad can be asked for again at once, even from within
    // onDecided.
    Pending().erase(level);
    PassCardClaim outcome = PassCardClaim::AdFailed;
    if (watched) {
      const PassCardData* t = TierOf(level);
      // Checked again because the record may have changed while the ad ran. A level no longer in
      // the table also ends as AlreadyClaimed, with nothing credited.
      if (t == nullptr || IsClaimed(*t, true)) {
        outcome = PassCardClaim::AlreadyClaimed;
      } else {
        设置高级奖励领取记录(level);
        Grant(*t, true);
        outcome = PassCardClaim::Granted;
      }
    }
    // Runs last, so the callback already sees the new record and the credited reward.
    if (onDecided) onDecided(outcome);
  };
  progression::IRewardCardService::Current().BuyCard(通行证高级奖励, std::move(decide));
  return PassCardClaim::AdStarted;
}

bool PassCardManager::IsAdPending(int level) { return Pending().count(level) > 0; }

void PassCardManager::ResetForTests() { Pending().clear(); }

// Counts within the current tier: for a tier from 10 to 20, score 13 gives 3 of 10 and a fill of
// 0.3. Below FirstTierScore the score itself is the numerator. next points at a row owned by the
// config, so a summary must not outlive the table.
PassCardSummary PassCardSummary::Of(int score) {
  PassCardSummary s;
  const PassCardData& current = ExpeditionConfig::GetPassCardData(score);
  s.next = &ExpeditionConfig::GetNextCardData(score);
  const bool below = score < PassCardManager::FirstTierScore;
  s.tierText = below ? "0" : std::to_string(current.level);
  s.numerator = below ? score : score - current.lowestScore;
  s.denominator = current.highestScore - current.lowestScore;
  s.fill = s.denominator <= 0
               ? 1.0f
               : std::clamp(static_cast<float>(s.numerator) / static_cast<float>(s.denominator), 0.0f, 1.0f);
  return s;
}

}  // namespace siege::arena
