/*
 * Keeps comma-separated id lists and one step number in the settings store. Has parses the whole
 * record on each query, and Append writes only when Has does not find the id, so the list methods
 * differ just in their key and fallback. Without a store, reads give the fallback and writes do
 * nothing. Stars are computed from the branch level, not kept in these records.
 */
#include "campaign/branch/BranchLineManager.h"

#include <algorithm>
#include <charconv>

#include "core/ValueControl.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {

namespace {

engine::ISettingsStore* Store() { return engine::Services::Current().store; }

std::string Read(const char* key, const char* fallback = "") {
  engine::ISettingsStore* store = Store();
  return store ? store->GetString(key, fallback) : std::string(fallback);
}

bool Has(const char* key, int id, const char* fallback = "") {
  const std::vector<int> ids = BranchLineManager::ParseRecord(Read(key, fallback));
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Each id once: a second tap or a replayed ad must not grow the record.
void Append(const char* key, int id, const char* fallback = "") {
  if (Has(key, id, fallback)) return;
  // The fallback is written along with the first id: with nothing stored, unlocking level 3 saves
  // "1,3,", so level 1 stays open once a record exists.
  if (engine::ISettingsStore* store = Store()) store->SetString(key, Read(key, fallback) + std::to_string(id) + ",");
}

// Integer division groups the levels: with a ratio of 5, game levels 10 to 14 all give step 2.
int SeenStep() { return core::ValueControl::GameLevel() / core::ValueControl::BranchLevelRatio; }

}  // namespace

std::vector<int> BranchLineManager::ParseRecord(const std::string& text) {
  std::vector<int> ids;
  size_t start = 0;
  // The trailing comma of "1,3," leaves a last empty piece, which is skipped without a warning.
  // Since start always moves past the end found, the loop stops after that piece.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view piece(text.data() + start, end - start);
    if (!piece.empty()) {
      int id = 0;
      const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
      if (ec == std::errc() && ptr == piece.data() + piece.size())
        ids.push_back(id);
      else
        engine::Log::Warning("branch record piece is not a number: " + std::string(piece));
    }
    start = end + 1;
  }
  return ids;
}

bool BranchLineManager::是否有关卡广告记录(int level) { return Has(UnlockRecordKey, level, UnlockRecordDefault); }
void BranchLineManager::设置关卡广告记录(int level) { Append(UnlockRecordKey, level, UnlockRecordDefault); }
std::string BranchLineManager::获取关卡广告记录() { return Read(UnlockRecordKey, UnlockRecordDefault); }

bool BranchLineManager::是否领取过普通奖励(int star) { return Has(NormalRewardRecordKey, star); }
void BranchLineManager::设置关卡普通奖励记录(int star) { Append(NormalRewardRecordKey, star); }
std::string BranchLineManager::获取关卡普通奖励记录() { return Read(NormalRewardRecordKey); }

bool BranchLineManager::是否领取过广告奖励(int star) { return Has(ADRewardRecordKey, star); }
void BranchLineManager::设置关卡广告奖励记录(int star) { Append(ADRewardRecordKey, star); }
std::string BranchLineManager::获取关卡广告奖励记录() { return Read(ADRewardRecordKey); }

bool BranchLineManager::是否有支线新关卡展示红点记录() {
  engine::ISettingsStore* store = Store();
  // With nothing stored the default 0 equals step 0, so the popup counts as seen until GameLevel
  // reaches the ratio.
  return store && store->GetInt(RedPointRecordKey, 0) == SeenStep();
}

void BranchLineManager::设置支线新关卡展示红点记录() {
  if (engine::ISettingsStore* store = Store()) store->SetInt(RedPointRecordKey, SeenStep());
}

bool BranchLineManager::IsCanGetReward(const std::vector<BranchStarRewardData>& rows) {
  const int stars = Stars();
  for (const BranchStarRewardData& r : rows)
    if (r.star <= stars && !是否领取过普通奖励(r.star)) return true;
  return false;
}

int BranchLineManager::Stars() { return core::ValueControl::BranchGameLevel() - 1; }

}  // namespace siege::campaign
