#pragma once

#include <array>
#include <string>

#include "progression/HeroLevel.h"

namespace siege::progression {

// Everything the hero detail popup shows for one hero, read from the stored
// progress; the screen copies it onto its widgets.
struct HeroDetailModel {
  // What sits where the level-up button is.
  enum class LevelAction {
    LevelUp,       // 升级 with its gold price
    BreakThrough,  // the gate's countdown and the ad button (or free once it is over)
    TopLevel,      // no further level: "已满级", no price
  };

  int heroId = 0;
  bool owned = false;
  int rare = 0;
  std::string name, desc, rareText;
  std::string icon;          // the hero's picture
  std::string fragmentIcon;  // icon + "_sp"
  std::string skillName, skillDesc, skillIcon;
  HeroLevel level;
  std::string levelText;  // "Lv" + level

  // Fragments toward the unlock (not owned) or the next grade.
  int fragments = 0;
  int fragmentCost = 0;  // 0 at the top grade
  bool topGrade = false;
  std::string fragmentText;  // "7/10"; at the top grade the count and "已满星"
  float fragmentProgress = 0;
  std::string howToGet;

  // Stats at the current level (force, command, march) with the next level's gain.
  std::array<int, 3> stats{};
  std::array<std::string, 3> statTexts;
  std::array<float, 3> statBars{};  // on a scale of 0 to 1000
  int power = 0;
  bool showPowerGain = false;
  int powerGain = 0;

  // Not owned
  bool canActivate = false;
  std::string activateText;  // "可激活" or "未激活"

  // Owned
  bool showStarUp = false;
  bool starUpDot = false;
  LevelAction levelAction = LevelAction::LevelUp;
  int levelUpGold = 0;
  bool showLevelUpCost = false;
  bool levelUpDot = false;
  int breakThroughRemaining = 0;  // seconds; 0 or less: the free step is open

  // gold: the player's balance, for the level-up badge. Asking about a pending
  // gate starts its countdown, as showing the gate does.
  static HeroDetailModel Build(int heroId, int gold);
  // "<color=#2d8b28> " + text + "↑</color>"
  static std::string GetUpLevelOrUpGradeColored(const std::string& text);
};

}  // namespace siege::progression
