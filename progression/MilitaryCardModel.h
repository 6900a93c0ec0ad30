#pragma once

#include <optional>
#include <string>

#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"

namespace siege::progression {

// What one military card shows, read from the stored levels. The battle's
// numbers the card needs come in from the caller: the recommended level (none
// past the last campaign level) and, for the barracks, the growth interval of
// their level-1 battle building.
struct MilitaryCardModel {
  MilitaryKind kind = MilitaryKind::LowSoldier;
  bool unlocked = false;
  HeroLevel level;
  bool isMax = false;
  std::string name;
  std::string levelText;
  std::string powerText;
  std::string powerGainText;   // "+N", empty at the top level
  std::string propertyName;    // bonus name of a building kind, empty for soldiers
  std::string suggestText;     // "(推荐等级:N)" coloured; empty without a level record
  std::string descText;        // the awakened skill; "(觉醒解锁)" appended at grade 0
  std::string lockText;        // "通关N关后解锁" while locked
  bool showUnlockTip = false;  // the one-time note of a newly unlocked kind

  bool levelUpVisible = true;
  bool levelUpInteractable = false;
  std::string levelUpLabel;  // "升级" or "最大级"
  bool adVisible = false;    // breakthrough by ad, during the wait
  bool freeVisible = false;  // breakthrough for free, once the wait is over
  bool countdown = false;
  int remaining = 0;  // seconds of the wait
  std::string countdownText;

  bool awakenInteractable = false;
  std::string awakenLabel;  // "觉醒", "等级N觉醒" or "最大级"
  bool goldVisible = false;
  int gold = 0;
  bool diamondVisible = false;
  int diamonds = 0;

  static MilitaryCardModel Build(MilitaryKind kind, std::optional<int> suggestLevel,
                                 float level1RecoverySpeed);
  // Soldier power, or a building kind's display power, at level.
  static float PowerAt(MilitaryKind kind, HeroLevel level, float level1RecoverySpeed);
};

// What the military result popup "觉醒突破结果弹窗" shows for a step from
// oldLevel to newLevel: a breakthrough keeps the grade, an awakening raises it.
struct MilitaryResultModel {
  struct Avatar {
    std::string name;     // quality colour 1
    std::string quality;  // "稀有", quality colour 1
    std::string power;
    bool showStar = false;  // awakening: stars instead of power and level
    int grade = 0;
    int level = 0;
    std::string icon;  // the kind's picture
  };

  std::string title;      // "突破成功" or "觉醒成功"
  std::string skillText;  // only for an awakening
  Avatar before, after;

  static MilitaryResultModel Build(MilitaryKind kind, HeroLevel newLevel, HeroLevel oldLevel,
                                   float level1RecoverySpeed);
  // The card and avatar picture of a kind: the building icons, or the soldiers' own.
  static std::string IconOf(MilitaryKind kind);
};

}  // namespace siege::progression
