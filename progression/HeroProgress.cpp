/*
 * Checks a hero action step by step, so that a refusal carries its reason, then hands the change
 * to HeroManager and returns the levels before and after. HeroManager repeats its own checks for
 * unlock, star-up and breakthrough, while a level-up is guarded here alone and then stored with
 * SetLevel. The cost and Can functions answer from the same tables and stored values without
 * charging anything, and RefusalText turns a refused step into the tip.
 */
#include "progression/HeroProgress.h"

#include "hub/GetItems.h"
#include "progression/BreakThroughManager.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"

namespace siege::progression {

namespace {

HeroStep Refused(HeroRefusal why, HeroLevel level, int cost = 0) { return {why, level, level, cost}; }

// The result of GetLevel is ignored on purpose: a hero without a stored level comes back as One.
HeroLevel Stored(int heroId) {
  HeroLevel level;
  HeroLevel next;
  HeroManager::GetLevel(heroId, level, next);
  return level;
}

// The record of an owned hero; otherwise null, and why in refusal.
const HeroData* Owned(int heroId, HeroStep& refusal) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) {
    refusal = Refused(HeroRefusal::UnknownHero, HeroLevel::Zero);
    return nullptr;
  }
  if (!HeroManager::HasHero(heroId)) {
    refusal = Refused(HeroRefusal::NotOwned, HeroLevel::Zero);
    return nullptr;
  }
  return hero;
}

// Call this after the fragments were taken, because item_left reads the current count: 50 held and
// a cost of 30 report -30 with 20 left.
void ReportFragments(const HeroData& hero, int cost, const char* method) {
  hub::CostItems report;
  report.item_type = hero.Name + "碎片";
  report.item_num = -cost;
  report.method = method;
  report.item_left = HeroManager::GetFragment(hero.HeroId);
  report.Report();
}

}  // namespace

HeroStep HeroProgress::Unlock(int heroId) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr || hero->Rare == 0) return Refused(HeroRefusal::UnknownHero, HeroLevel::Zero);
  if (HeroManager::HasHero(heroId)) return Refused(HeroRefusal::AlreadyOwned, Stored(heroId));
  int gold = 0;
  int cost = 0;
  // TopGrade here means that the hero's rarity has no unlock row.
  if (!HeroConfig::GetHeroUpgradeResource(hero->Rare, HeroLevel::One, gold, cost))
    return Refused(HeroRefusal::TopGrade, HeroLevel::Zero);
  if (HeroManager::GetFragment(heroId) < cost)
    return Refused(HeroRefusal::ShortOfFragments, HeroLevel::Zero, cost);
  // Ownership, row and fragments were checked above, so a refusal at this point is reported as an
  // unknown hero, for example an id outside the hero list.
  if (!HeroManager::UnlockHero(heroId)) return Refused(HeroRefusal::UnknownHero, HeroLevel::Zero, cost);
  // One method name for both screens: the list and the detail popup unlock alike.
  ReportFragments(*hero, cost, "武将解锁");
  return {HeroRefusal::None, HeroLevel::One, HeroLevel::One, cost};
}

HeroStep HeroProgress::LevelUp(int heroId, const GoldPayment& pay) {
  HeroStep refused;
  const HeroData* hero = Owned(heroId, refused);
  if (hero == nullptr) return refused;
  const HeroLevel level = Stored(heroId);
  const HeroLevel next = level.NextLevel();
  int gold = 0;
  int exp = 0;
  bool gate = false;
  if (!HeroConfig::GetHeroLevelUpResource(hero->Rare, next, gold, exp, gate))
    return Refused(HeroRefusal::TopLevel, level);
  if (HeroManager::IsBreakThroughPending(heroId)) return Refused(HeroRefusal::BreakThroughPending, level);
  // Payment is the last check because it takes the gold: no refusal may follow it. An empty pay
  // function counts as a refusal, and the price is passed on for the tip.
  if (!pay || !pay(gold)) return Refused(HeroRefusal::ShortOfGold, level, gold);
  // This may also start the next wait, when the level after next is a gate.
  HeroManager::SetLevel(heroId, next);
  return {HeroRefusal::None, level, next, gold};
}

HeroStep HeroProgress::StarUp(int heroId) {
  HeroStep refused;
  const HeroData* hero = Owned(heroId, refused);
  if (hero == nullptr) return refused;
  const HeroLevel level = Stored(heroId);
  const HeroLevel next = level.NextGrade();
  int gold = 0;
  int cost = 0;
  // The row and the fragments are checked here, although UpgradeHero does so too, because its
  // plain false could not tell the two reasons apart.
  if (!HeroConfig::GetHeroUpgradeResource(hero->Rare, next, gold, cost))
    return Refused(HeroRefusal::TopGrade, level);
  if (HeroManager::GetFragment(heroId) < cost) return Refused(HeroRefusal::ShortOfFragments, level, cost);
  if (!HeroManager::UpgradeHero(heroId)) return Refused(HeroRefusal::TopGrade, level, cost);
  ReportFragments(*hero, cost, "武将觉醒");
  return {HeroRefusal::None, level, next, cost};
}

HeroStep HeroProgress::BreakThrough(int heroId, bool adWatched) {
  HeroStep refused;
  if (Owned(heroId, refused) == nullptr) return refused;
  const HeroLevel level = Stored(heroId);
  if (!HeroManager::IsBreakThroughPending(heroId)) return Refused(HeroRefusal::NoGate, level);
  // A watched ad skips the countdown query altogether. Without one, the step passes once the
  // remaining time is 0 or less.
  if (!adWatched && HeroManager::GetBreakThroughRemaining(heroId) > 0)
    return Refused(HeroRefusal::GateWaiting, level);
  if (!HeroManager::BreakThroughHero(heroId)) return Refused(HeroRefusal::NoGate, level);
  return {HeroRefusal::None, level, level.NextLevel(), 0};
}

// A pending gate does not affect this price, so CanLevelUp has to test the gate separately.
int HeroProgress::LevelUpGold(int heroId) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr || !HeroManager::HasHero(heroId)) return HeroConfig::NoCost;
  int gold = 0;
  int exp = 0;
  bool gate = false;
  if (!HeroConfig::GetHeroLevelUpResource(hero->Rare, Stored(heroId).NextLevel(), gold, exp, gate))
    return HeroConfig::NoCost;
  return gold;
}

int HeroProgress::NextFragmentCost(int heroId) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return HeroConfig::NoCost;
  HeroLevel level;
  HeroLevel next;
  HeroManager::GetLevel(heroId, level, next);
  // Not owned: next is One, the unlock; owned: the next grade at the same level.
  const HeroLevel target = HeroManager::HasHero(heroId) ? level.NextGrade() : HeroLevel::One;
  int gold = 0;
  int fragments = HeroConfig::NoCost;
  if (!HeroConfig::GetHeroUpgradeResource(hero->Rare, target, gold, fragments)) return HeroConfig::NoCost;
  return fragments;
}

bool HeroProgress::CanUnlockOrStarUp(int heroId) {
  const int cost = NextFragmentCost(heroId);
  // NoCost is a marker and not an amount, so it is ruled out before the comparison.
  return cost != HeroConfig::NoCost && HeroManager::GetFragment(heroId) >= cost;
}

bool HeroProgress::CanLevelUp(int heroId, int gold) {
  if (HeroManager::IsBreakThroughPending(heroId)) return false;
  const int cost = LevelUpGold(heroId);
  return cost != HeroConfig::NoCost && gold >= cost;
}

// Made for an ascending sort, where -1 comes before 1. A hero whose rarity has no unlock row sorts
// with those short of fragments.
int HeroProgress::CanActivate(const HeroData& hero) {
  int gold = 0;
  int cost = 0;
  if (!HeroConfig::GetHeroUpgradeResource(hero.Rare, HeroLevel::One, gold, cost)) return 1;
  return HeroManager::GetFragment(hero.HeroId) >= cost ? -1 : 1;
}

std::string HeroProgress::RefusalText(const HeroStep& step, int heroId) {
  switch (step.refusal) {
    case HeroRefusal::None:
      return "";
    case HeroRefusal::TopLevel:
    case HeroRefusal::TopGrade:
      return "已经到顶级了";
    case HeroRefusal::ShortOfFragments: {
      const HeroData* hero = HeroConfig::GetHero(heroId);
      // An id without a record falls back to the general text on how to get heroes.
      return std::string("碎片不足，") + (hero ? hero->HowToGet : HeroData::HowToGetText);
    }
    case HeroRefusal::ShortOfGold:
      return "金币不足，升级需要" + std::to_string(step.cost) + "金币";
    case HeroRefusal::BreakThroughPending:
      return "需要先完成突破";
    case HeroRefusal::GateWaiting:
      return "突破尚未完成，请稍后再来";
    case HeroRefusal::NotOwned:
      return "尚未解锁该武将";
    case HeroRefusal::AlreadyOwned:
      return "已经拥有该武将";
    // These two have no tip of their own and leave the switch for the general text below.
    case HeroRefusal::NoGate:
    case HeroRefusal::UnknownHero:
      break;
  }
  return "无法完成";
}

}  // namespace siege::progression
