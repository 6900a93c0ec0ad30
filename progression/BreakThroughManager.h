#pragma once

#include <string>

#include "progression/HeroLevel.h"

namespace siege::progression {

// Gate store shared by heroes and military kinds. Every fifth level waits for a
// countdown (or a rewarded ad) before the free step to the next level. A gate
// is named by a unit id chosen by its owner: "Hero_<id>_<level>" or
// "建筑_<kind>_<level>".
class BreakThroughManager {
 public:
  static constexpr const char* KeyHasBrokenThrough = "KeyHeroLevelHasBrokenThrough_";
  static constexpr const char* KeyTime = "BreaktroughtTimeStr";

  static bool HasBrokenThrough(const std::string& unitId);
  // Opens the gate (stored 0). The countdown starts at the first GetRemainingTime.
  static void MarkBreakThroughStart(const std::string& unitId, int seconds);
  // Seconds left; the first call for a unit id fixes the end time at now + needTime.
  // Throws std::runtime_error when the stored end time is not a whole number.
  static int GetRemainingTime(const std::string& unitId, int needTime);
  static void MarkBreakThroughDone(const std::string& unitId);
  // min(level / 5 x 300, 600) seconds.
  static int GetBreakThroughNeedTime(HeroLevel level);
  static std::string GetIdFromHeroId(int heroId);
};

}  // namespace siege::progression
