/*
 * Decides how the line-up screen's slots and hero lists look and changes which hero stands in
 * which slot. It keeps no state of its own: HeroManager holds the line-up and the owned heroes,
 * HeroSlotManager the slot states. Both hero lists run DealHeroData first when isFirstEnter says
 * so, before they read HeroManager's lists.
 */
#include "progression/HeroLineup.h"

#include <algorithm>

#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/HeroProgress.h"

namespace siege::progression {

namespace {

using State = HeroSlotManager::SlotState;

std::string PassText(int index) {
  const auto& unlocks = core::ValueControl::HeroSlotUnlocks;
  // An index outside the unlock list gives level 0 instead of reading out of bounds.
  const int level = index >= 0 && index < static_cast<int>(unlocks.size()) ? unlocks[index] : 0;
  return "通过" + std::to_string(level) + "关";
}

}  // namespace

HeroSlotLook HeroLineup::SlotLook(int index) {
  HeroSlotLook look;
  look.state = HeroSlotManager::GetSlotStateNew(index);
  switch (look.state) {
    // These two states keep the default look; the locked ones below replace it as a whole. The
    // final flag is true just for the two states that involve an ad.
    case State::Unlocked:
    case State::Hidden:
      break;
    case State::LockByAd:
      look = {look.state, true, true, "看广告", "解锁武将槽", true};
      break;
    case State::UnlockWhenReachLevel:
      look = {look.state, true, true, PassText(index), "解锁武将槽", false};
      break;
    case State::UnlockWhenReachLevelAndLockByAd:
      look = {look.state, true, true, PassText(index), "解锁武将槽", true};
      break;
  }
  return look;
}

void HeroLineup::DropClosedSlots() {
  // The number of open slots serves as the index of the first closed one, which holds as long as
  // open slots come first. With 2 open, slots 2 and 3 are emptied by writing hero 0.
  for (int i = HeroConfig::HeroCountInCombat(); i < HeroConfig::MaxHeroCountInCombat; ++i)
    if (HeroManager::GetUpHeroId(i) != 0) HeroManager::SetUpHeroId(0, i);
}

// Puts held in the slot of replaced, and swaps the two if held was already up. With 11, 12, 13 in
// the line-up, Replace(13, 11) gives 13, 12, 11. With held 14, hero 11 simply leaves. If replaced
// is not up, nothing changes and the result is false.
bool HeroLineup::Replace(int held, int replaced) {
  if (held == replaced) return false;
  // A copy taken before the writes, so both positions refer to the old line-up after the first
  // slot has changed.
  const std::vector<int> up = HeroManager::GetUpHeros();
  auto at = std::find(up.begin(), up.end(), replaced);
  if (at == up.end()) return false;
  auto from = std::find(up.begin(), up.end(), held);
  // Positions in the line-up are slot indices: it fills from slot 0 without gaps.
  HeroManager::SetUpHeroId(held, static_cast<int>(at - up.begin()));
  if (from != up.end()) HeroManager::SetUpHeroId(replaced, static_cast<int>(from - up.begin()));
  return true;
}

std::vector<HeroData> HeroLineup::OwnedNotUp() {
  if (HeroManager::isFirstEnter()) HeroManager::DealHeroData();
  std::vector<HeroData> out;
  for (const HeroData& h : HeroManager::heros_haved())
    if (!HeroManager::IsHeroUp(h.HeroId)) out.push_back(h);
  return out;
}

std::vector<HeroData> HeroLineup::NotOwnedSorted() {
  if (HeroManager::isFirstEnter()) HeroManager::DealHeroData();
  std::vector<HeroData> out = HeroManager::heros_not();
  // False sorts before true, so heroes that can be activated come last. The stable sort keeps the
  // existing order within each group.
  std::stable_sort(out.begin(), out.end(), [](const HeroData& a, const HeroData& b) {
    return HeroProgress::CanActivate(a) < HeroProgress::CanActivate(b);
  });
  return out;
}

std::array<int, 3> HeroLineup::Totals() {
  std::array<int, 3> sum{};
  for (int id : HeroManager::GetUpHeros()) {
    if (HeroConfig::GetHero(id) == nullptr) continue;  // a stored id the tables no longer know
    HeroLevel level;
    HeroLevel next;
    HeroManager::GetLevel(id, level, next);
    // Uses the owned-hero stats with the star bonus. A hero whose level has no row adds nothing,
    // and an empty line-up totals zero.
    if (auto stats = HeroConfig::GetHeroPropertyData(id, level, true)) {
      sum[0] += stats->para1;
      sum[1] += stats->para2;
      sum[2] += stats->para3;
    }
  }
  return sum;
}

std::string HeroLineup::UnlockCountdownText(int index) {
  int cd = 0;
  // No countdown for the slot gives empty text; one that has run below zero is shown as 0 seconds.
  if (!HeroSlotManager::Instance().TryGetSlotUnlockRemaining(index, cd)) return "";
  return core::TimeManger::parseTimeSeconds(std::max(cd, 0), 0) + "后锁住";
}

}  // namespace siege::progression
