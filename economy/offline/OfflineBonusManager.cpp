/*
 * Derives the offline time from the stored moment of the last claim; the moment of leaving is
 * recorded beside it but does not enter the sum. The manager has no fields, since both values live
 * in the two preference objects below.
 */
#include "economy/offline/OfflineBonusManager.h"

#include <algorithm>

#include "core/PrefLong.h"
#include "core/TimeManger.h"

namespace siege::economy {

namespace {
const core::PrefLong kGot(OfflineBonusManager::GotRewardsTimestampKey, 0);
const core::PrefLong kLeft(OfflineBonusManager::ApplicationLeftTimestampKey, 0);
}  // namespace

OfflineBonusManager& OfflineBonusManager::Instance() {
  static OfflineBonusManager instance;
  return instance;
}

int64_t OfflineBonusManager::GotRewardsTimestamp() const { return kGot.Get(); }
void OfflineBonusManager::SetGotRewardsTimestamp(int64_t t) { kGot.Set(t); }
int64_t OfflineBonusManager::ApplicationLeftTimestamp() const { return kLeft.Get(); }
void OfflineBonusManager::SetApplicationLeftTimestamp(int64_t t) { kLeft.Set(t); }

int64_t OfflineBonusManager::GetOfflineTime(int64_t offlineTimeMax) {
  const int64_t now = core::TimeManger::GetTimeStamp();
  // 0 means never stored, so asking for the time also starts the clock.
  if (GotRewardsTimestamp() == 0) SetGotRewardsTimestamp(now);
  if (ApplicationLeftTimestamp() == 0) SetApplicationLeftTimestamp(now);
  // The cap is raised to at least 0 because clamp needs its bounds in order. A claim 36000 s ago
  // with a cap of 28800 gives 28800.
  return std::clamp<int64_t>(now - GotRewardsTimestamp(), 0, std::max<int64_t>(0, offlineTimeMax));
}

void OfflineBonusManager::OnRewardsApplied() {
  const int64_t now = core::TimeManger::GetTimeStamp();
  SetGotRewardsTimestamp(now);
  SetApplicationLeftTimestamp(now);
}

void OfflineBonusManager::OnLeftApplication() {
  SetApplicationLeftTimestamp(core::TimeManger::GetTimeStamp());
}

}  // namespace siege::economy
