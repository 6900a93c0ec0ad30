/*
 * Decides which red badges light up on the home screens. RedDotManager::CanShow maps a badge kind
 * to its rule, and the rules combine small checks that compare gold, diamonds, hero fragments,
 * levels and stored flags with the config tables. The rules keep no results between calls: they
 * ask the managers, the settings store and the HomeSeams hooks again, so an answer follows the
 * current game state. They only report, apart from hero queries, which may first have the hero
 * lists dealt.
 */
#include "shell/home/RedDotUtils.h"

#include "economy/signin/SignInManager.h"

#include <stdexcept>

#include "battle/data/ExpeditionConfig.h"
#include "core/PlayerPrefsKeys.h"
#include "core/TimeManger.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"
#include "progression/UpGradeStarConfig.h"
#include "shell/home/HomeSeams.h"

namespace siege::shell {

namespace {

using core::ValueControl;
using economy::Currency;
using economy::PlayerAssetsManager;
using progression::HeroConfig;
using progression::HeroLevel;
using progression::HeroManager;
using progression::MilitaryKind;
using progression::MilitaryManager;

engine::ISettingsStore* Store() { return engine::Services::Current().store; }

int Gold() { return PlayerAssetsManager::Instance().GetFinancial(Currency::Gold); }
int Diamond() { return PlayerAssetsManager::Instance().GetFinancial(Currency::Diamond); }

// The hero lists are dealt on demand: while isFirstEnter holds, DealHeroData runs before the list
// is handed out, so a badge polled early does not judge lists that are not ready. The caller gets
// a reference and should not hold it across changes to the roster.
const std::vector<progression::HeroData>& Owned() {
  if (HeroManager::isFirstEnter()) HeroManager::DealHeroData();
  return HeroManager::heros_haved();
}

const std::vector<progression::HeroData>& NotOwned() {
  if (HeroManager::isFirstEnter()) HeroManager::DealHeroData();
  return HeroManager::heros_not();
}

// Stops at the first hero that passes, and an empty list gives false. The predicate receives only
// the id, so it looks up the hero's record and level itself.
template <class Pred>
bool Any(const std::vector<progression::HeroData>& heroes, Pred pred) {
  for (const auto& h : heroes)
    if (pred(h.HeroId)) return true;
  return false;
}

// A kind at its top level has nothing to pay for, whatever the table's last cost cell says.
bool AtTop(MilitaryKind kind) {
  return MilitaryManager::IsMaxLevel(kind, MilitaryManager::GetLevel(kind).Level);
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& RedDotUtils::dict() {
  static const std::vector<std::pair<std::string, std::string>> entries = {
      {"GetDiamondTwentyFour", "看广告获取钻石"},
      {"GetGoldTwentyFour", "看广告获取金币"},
      {"GetGoldenBoxTwentyFour", "黄金宝箱"},
  };
  return entries;
}

// Looks at direct children only and stops at the first one with the dot's name; a dot nested
// deeper is not found, and an object without one is left as it is.
void RedDotUtils::SetRedDot(engine::GameObject* obj, bool show) {
  if (!obj) return;
  for (int i = 0; i < obj->ChildCount(); ++i) {
    engine::GameObject* child = obj->GetChild(i);
    if (child->Name() == kDotChild) {
      child->SetActive(show);
      return;
    }
  }
}

// The price looked up depends on ownership. An owned hero whose next grade is 3 and whose level is
// 7 is priced at HeroLevel::Create(3, 7): the grade moves, the level stays. A hero not owned, or
// one for which GetLevel reports false, is priced at HeroLevel::One. An id without a config record
// gives false.
bool RedDotUtils::CanUpgradeHero(int heroId) {
  const progression::HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return false;
  HeroLevel level, next;
  // The same step the hero screen takes: the unlock for a hero not owned, one grade up otherwise.
  const HeroLevel target = HeroManager::HasHero(heroId) && HeroManager::GetLevel(heroId, level, next)
                               ? HeroLevel::Create(next.Grade, level.Level)
                               : HeroLevel::One;
  int gold = 0, fragment = 0;
  // A step without a table entry has no price, so it lights nothing. The call fills in gold as
  // well, but the fragments alone decide the badge.
  if (!HeroConfig::GetHeroUpgradeResource(hero->Rare, target, gold, fragment)) return false;
  return HeroManager::GetFragment(heroId) >= fragment;
}

// Meant for ids from the owned list, as AnyHeroUpgradeOrUnlock uses it. The price is read for the
// level after the current one, and a missing price means there is no further level to offer.
bool RedDotUtils::CanUpLevelHero(int heroId) {
  const progression::HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return false;
  HeroLevel level, next;
  HeroManager::GetLevel(heroId, level, next);
  int gold = 0, exp = 0;
  bool breakThrough = false;
  if (!HeroConfig::GetHeroLevelUpResource(hero->Rare, level.NextLevel(), gold, exp, breakThrough))
    return false;
  return Gold() >= gold;
}

// Owned heroes can light the badge through a grade or a level, heroes not owned only through their
// unlock. The second list is walked only when the first finds nothing.
bool RedDotUtils::AnyHeroUpgradeOrUnlock() {
  return Any(Owned(), [](int id) { return CanUpgradeHero(id) || CanUpLevelHero(id); }) ||
         Any(NotOwned(), CanUpgradeHero);
}

bool RedDotUtils::AnyHeroLevelUp() { return Any(NotOwned(), CanUpgradeHero); }

bool RedDotUtils::ShowHeroTabRedDot() { return AnyHeroUpgradeOrUnlock() || AnyHeroLevelUp(); }

bool RedDotUtils::CanUpLevelSoldier(MilitaryKind kind) {
  if (kind != MilitaryKind::LowSoldier && kind != MilitaryKind::HighSoldier)
    throw std::out_of_range("kind: not a soldier kind (" + std::to_string(static_cast<int>(kind)) + ")");
  // The top-level test comes before the price, because the last row of the table may still hold a
  // cost that would look affordable.
  if (AtTop(kind)) return false;
  const int cost = MilitaryManager::GetUpLevelGold(kind);
  // NoValue marks a missing price and has to be ruled out before the comparison, or the marker
  // itself would be compared with the gold as if it were a cost.
  return cost != MilitaryManager::NoValue && Gold() >= cost;
}

bool RedDotUtils::CanUpLevelBuilding(MilitaryKind kind) {
  if (AtTop(kind)) return false;
  const int cost = MilitaryManager::GetUpLevelGold(kind);
  return cost != MilitaryManager::NoValue && Gold() >= cost;
}

// Needs both the diamonds and the level the next grade asks for. The top grade is ruled out first,
// so the cost and level requirements are not consulted for a kind that has no grade left.
bool RedDotUtils::CanUpGrade(MilitaryKind kind) {
  const HeroLevel level = MilitaryManager::GetLevel(kind);
  if (progression::UpGradeStarConfig::IsMaxGrade(kind, level.Grade)) return false;
  return Diamond() >= MilitaryManager::GetAwakenCost(kind) &&
         level.Level >= MilitaryManager::GetAwakenLevel(kind);
}

bool RedDotUtils::CanUnlock(MilitaryKind kind) { return MilitaryManager::IsNeedUnlock(kind); }

// Passes only the two kinds that CanUpLevelSoldier accepts, so its out_of_range cannot arise from
// here.
bool RedDotUtils::AnySoldierUp() {
  for (MilitaryKind kind : {MilitaryKind::LowSoldier, MilitaryKind::HighSoldier})
    if ((MilitaryManager::IsUnlock(kind) && CanUpLevelSoldier(kind)) || CanUpGrade(kind)) return true;
  return false;
}

// A locked building is skipped before its prices are looked at; its unlock is reported separately
// by AnyBuildingUnlock.
bool RedDotUtils::AnyBuildingUp() {
  for (MilitaryKind kind : {MilitaryKind::LowBarracks, MilitaryKind::HighBarracks, MilitaryKind::Turret})
    if (MilitaryManager::IsUnlock(kind) && (CanUpLevelBuilding(kind) || CanUpGrade(kind))) return true;
  return false;
}

bool RedDotUtils::AnySoliderUnlock() { return MilitaryManager::IsNeedUnlock(MilitaryKind::HighSoldier); }

bool RedDotUtils::AnyBuildingUnlock() {
  return MilitaryManager::IsNeedUnlock(MilitaryKind::HighBarracks) ||
         MilitaryManager::IsNeedUnlock(MilitaryKind::Turret);
}

bool RedDotUtils::CanShowMilitaryRedDot() {
  return AnyBuildingUp() || AnySoldierUp() || AnySoliderUnlock() || AnyBuildingUnlock();
}

bool RedDotUtils::ShowSignInRedDot() {
  if (!HomeSeams::Current().showSignIn) return false;
  return !economy::SignInManager::IsSignInToday(false);
}

bool RedDotUtils::ShowMainPlotRedDot() {
  if (!HomeSeams::Current().showStoryMap) return false;
  // Past the last main level there is no record of the current level: no badge.
  const battle::SectionData* current =
      battle::ExpeditionConfig::GetSection(ValueControl::GameLevel(), battle::SectionType::Main);
  if (current == nullptr) return false;
  engine::ISettingsStore* store = Store();
  // Covers every chapter up to and including the current one: with chapterid 3, chapters 1, 2 and
  // 3 are checked. A number without a chapter record is skipped rather than ending the walk.
  for (int c = 1; c <= current->chapterid; ++c) {
    const campaign::ChapterData* chapter = battle::ExpeditionConfig::GetMainPlotChapterData(c);
    if (chapter == nullptr) continue;
    // The key is built from the chapter's name, so the stored flag is tied to that name. A flag
    // never written reads as 0 and counts as unclaimed; without a store, the first chapter found
    // lights the badge.
    if (!store || store->GetInt(core::PlayerPrefsKeys::MainPlotMapReward + chapter->chapterName, 0) == 0)
      return true;
  }
  return false;
}

bool RedDotUtils::ShowOfflineEarningRedDot() {
  const auto& query = HomeSeams::Current().offlineCanShow;
  return query && query(0.03f);
}

// The tests run in a fixed order. Up to and including level BranchUnlock nothing lights. Past it,
// a seen mark that is not current lights the badge at once, without asking about rewards; only
// when the mark is current does a claimable star reward decide.
bool RedDotUtils::CanShowBranchLineStarReward() {
  if (ValueControl::GameLevel() <= ValueControl::BranchUnlock) return false;
  const HomeSeams& seams = HomeSeams::Current();
  if (!seams.branchSeenIsCurrent) return false;
  if (!seams.branchSeenIsCurrent()) return true;
  return seams.branchStarRewardClaimable && seams.branchStarRewardClaimable();
}

bool RedDotUtils::CanShowArena() {
  if (!ValueControl::IsUnlocked(ValueControl::LevelUnlockArena)) return false;
  const auto& query = HomeSeams::Current().passCardRewardUnclaimed;
  return query && query();
}

bool RedDotUtils::CanShowShopRedPoint() {
  const auto& remaining = HomeSeams::Current().cardCooldownRemaining;
  if (!remaining) return false;
  engine::ISettingsStore* store = Store();
  // An item counts when its stored value is above 0 and its card has no cooldown left. The default
  // of 1 makes an item whose key was never written available, and a missing store is treated the
  // same way.
  for (const auto& [key, card] : dict())
    if ((!store || store->GetInt(key, 1) > 0) && remaining(card) <= 0) return true;
  return false;
}

// Each listed kind returns from inside the switch, so only a value cast from outside the enum
// reaches the throw. RedDotView catches that exception and keeps its badge dark.
bool RedDotManager::CanShow(RedDots dot) {
  switch (dot) {
    case RedDots::军事Tab:
      return RedDotUtils::CanShowMilitaryRedDot();
    case RedDots::士兵Tab:
      return RedDotUtils::AnySoldierUp() || RedDotUtils::AnySoliderUnlock();
    case RedDots::建筑Tab:
      return RedDotUtils::AnyBuildingUp() || RedDotUtils::AnyBuildingUnlock();
    case RedDots::武将Tab:
      return RedDotUtils::ShowHeroTabRedDot();
    case RedDots::签到:
      return RedDotUtils::ShowSignInRedDot();
    case RedDots::主线剧情:
      return RedDotUtils::ShowMainPlotRedDot();
    case RedDots::挂机收益:
      return RedDotUtils::ShowOfflineEarningRedDot();
    case RedDots::支线:
      return RedDotUtils::CanShowBranchLineStarReward();
    case RedDots::竞技场Tab:
      return RedDotUtils::CanShowArena();
    case RedDots::商城Tab:
      return RedDotUtils::CanShowShopRedPoint();
  }
  throw std::out_of_range("dot: no badge kind " + std::to_string(static_cast<int>(dot)));
}

}  // namespace siege::shell
