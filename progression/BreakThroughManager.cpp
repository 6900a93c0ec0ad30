/*
 * Keeps each unit's breakthrough in the settings store under two keys ending in its id: the end
 * time and a done flag. The first GetRemainingTime starts the clock, and MarkBreakThroughDone
 * deletes the end time and sets the flag.
 */
#include "progression/BreakThroughManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/NumberParse.h"
#include "core/TimeManger.h"
#include "progression/HeroManager.h"
#include "progression/ProgressionStore.h"

namespace siege::progression {

bool BreakThroughManager::HasBrokenThrough(const std::string& unitId) {
  return Store().GetInt(KeyHasBrokenThrough + unitId, 0) == 1;
}

void BreakThroughManager::MarkBreakThroughStart(const std::string& unitId, int) {
  Store().SetInt(KeyHasBrokenThrough + unitId, 0);
}

int BreakThroughManager::GetRemainingTime(const std::string& unitId, int needTime) {
  const std::string key = KeyTime + unitId;
  const int64_t now = core::TimeManger::GetTimeStamp();
  // Asking also starts the wait: only the first call uses needTime, until the key is deleted. Past
  // the end, the answer turns negative.
  if (!Store().HasKey(key)) Store().SetString(key, std::to_string(now + needTime));
  const std::string text = Store().GetString(key, "");
  auto end = core::NumberParse::Int64(text);
  if (!end) throw std::runtime_error(key + ": stored end time is not a whole number: \"" + text + "\"");
  // An edited end anywhere in 64 bits must not overflow; only 32 bits of it are answered.
  return static_cast<int>(std::clamp<int64_t>(*end, now + INT32_MIN, now + INT32_MAX) - now);
}

void BreakThroughManager::MarkBreakThroughDone(const std::string& unitId) {
  Store().DeleteKey(KeyTime + unitId);
  Store().SetInt(KeyHasBrokenThrough + unitId, 1);
}

int BreakThroughManager::GetBreakThroughNeedTime(HeroLevel level) {
  // Integer division makes steps of five levels: 4 gives 0, 7 gives 300, 10 and above give 600.
  return std::min(level.Level / 5 * 300, 600);
}

std::string BreakThroughManager::GetIdFromHeroId(int heroId) {
  HeroLevel level;
  HeroLevel next;
  HeroManager::GetLevel(heroId, level, next);
  // The level is part of the id, so each level of a hero has its own clock and flag.
  return "Hero_" + std::to_string(heroId) + "_" + std::to_string(level.Level);
}

}  // namespace siege::progression
