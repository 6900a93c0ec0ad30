#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/TableRow.h"
#include "economy/ArenaRewardItem.h"
#include "legacy/soldiers/SoldierTypes.h"
#include "progression/HeroLevel.h"

namespace siege::legacy {

// One level of the army mode: one row of "GQ关卡表.csv".
struct GameValue {
  struct HeroInfo {
    int HeroId = 0;
    progression::HeroLevel Level;
    // "id,grade,level"; none unless exactly three parts. Throws
    // std::invalid_argument when a part is not a whole number.
    static std::optional<HeroInfo> Create(const std::string& text);
  };

  int Gamelevel = 0;
  // Zero unless the level is a boss level (GameModel 1).
  progression::HeroLevel BossLevel = progression::HeroLevel::Zero;
  int BossModelId = 0;
  float BossScale = 1;
  int BossAttack = 100;
  int BossHp = 1000;
  std::vector<HeroInfo> AHero, BHero;
  std::string SoldierLevelArray_A, SoldierSkinArray_A, SoldierLevelArray_B, SoldierSkinArray_B;
  int GameModel = 0;
  int FoeCount = 0;
  int ObstacleSkin = 0;
  float ObstacleSpeed = 0;
  int SceneSkin = 0;
  int SceneIcon = 0;
  std::string AdviceLevel;
  std::vector<economy::ArenaRewardItem> RewardWin, RewardLose;
  std::optional<std::string> LevelName;
  int Difficulty = 0;
  std::string CornerStr, RewardName;
  std::vector<std::string> IconNameArr{""};

  // Throws core::ConfigError naming the cell for a missing required key or a
  // bad hero, reward or soldier cell.
  static GameValue CreateFromConf(const core::TableRow& row);
  static std::vector<HeroInfo> GetHero(const std::string& a, const std::string& b, const std::string& c);
  // Deity reads AHero, Demon BHero; none past the end. Human throws
  // std::invalid_argument "不支持获取玩家配置".
  std::optional<HeroInfo> GetHeroInfo(CountryType country, int index) const;

  // The soldier level a computer side sends at (its "AI等级" cell, a whole
  // number of 1 or more).
  int SoldierLevel(CountryType side) const;
  // The kinds it sends, in order ("AI皮肤序列": "|"-separated 0..3).
  std::vector<SoldierType> SoldierKinds(CountryType side) const;
};

// Attack and blood of the four ordinary kinds at one soldier level.
struct SoldierValue {
  int soldierLevel = 0;
  float soldierTypeA_Attack = 0, soldierTypeA_Blood = 0;
  float soldierTypeB_Attack = 0, soldierTypeB_Blood = 0;
  float soldierTypeC_Attack = 0, soldierTypeC_Blood = 0;
  float soldierTypeD_Attack = 0, soldierTypeD_Blood = 0;

  // Every key required and strict.
  static SoldierValue CreateFromConf(const core::TableRow& row);
  // A kind A..D's strength; other kinds throw std::invalid_argument.
  MilitaryStrength StrengthOf(SoldierType kind) const;
};

}  // namespace siege::legacy
