/*
 * Reads and writes hero progress through the settings store, one key per hero or line-up slot. The
 * memory state is a split of the configured heroes into owned and not owned, which DealHeroData
 * builds from the ownership flags and SaveHeroAlreadyHad then keeps in step. Levels are stored
 * through SetLevel, which also starts a breakthrough wait when the step after the new level is a
 * gate. Setters store first and broadcast afterwards, so a listener that reads back meets the new
 * value.
 */
#include "progression/HeroManager.h"

#include <algorithm>

#include "core/ColorStringUtils.h"
#include "core/ConfigError.h"
#include "core/PlayerPrefsKeys.h"
#include "core/ValueControl.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Services.h"
#include "progression/BreakThroughManager.h"
#include "progression/HeroConfig.h"
#include "progression/MilitaryManager.h"
#include "progression/ProgressionStore.h"

namespace siege::progression {

namespace {

using core::PlayerPrefsKeys;

// After DealHeroData, each entry of heros is copied into exactly one of haved and notHaved, in
// configuration order. An unlock appends to haved, so that order holds only until the next unlock.
struct Lists {
  std::vector<HeroData> heros;
  std::vector<HeroData> haved;
  std::vector<HeroData> notHaved;
  // Stays true until the lists are first built, which tells SaveHeroAlreadyHad that an empty
  // notHaved means "not loaded" and not "all owned".
  bool isFirstEnter = true;
};

Lists& State() {
  static Lists lists;
  return lists;
}

void Broadcast(const char* key) {
  if (engine::Messenger* m = engine::Services::Current().messenger) m->Broadcast(key);
}

void Broadcast(const char* key, int value) {
  if (engine::Messenger* m = engine::Services::Current().messenger) m->Broadcast(key, value);
}

// Slot 0 has the bare prefix and later slots a suffix: "HeroUp" gives "HeroUp" for index 0 and
// "HeroUp_2" for index 2. Saved line-ups are found by these exact keys.
std::string SlotKey(const char* prefix, int index) {
  return index == 0 ? std::string(prefix) : std::string(prefix) + "_" + std::to_string(index);
}

}  // namespace

bool HeroManager::HasHero(int heroId) {
  return Store().GetInt(PlayerPrefsKeys::HeroAO + std::to_string(heroId), 0) == 1;
}

int HeroManager::GetFragment(int heroId) {
  return Store().GetInt(PlayerPrefsKeys::HeroFragment + std::to_string(heroId), 0);
}

void HeroManager::SaveFragment(int heroId, int fragmentCount) {
  Store().SetInt(PlayerPrefsKeys::HeroFragment + std::to_string(heroId), fragmentCount);
  Broadcast(EventHeroFragmentChanged, fragmentCount);
}

void HeroManager::SaveHeroAlreadyHad(int heroId) {
  Lists& s = State();
  if (s.isFirstEnter) DealHeroData();
  auto it = std::find_if(s.notHaved.begin(), s.notHaved.end(),
                         [&](const HeroData& h) { return h.HeroId == heroId; });
  if (it == s.notHaved.end()) return;
  HeroData hero = *it;
  s.haved.push_back(hero);
  Store().SetInt(PlayerPrefsKeys::HeroAO + std::to_string(heroId), 1);
  RedLog(hero.Name + ",被解锁");
  // The iterator is still valid here because the push_back above went to the other vector.
  s.notHaved.erase(it);
  // By now the flag and both lists show the hero as owned, so listeners of the update event raised
  // inside SetLevel see a consistent state. The unlock event follows second.
  SetLevel(heroId, HeroLevel::One);
  Broadcast(EventHeroUnlocked, heroId);
}

bool HeroManager::UnlockHero(int heroId) {
  if (HasHero(heroId)) return false;
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr || hero->HeroId == 0 || hero->Rare == 0) return false;
  int gold = 0;
  int cost = 0;
  // The unlock price is the upgrade row of level One. Holding exactly the cost is enough: 10 held
  // against 10 leaves 0.
  if (!HeroConfig::GetHeroUpgradeResource(hero->Rare, HeroLevel::One, gold, cost)) return false;
  const int held = GetFragment(heroId);
  if (held < cost) return false;
  // Unlock first: the fragments go only once the hero is surely owned.
  SaveHeroAlreadyHad(heroId);
  // SaveHeroAlreadyHad returns silently for an id missing from the not-owned list, so the stored
  // flag is read back before anything is charged.
  if (!HasHero(heroId)) return false;
  SaveFragment(heroId, held - cost);
  return true;
}

bool HeroManager::UpgradeHero(int heroId) {
  HeroLevel level;
  HeroLevel next;
  if (!GetLevel(heroId, level, next) || !HasHero(heroId)) return false;
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return false;
  // Only the grade comes from next, and the level number is kept: level (1, 12) with a next grade
  // of 2 is priced and stored as (2, 12).
  const HeroLevel target = HeroLevel::Create(next.Grade, level.Level);
  int gold = 0;
  int cost = 0;
  if (!HeroConfig::GetHeroUpgradeResource(hero->Rare, target, gold, cost)) return false;
  const int held = GetFragment(heroId);
  if (held < cost) return false;
  // The update event fires in here while the old fragment count is still stored. The new count is
  // announced by SaveFragment just after.
  SetLevel(heroId, target);
  SaveFragment(heroId, held - cost);
  return true;
}

// Rebuilds the lists from the stored flags. The vectors are refilled in place, so references from
// heros() and its siblings stay valid, but iterators and element pointers into them do not.
void HeroManager::DealHeroData() {
  Lists& s = State();
  s.isFirstEnter = false;
  s.heros = HeroConfig::GetAllHeros();
  s.haved.clear();
  s.notHaved.clear();
  for (const HeroData& h : s.heros) (HasHero(h.HeroId) ? s.haved : s.notHaved).push_back(h);
}

// These getters return the live lists, which are empty until DealHeroData has run. Copy a list
// before unlocking heroes while walking it, since an unlock changes haved and notHaved.
const std::vector<HeroData>& HeroManager::heros() { return State().heros; }
const std::vector<HeroData>& HeroManager::heros_haved() { return State().haved; }
const std::vector<HeroData>& HeroManager::heros_not() { return State().notHaved; }
bool HeroManager::isFirstEnter() { return State().isFirstEnter; }

void HeroManager::RedLog(const std::string& text) { engine::Log::Debug("<color=red>" + text + "</color>"); }

bool HeroManager::GetLevel(int heroId, HeroLevel& level, HeroLevel& nextLevel) {
  level = HeroLevel::FromString(Store().GetString(PlayerPrefsKeys::HeroLevel + std::to_string(heroId), ""));
  // A grade above 0 is what marks a stored level. Callers that ignore the result, such as
  // GetBreakThroughRemaining, still get a usable level from the fallback below.
  if (level.Grade > 0) {
    nextLevel = level.Next();
    return true;
  }
  level = HeroLevel::One;
  nextLevel = HeroLevel::One;
  return false;
}

bool HeroManager::GetPreviousLevel(int heroId, HeroLevel& previouslevel, HeroLevel& nowlevel) {
  nowlevel =
      HeroLevel::FromString(Store().GetString(PlayerPrefsKeys::HeroLevel + std::to_string(heroId), ""));
  // Below grade 2 there is no previous level to show. Unlike in GetLevel, nowlevel then stays as
  // parsed and is not replaced by One.
  if (nowlevel.Grade < 2) {
    previouslevel = HeroLevel::Zero;
    return false;
  }
  previouslevel = nowlevel.Previous();
  return true;
}

void HeroManager::SetLevel(int heroId, HeroLevel level) {
  Store().SetString(PlayerPrefsKeys::HeroLevel + std::to_string(heroId), level.ToString());
  // The gate flag sits on the row being entered, so the wait starts one level earlier: if row 10
  // is a gate, storing level 9 starts it.
  if (NeedBreakThrough(heroId, level.NextLevel())) {
    BreakThroughManager::MarkBreakThroughStart(BreakThroughManager::GetIdFromHeroId(heroId),
                                               GetHeroBreakThroughTime(level));
  }
  Broadcast(EventHeroUpdated, heroId);
}

bool HeroManager::NeedBreakThrough(int heroId, HeroLevel nextLevel) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) return false;
  int gold = 0;
  int exp = 0;
  bool isBreakThrough = false;
  // A missing row, as past the top level, counts as no gate.
  return HeroConfig::GetHeroLevelUpResource(hero->Rare, nextLevel, gold, exp, isBreakThrough) &&
         isBreakThrough;
}

int HeroManager::GetHeroBreakThroughTime(HeroLevel level) {
  return BreakThroughManager::GetBreakThroughNeedTime(level);
}

bool HeroManager::IsBreakThroughPending(int heroId) {
  HeroLevel level;
  HeroLevel next;
  if (!GetLevel(heroId, level, next) || !HasHero(heroId)) return false;
  return NeedBreakThrough(heroId, level.NextLevel()) &&
         !BreakThroughManager::HasBrokenThrough(BreakThroughManager::GetIdFromHeroId(heroId));
}

int HeroManager::GetBreakThroughRemaining(int heroId) {
  HeroLevel level;
  HeroLevel next;
  GetLevel(heroId, level, next);
  return BreakThroughManager::GetRemainingTime(BreakThroughManager::GetIdFromHeroId(heroId),
                                               GetHeroBreakThroughTime(level));
}

bool HeroManager::BreakThroughHero(int heroId) {
  if (!IsBreakThroughPending(heroId)) return false;
  HeroLevel level;
  HeroLevel next;
  GetLevel(heroId, level, next);
  // Taken before SetLevel changes the stored level, so that the id names the gate being left even
  // when the new level opens a gate of its own.
  const std::string passed = BreakThroughManager::GetIdFromHeroId(heroId);
  SetLevel(heroId, level.NextLevel());
  BreakThroughManager::MarkBreakThroughDone(passed);
  return true;
}

int HeroManager::GetUpHeroId(int index) { return Store().GetInt(SlotKey(PlayerPrefsKeys::HeroUp, index), 0); }

void HeroManager::SetUpHeroId(int heroId, int index) {
  Store().SetInt(SlotKey(PlayerPrefsKeys::HeroUp, index), heroId);
  Broadcast(EventUpHeroChanged);
}

// Empty slots (id 0) are skipped, so positions in the result are not slot indices: slots 5, 0, 7
// give {5, 7}.
std::vector<int> HeroManager::GetUpHeros() {
  std::vector<int> ids;
  const int count = HeroConfig::HeroCountInCombat();
  for (int i = 0; i < count; ++i)
    if (int id = GetUpHeroId(i); id != 0) ids.push_back(id);
  return ids;
}

bool HeroManager::IsHeroUp(int heroId) {
  const auto ids = GetUpHeros();
  return std::find(ids.begin(), ids.end(), heroId) != ids.end();
}

bool HeroManager::HeroFull() {
  return static_cast<int>(GetUpHeros().size()) >= HeroConfig::HeroCountInCombat();
}

std::string HeroManager::GetUpHeroName(int index) {
  const HeroData* hero = HeroConfig::GetHero(GetUpHeroId(index));
  return hero == nullptr ? std::string() : hero->Name;
}

// Fills the lowest empty slot: with slots 5, 0, 7 the hero goes to index 1. The result -1 covers
// both a hero already up and a line-up without a free slot.
int HeroManager::AddUpHero(int heroId) {
  if (IsHeroUp(heroId)) return -1;
  for (int index = 0; index < HeroConfig::HeroCountInCombat(); ++index) {
    if (GetUpHeroId(index) == 0) {
      SetUpHeroId(heroId, index);
      return index;
    }
  }
  return -1;
}

std::vector<int> HeroManager::GetUpHerosByGuide() {
  std::vector<int> ids = GetUpHeros();
  if (core::ValueControl::GameLevel() == core::ValueControl::FourthGuideLevel) {
    // One card per hero: 302 leads, and is not listed a second time.
    ids.erase(std::remove(ids.begin(), ids.end(), GuideHeroId), ids.end());
    // Only the returned list changes, not the stored slots, so with a full line-up it can be one
    // longer than the number of open slots.
    ids.insert(ids.begin(), GuideHeroId);
  }
  return ids;
}

int HeroManager::GetArenaUpHeroId(int index) {
  return Store().GetInt(SlotKey(PlayerPrefsKeys::ArenaHeroUp, index), 0);
}

void HeroManager::SetArenaUpHeroId(int heroId, int index) {
  Store().SetInt(SlotKey(PlayerPrefsKeys::ArenaHeroUp, index), heroId);
  Broadcast(EventArenaUpHeroChanged);
}

std::vector<int> HeroManager::GetArenaUpHeros() {
  std::vector<int> ids;
  // The slot count is a constant here, so arena slots do not depend on how many campaign slots are
  // open.
  for (int i = 0; i < HeroConfig::ArenaMaxHero; ++i)
    if (int id = GetArenaUpHeroId(i); id != 0) ids.push_back(id);
  return ids;
}

bool HeroManager::IsArenaHeroUp(int heroId) {
  const auto ids = GetArenaUpHeros();
  return std::find(ids.begin(), ids.end(), heroId) != ids.end();
}

int HeroManager::AddArenaUpHero(int heroId) {
  if (IsArenaHeroUp(heroId)) return -1;
  for (int index = 0; index < HeroConfig::ArenaMaxHero; ++index) {
    if (GetArenaUpHeroId(index) == 0) {
      SetArenaUpHeroId(heroId, index);
      return index;
    }
  }
  return -1;
}

std::string HeroManager::GetRewardName(int heroId) {
  const HeroData* hero = HeroConfig::GetHero(heroId);
  if (hero == nullptr) throw core::ConfigError("武将说明.csv: no hero " + std::to_string(heroId));
  return core::ColorStringUtils::GetQualityColorString(hero->Name, hero->Rare);
}

int HeroManager::GetPVPHeroPower(int heroId, HeroLevel level) {
  auto stats = HeroConfig::GetHeroPropertyData(heroId, level, true);
  if (!stats) throw core::ConfigError("武将升级.csv: no stat row for level " + std::to_string(level.Level));
  const float power = static_cast<float>(MilitaryManager::GetPlayerSoldierPower(MilitaryKind::LowSoldier));
  // With para1 = 150, para2 = 200, para3 = 200 and grade 2 the factor is 1 + 1 + 7 + 6 + 2 = 17,
  // so a soldier power of 10 gives 170. The sum stays in floats, and the fraction is cut off only
  // in the final product.
  const float value = static_cast<float>(stats->para3) / 200.0f + static_cast<float>(stats->para2) / 200.0f +
                      static_cast<float>(stats->para1) / 150.0f * 7.0f + 6.0f +
                      static_cast<float>(2 * level.Grade - 2);
  return static_cast<int>(value * power);
}

// Also sets isFirstEnter back to true, so the next unlock rebuilds the lists. The stored settings
// are untouched.
void HeroManager::ResetForTests() { State() = Lists{}; }

}  // namespace siege::progression
