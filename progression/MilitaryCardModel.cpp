/*
 * Works out ready-to-show texts and flags for the military card and its result popup. The card's
 * Build reads the stored level first and derives the rest in order, because later flags use
 * earlier ones: levelUpVisible feeds goldVisible, and awakenInteractable feeds diamondVisible. The
 * popup's Build takes both levels from its caller instead of the store. Both format power through
 * PowerAt and ShortPower, so the same level reads alike in either place.
 */
#include "progression/MilitaryCardModel.h"

#include <cmath>

#include "core/ColorStringUtils.h"
#include "core/NumberDisplayUtils.h"
#include "core/TimeManger.h"
#include "engine/Color.h"
#include "progression/BuildingConfig.h"
#include "progression/MilitaryManager.h"
#include "progression/MilitaryProgress.h"
#include "progression/SoldierConfig.h"
#include "progression/UpGradeStarConfig.h"

namespace siege::progression {

namespace {

// Whole numbers as such; a tower's fractional power keeps its decimal, so a
// small gain does not read "+0".
std::string ShortPower(float value) {
  const long whole = std::lround(value);
  // Values within 0.05 of a whole number are shown as that number: 12.04 becomes 12, while 12.3 is
  // passed on with its fraction.
  if (std::fabs(value - static_cast<float>(whole)) < 0.05f)
    return core::NumberDisplayUtils::Short(static_cast<int>(whole), true);
  return core::NumberDisplayUtils::Short(value);
}

std::string NameOf(MilitaryKind kind) { return MilitaryManager::GetName(kind).value_or(""); }

}  // namespace

// level1RecoverySpeed affects only the two barracks kinds; soldiers and the turret give the same
// result whatever is passed.
float MilitaryCardModel::PowerAt(MilitaryKind kind, HeroLevel level, float level1RecoverySpeed) {
  if (MilitaryManager::IsSoldier(kind))
    return static_cast<float>(SoldierConfig::GetSoldierPower(level, kind));
  return MilitaryManager::GetBuildingPowerForDisplay(kind, level, level1RecoverySpeed);
}

MilitaryCardModel MilitaryCardModel::Build(MilitaryKind kind, std::optional<int> suggestLevel,
                                           float level1RecoverySpeed) {
  MilitaryCardModel m;
  m.kind = kind;
  m.unlocked = MilitaryManager::IsUnlock(kind);
  m.level = MilitaryManager::GetLevel(kind);
  m.isMax = MilitaryManager::IsMaxLevel(kind, m.level.Level);
  m.name = NameOf(kind);
  m.levelText = std::to_string(m.level.Level);
  m.showUnlockTip = MilitaryManager::IsNeedUnlock(kind);
  if (!MilitaryManager::IsSoldier(kind))
    m.propertyName = BuildingConfig::GetPropertyName(MilitaryManager::GetBuildByMilitary(kind)).value_or("");

  if (suggestLevel) {
    // Reaching the recommendation is enough: with 6 recommended, level 5 is red and level 6 green.
    const bool below = m.level.Level < *suggestLevel;
    m.suggestText = core::ColorStringUtils::GetColorString("(推荐等级:" + std::to_string(*suggestLevel) + ")",
                                                           below ? "FF0000" : "56F339");
  }

  const float power = PowerAt(kind, m.level, level1RecoverySpeed);
  m.powerText = ShortPower(power);
  // The top level has no following step to measure, so the gain text stays empty. Otherwise the
  // unrounded powers are subtracted before formatting, and the gain can differ slightly from the
  // difference between two displayed powers.
  if (!m.isMax) {
    // A building's display power reads only the level, so the grade step changes nothing.
    const HeroLevel up = MilitaryManager::IsSoldier(kind) ? m.level.NextLevel() : m.level.Next();
    m.powerGainText = "+" + ShortPower(PowerAt(kind, up, level1RecoverySpeed) - power);
  }

  // Grade 0 has no awakened skill yet, so the card previews the text of grade 1 and the next line
  // marks it as still to be unlocked.
  m.descText = UpGradeStarConfig::GetMilitaryDesc(kind, std::max(m.level.Grade, 1));
  if (m.level.Grade == 0) m.descText += core::ColorStringUtils::GetColorString("(觉醒解锁)", "85E37F");

  if (m.unlocked) {
    const bool pending = MilitaryProgress::IsBreakThroughPending(kind);
    m.levelUpInteractable = !m.isMax;
    // A pending breakthrough replaces the level-up button with the ad or the free one. At the top
    // level the button stays visible but disabled, carrying its 最大级 label.
    m.levelUpVisible = m.isMax || !pending;
    if (pending) {
      m.remaining = static_cast<int>(MilitaryManager::GetBreakThroughRemainingTime(kind));
      if (m.remaining > 0) {
        m.adVisible = !m.isMax;
        m.countdown = true;
        m.countdownText = core::TimeManger::parseTimeSeconds(m.remaining, 0);
      } else {
        m.freeVisible = true;
      }
    }
  } else {
    m.lockText = "通关" + std::to_string(MilitaryManager::GetUnlockLevel(kind)) + "关后解锁";
  }

  const std::optional<int> awakenAt = MilitaryProgress::NextAwakenLevel(kind);
  const bool canAwake = UpGradeStarConfig::IsCanAwake(kind, m.level);
  // An empty awakenAt means no awakening is left, which disables the button even if canAwake is
  // true. With awakenAt 10 and canAwake false, the label reads 等级10觉醒.
  m.awakenInteractable = m.unlocked && canAwake && awakenAt.has_value();
  if (!awakenAt)
    m.awakenLabel = "最大级";
  else if (canAwake)
    m.awakenLabel = "觉醒";
  else
    m.awakenLabel = "等级" + std::to_string(*awakenAt) + "觉醒";

  m.gold = MilitaryManager::GetUpLevelGold(kind);
  // The price goes away together with the level-up button, since the breakthrough step itself
  // takes no gold.
  m.goldVisible = m.unlocked && !m.isMax && m.levelUpVisible;
  m.diamonds = MilitaryManager::GetAwakenCost(kind);
  m.diamondVisible = m.awakenInteractable;
  m.levelUpLabel = m.isMax ? "最大级" : "升级";
  return m;
}

std::string MilitaryResultModel::IconOf(MilitaryKind kind) {
  // The sprite name contains the enumeration name, as in military_icon_LowSoldier, so the texts of
  // ToString must match the atlas.
  if (MilitaryManager::IsSoldier(kind)) return std::string("military_icon_") + ToString(kind);
  return BuildingConfig::GetIconName(kind);
}

MilitaryResultModel MilitaryResultModel::Build(MilitaryKind kind, HeroLevel newLevel, HeroLevel oldLevel,
                                               float level1RecoverySpeed) {
  MilitaryResultModel m;
  // Only the grades decide: going from level 5 to 6 within one grade is a breakthrough, whatever
  // the distance between the levels.
  const bool breakThrough = newLevel.Grade == oldLevel.Grade;
  m.title = breakThrough ? "突破成功" : "觉醒成功";
  if (!breakThrough)
    m.skillText = UpGradeStarConfig::GetMilitaryDesc(kind, newLevel.Grade, oldLevel.Grade,
                                                     engine::Color::Rgb(0x56F339));
  // One builder serves both sides, so they differ only in what depends on the level. For a turret
  // both powers start from the infantry level stored now.
  auto avatar = [&](HeroLevel level) {
    Avatar a;
    a.name = core::ColorStringUtils::GetQualityColorString(NameOf(kind), 1);
    a.quality = core::ColorStringUtils::GetQualityColorString("稀有", 1);
    a.power = ShortPower(MilitaryCardModel::PowerAt(kind, level, level1RecoverySpeed));
    a.showStar = !breakThrough;
    a.grade = level.Grade;
    a.level = level.Level;
    a.icon = IconOf(kind);
    return a;
  };
  m.before = avatar(oldLevel);
  m.after = avatar(newLevel);
  return m;
}

}  // namespace siege::progression
