#include "arena/ArenaMatchingInfoManager.h"

#include <limits>
#include <stdexcept>

#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::arena {

namespace {

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("ArenaMatchingInfoManager: no settings store");
  return *store;
}

}  // namespace

int ArenaMatchingInfoManager::GetWinTime() { return Store().GetInt(PREFSKEY_RANK_WIN_TIME, 0); }

void ArenaMatchingInfoManager::SetWinTime(bool isWin) {
  const int streak = GetWinTime();
  int next = 0;
  // Long streaks stop at the int range instead of wrapping to the other sign.
  if (isWin)
    next = streak < 0 ? 1 : (streak == std::numeric_limits<int>::max() ? streak : streak + 1);
  else
    next = streak > 0 ? -1 : (streak == std::numeric_limits<int>::min() ? streak : streak - 1);
  Store().SetInt(PREFSKEY_RANK_WIN_TIME, next);
}

}  // namespace siege::arena
