#pragma once

#include <array>
#include <string>
#include <vector>

#include "progression/HeroData.h"
#include "progression/HeroSlotManager.h"

namespace siege::progression {

// How one campaign line-up slot looks on the hero list: the lock and its two
// text lines, by the slot's state.
struct HeroSlotLook {
  HeroSlotManager::SlotState state = HeroSlotManager::SlotState::Hidden;
  bool locked = false;
  bool setTexts = false;  // false: the texts keep what they showed
  std::string line1, line2;
  bool showAdHint = false;  // "提前解锁"
};

// The campaign line-up as the hero list edits it. The battle reads the same
// stored slots ("HeroUp", "HeroUp_1".."HeroUp_3") through HeroManager.
struct HeroLineup {
  static HeroSlotLook SlotLook(int index);
  // Slots past the open ones lose their hero (an ad unlock ran out).
  static void DropClosedSlots();
  // Puts held in the place of replaced, which must be up; when held was up
  // too, the two swap places. False, and nothing changed, when replaced is
  // not up or is held itself.
  static bool Replace(int held, int replaced);
  // Owned heroes not up, in the manager's order.
  static std::vector<HeroData> OwnedNotUp();
  // Heroes not owned, those that can be unlocked now first (stable).
  static std::vector<HeroData> NotOwnedSorted();
  // Force, command and march summed over the line-up at the stored levels.
  static std::array<int, 3> Totals();
  // "HH:MM:SS后锁住" while an ad unlock of the slot runs, else "".
  static std::string UnlockCountdownText(int index);
};

}  // namespace siege::progression
