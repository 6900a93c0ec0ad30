#pragma once

#include <vector>

#include "progression/HeroConfig.h"
#include "progression/HeroData.h"

namespace siege::progression {

// The arena line-up as its editor changes it: four slots of its own
// ("ArenaHeroUp", "ArenaHeroUp_1".."ArenaHeroUp_3" through HeroManager),
// apart from the campaign's.
struct ArenaLineup {
  static constexpr int kSlots = HeroConfig::ArenaMaxHero;

  // The hero of each slot, 0 for an empty one, in slot order.
  static std::vector<int> Slots();
  // Owned heroes not in the arena line-up, in the manager's order.
  static std::vector<HeroData> OwnedNotUp();
  // Puts the hero into the first free slot. False, and nothing changed, when
  // it is up already or every slot is taken (the editor then asks which
  // line-up card it replaces).
  static bool SetUp(int heroId);
  // Puts held in the slot of replaced; when held was up too, the two swap.
  // False, and nothing changed, when replaced is not up or is held itself.
  static bool Replace(int held, int replaced);
};

}  // namespace siege::progression
