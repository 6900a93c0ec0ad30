/*
 * Answers level, unlock, cost and power queries by reading the settings store and the tables on
 * each call, so a level written by SetLevel counts from the next query on. Breakthrough records
 * are addressed through GetId, which contains the stored level; marking a gate or asking for its
 * remaining time must therefore happen before that level changes. BreakThroughUpGrade keeps this
 * order. A kind outside the enumeration gets a fallback such as an empty key, false or NoValue
 * instead of an exception.
 */
#include "progression/MilitaryManager.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "core/ValueControl.h"
#include "progression/BreakThroughManager.h"
#include "progression/BuildingConfig.h"
#include "progression/IRewardCardService.h"
#include "progression/ProgressionStore.h"
#include "progression/SoldierConfig.h"
#include "progression/UpGradeStarConfig.h"

namespace siege::progression {

namespace {

using core::ValueControl;

// The bounds repeat the enumeration's values. A further kind needs this test and the loop in
// LevelKey extended together, or its level would be stored under the empty key.
bool IsKind(MilitaryKind kind) { return static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= 4; }

// Made once per kind: a battle reads the levels on every growth tick and arrival.
// A kind out of range has no prefix and no name, so its key is empty.
const std::string& LevelKey(MilitaryKind kind) {
  static const auto keys = [] {
    std::vector<std::string> k;
    // Pushed in enumeration order, so a kind's value is its index: Turret is at 3, and the empty
    // fallback key follows at 5.
    for (int i = 0; i <= 4; ++i) {
      const auto each = static_cast<MilitaryKind>(i);
      k.push_back(MilitaryManager::GetPrefsKeys(each) + ToString(each));
    }
    k.emplace_back();
    return k;
  }();
  return keys[IsKind(kind) ? static_cast<std::size_t>(kind) : keys.size() - 1];
}

}  // namespace

HeroLevel MilitaryManager::GetLevel(MilitaryKind kind) {
  const std::string& key = LevelKey(kind);
  // A kind that was never saved starts at level 1; reading it writes nothing to the store.
  if (!Store().HasKey(key)) return HeroLevel::OnlyLevel(1);
  return HeroLevel::FromString(Store().GetString(key, ""));
}

void MilitaryManager::SetLevel(MilitaryKind kind, HeroLevel level) {
  Store().SetString(LevelKey(kind), level.ToString());
}

std::string MilitaryManager::GetPrefsKeys(MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
    case MilitaryKind::HighSoldier:
      return core::PlayerPrefsKeys::SoldierLevel;
    case MilitaryKind::LowBarracks:
    case MilitaryKind::Turret:
    case MilitaryKind::HighBarracks:
      return core::PlayerPrefsKeys::BuildingLevel;
  }
  return "";
}

std::optional<std::string> MilitaryManager::GetName(MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
      return std::string("步兵");
    case MilitaryKind::HighSoldier:
      return std::string("骑兵");
    case MilitaryKind::LowBarracks:
      return std::string("步兵营");
    case MilitaryKind::Turret:
      return std::string("箭塔");
    case MilitaryKind::HighBarracks:
      return std::string("骑兵营");
  }
  return std::nullopt;
}

bool MilitaryManager::IsSoldier(MilitaryKind kind) {
  return kind == MilitaryKind::LowSoldier || kind == MilitaryKind::HighSoldier;
}

bool MilitaryManager::IsMaxLevel(MilitaryKind kind, int level) {
  if (!IsKind(kind)) return false;
  return IsSoldier(kind) ? SoldierConfig::IsMaxLevel(level) : BuildingConfig::IsMaxLevel(level);
}

int MilitaryManager::GetUnlockLevel(MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
      return ValueControl::LowSoldierUnlock;
    case MilitaryKind::HighSoldier:
      return ValueControl::HighSoldierUnLock;
    case MilitaryKind::LowBarracks:
      return ValueControl::LowBarracksUnlock;
    case MilitaryKind::Turret:
      return ValueControl::TurrentUnlock;
    case MilitaryKind::HighBarracks:
      return ValueControl::HightBarracksUnlock;
  }
  return ValueControl::LowSoldierUnlock;
}

bool MilitaryManager::IsUnlock(MilitaryKind kind) {
  if (!IsKind(kind)) return false;
  // The comparison is strict: with an unlock level of 3, the kind opens when the main level
  // reaches 4.
  return ValueControl::GameLevel() > GetUnlockLevel(kind);
}

bool MilitaryManager::IsNeedUnlock(MilitaryKind kind) {
  return IsUnlock(kind) && !Store().HasKey(UnlockRecordPrefix + std::string(ToString(kind)));
}

void MilitaryManager::SetUnlockRecord(MilitaryKind kind) {
  const std::string key = UnlockRecordPrefix + std::string(ToString(kind));
  // Only the presence of the key is tested by IsNeedUnlock, so the stored value carries no
  // meaning.
  Store().SetString(key, key);
}

int MilitaryManager::GetUpLevelGold(MilitaryKind kind) {
  // NoValue is the largest int, so an unknown cost reads as unaffordable in a plain comparison.
  // Test for it before adding to it, because the sum would overflow.
  if (!IsKind(kind)) return NoValue;
  const int level = GetLevel(kind).Level;
  if (IsSoldier(kind)) {
    auto row = SoldierConfig::GetSoldierData(level);
    if (!row) return NoValue;
    return kind == MilitaryKind::LowSoldier ? row->步兵升级消耗 : row->骑兵升级消耗;
  }
  const auto& rows = BuildingConfig::buildingDatas();
  auto it = rows.find(level);
  if (it == rows.end()) return NoValue;
  if (kind == MilitaryKind::LowBarracks) return it->second.bubing_Cost;
  if (kind == MilitaryKind::Turret) return it->second.jianta_Cost;
  return it->second.qibing_Cost;
}

bool MilitaryManager::NeedBreakThrough(MilitaryKind kind, HeroLevel level) {
  // With a step of 5, level 10 is a gate and level 11 is not. The top level is excluded even when
  // it is a multiple.
  return level.Level % ValueControl::BreakThroughStep == 0 && !IsMaxLevel(kind, level.Level);
}

// A turret at level 10 gives 建筑_Turret_10, and soldiers carry the same prefix. Each level thus has
// its own gate record, and raising the level makes the queries below look at a new one.
std::string MilitaryManager::GetId(MilitaryKind kind) {
  return "建筑_" + std::string(ToString(kind)) + "_" + std::to_string(GetLevel(kind).Level);
}

bool MilitaryManager::HasBreakThrough(MilitaryKind kind) {
  return BreakThroughManager::HasBrokenThrough(GetId(kind));
}

void MilitaryManager::MarkBreakThroughStart(MilitaryKind kind) {
  BreakThroughManager::MarkBreakThroughStart(GetId(kind),
                                             BreakThroughManager::GetBreakThroughNeedTime(GetLevel(kind)));
}

void MilitaryManager::MarkBreakThroughDone(MilitaryKind kind) {
  BreakThroughManager::MarkBreakThroughDone(GetId(kind));
}

float MilitaryManager::GetBreakThroughRemainingTime(MilitaryKind kind) {
  // The needed time comes from the same level and function as in MarkBreakThroughStart; the two
  // must stay in step, or the countdown would not match the wait that was started.
  return static_cast<float>(BreakThroughManager::GetRemainingTime(
      GetId(kind), BreakThroughManager::GetBreakThroughNeedTime(GetLevel(kind))));
}

// The wait is not checked here: the caller must know that it is over or that the ad was watched.
bool MilitaryManager::BreakThroughUpGrade(MilitaryKind kind) {
  const HeroLevel level = GetLevel(kind);
  // IsKind is tested separately because IsMaxLevel answers false for an unknown kind, which would
  // let NeedBreakThrough pass at a multiple of the step.
  if (!IsKind(kind) || !NeedBreakThrough(kind, level)) return false;
  // Must precede SetLevel. Leaving level 5 closes the record ending in _5; after the store holds
  // 6, the same call would mark _6 and leave the real gate open.
  MarkBreakThroughDone(kind);
  SetLevel(kind, level.NextLevel());
  // Reads the level back from the store, so the new wait is started under the new level's id.
  if (NeedBreakThrough(kind, GetLevel(kind))) MarkBreakThroughStart(kind);
  return true;
}

// The card alone selects the purchase; the kind plays no part. While no service is registered, the
// callback runs with false before this returns, so the caller must have its state ready
// beforehand.
void MilitaryManager::CompleteBreakThrough(MilitaryKind, const std::string& card,
                                           std::function<void(bool)> callback) {
  // Dropping the handle stops nothing: the decision reaches the callback.
  IRewardCardService::Current().BuyCard(card, std::move(callback));
}

// The grade, not the level, selects the entry. Both outputs start at 0, which is also the answer
// if GetValue leaves them untouched.
int MilitaryManager::GetAwakenCost(MilitaryKind kind) {
  int cost = 0;
  int level = 0;
  UpGradeStarConfig::GetValue(kind, GetLevel(kind).Grade, cost, level);
  return cost;
}

int MilitaryManager::GetAwakenLevel(MilitaryKind kind) {
  int cost = 0;
  int level = 0;
  UpGradeStarConfig::GetValue(kind, GetLevel(kind).Grade, cost, level);
  return level;
}

// Anything other than the two named buildings, BuildKind::None included, becomes LowBarracks. It
// is therefore no exact inverse of GetBuildByMilitary, which maps soldiers to None.
MilitaryKind MilitaryManager::GetMilitaryBuildByKind(BuildKind kind) {
  if (kind == BuildKind::HighBarracks) return MilitaryKind::HighBarracks;
  if (kind == BuildKind::Turret) return MilitaryKind::Turret;
  return MilitaryKind::LowBarracks;
}

MilitaryKind MilitaryManager::GetMilitarySoldierByBuild(BuildKind kind) {
  // A turret counts as infantry here, in line with its display power, which is also based on
  // LowSoldier.
  return kind == BuildKind::HighBarracks ? MilitaryKind::HighSoldier : MilitaryKind::LowSoldier;
}

BuildKind MilitaryManager::GetBuildByMilitary(MilitaryKind kind) {
  if (kind == MilitaryKind::LowBarracks) return BuildKind::LowBarracks;
  if (kind == MilitaryKind::Turret) return BuildKind::Turret;
  if (kind == MilitaryKind::HighBarracks) return BuildKind::HighBarracks;
  return BuildKind::None;
}

int MilitaryManager::GetPlayerSoldierPower(MilitaryKind kind) {
  return SoldierConfig::GetSoldierPower(GetLevel(kind), kind);
}

int MilitaryManager::GetPlayerSoldierPower(BuildKind buildKind) {
  return GetPlayerSoldierPower(GetMilitarySoldierByBuild(buildKind));
}

// Only the passed levels vary; the first argument of Create stays 1, so the player's stored grades
// and levels have no influence.
int MilitaryManager::GetEnemySoldierPower(BuildKind buildKind, int enemyQorlLevel, int enemyBrastleLevel) {
  if (buildKind == BuildKind::HighBarracks)
    return SoldierConfig::GetSoldierPower(HeroLevel::Create(1, enemyBrastleLevel), MilitaryKind::HighSoldier);
  return SoldierConfig::GetSoldierPower(HeroLevel::Create(1, enemyQorlLevel), MilitaryKind::LowSoldier);
}

float MilitaryManager::GetBuildingPowerForDisplay(MilitaryKind kind, HeroLevel level,
                                                  float level1RecoverySpeed) {
  // A soldier kind keeps base 0. For a barracks, a speed of 0.5 gives base 50, and a bonus of 0.2
  // raises it to 60. A turret starts from the player's current infantry power, so upgrading
  // infantry changes it even at an unchanged turret level.
  float base = 0;
  BuildKind bonus = BuildKind::None;
  if (kind == MilitaryKind::LowBarracks || kind == MilitaryKind::HighBarracks) {
    base = level1RecoverySpeed * 100;
    bonus = GetBuildByMilitary(kind);
  } else if (kind == MilitaryKind::Turret) {
    base = static_cast<float>(GetPlayerSoldierPower(MilitaryKind::LowSoldier));
    bonus = BuildKind::Turret;
  }
  return base * (1 + BuildingConfig::GetBuildProperty(level, bonus));
}

int MilitaryManager::GetSuggestLevel(MilitaryKind kind, int enemyQorlLevel, int enemyBrastleLevel) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
      return enemyQorlLevel + 4;
    case MilitaryKind::HighSoldier:
      return enemyBrastleLevel + 4;
    case MilitaryKind::LowBarracks:
    case MilitaryKind::Turret:
      // Buildings are advised at half the enemy level, rounded up: 7 gives 3.5 and then 4, while
      // the matching soldier is advised at 11.
      return static_cast<int>(std::ceil(static_cast<float>(enemyQorlLevel) * 0.5f));
    case MilitaryKind::HighBarracks:
      return static_cast<int>(std::ceil(static_cast<float>(enemyBrastleLevel) * 0.5f));
  }
  return NoValue;
}

int MilitaryManager::GetPVPMilitaryPower() {
  auto bonus = [](BuildKind build) {
    return BuildingConfig::GetBuildProperty(GetLevel(GetMilitaryBuildByKind(build)), build);
  };
  const float e1 = bonus(BuildKind::LowBarracks);
  const float e2 = bonus(BuildKind::HighBarracks);
  const float e3 = bonus(BuildKind::Turret);
  const int s =
      GetPlayerSoldierPower(MilitaryKind::LowSoldier) + GetPlayerSoldierPower(MilitaryKind::HighSoldier);
  // The cast drops the fraction: bonuses adding up to 0.9 and soldier powers adding up to 141 give
  // 0.3 + 70.5, returned as 70.
  return static_cast<int>((e1 + e2 + e3) / 3 + static_cast<float>(s) * 0.5f);
}

void MilitaryManager::ResetForTests() {}

}  // namespace siege::progression
