#include "progression/ArenaLineup.h"

#include <algorithm>

#include "progression/HeroManager.h"

namespace siege::progression {

std::vector<int> ArenaLineup::Slots() {
  std::vector<int> slots;
  for (int i = 0; i < kSlots; ++i) slots.push_back(HeroManager::GetArenaUpHeroId(i));
  return slots;
}

std::vector<HeroData> ArenaLineup::OwnedNotUp() {
  if (HeroManager::isFirstEnter()) HeroManager::DealHeroData();
  std::vector<HeroData> out;
  for (const HeroData& h : HeroManager::heros_haved())
    if (!HeroManager::IsArenaHeroUp(h.HeroId)) out.push_back(h);
  return out;
}

bool ArenaLineup::SetUp(int heroId) { return heroId != 0 && HeroManager::AddArenaUpHero(heroId) >= 0; }

bool ArenaLineup::Replace(int held, int replaced) {
  if (held == replaced || replaced == 0) return false;
  // Slots are looked up by index, not by place in the list of heroes: a
  // stored line-up may have a gap (a slot cleared by hand), and the list's
  // positions would then name the wrong slot.
  const std::vector<int> slots = Slots();
  auto at = std::find(slots.begin(), slots.end(), replaced);
  if (at == slots.end()) return false;
  auto from = std::find(slots.begin(), slots.end(), held);
  HeroManager::SetArenaUpHeroId(held, static_cast<int>(at - slots.begin()));
  if (from != slots.end()) HeroManager::SetArenaUpHeroId(replaced, static_cast<int>(from - slots.begin()));
  return true;
}

}  // namespace siege::progression
