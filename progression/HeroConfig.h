#pragma once

#include <optional>
#include <vector>

#include "progression/Hero/HeroPropertyData.h"
#include "progression/HeroData.h"
#include "progression/HeroLevel.h"
#include "progression/HeroLevelData.h"
#include "progression/HeroLevelUpData.h"
#include "progression/HeroUpGradeData.h"

namespace siege::progression {

// The four hero tables, read together on first use. A table that cannot be read
// leaves HeroConfig unusable for the run: every later use reports that error.
class HeroConfig {
 public:
  static constexpr const char* HeroTable = "武将说明.csv";
  static constexpr const char* StatTable = "武将升级.csv";
  static constexpr const char* StarTable = "武将升星消耗.csv";
  static constexpr const char* GoldTable = "WJ武将升级表.csv";
  static constexpr int ArenaMaxHero = 4;
  static constexpr int MaxHeroCountInCombat = 4;
  static constexpr int NoCost = 2147483647;

  // Rows in file order.
  struct Tables {
    std::vector<HeroData> heroCsvData;
    std::vector<HeroLevelData> heroLevelData;
    std::vector<HeroUpGradeData> heroUpGradeData;
    std::vector<progression::HeroLevelUpData> heroLevelUpData;
  };
  static const Tables& Data();

  static std::vector<HeroData> GetAllHeros();
  static std::vector<HeroData> GetAllEnableHeros();
  static std::vector<HeroData> GetHeroDatasByRare(int rare);
  // Null for an id that is not in the hero list.
  static const HeroData* GetHero(int heroId);
  // These throw core::ConfigError for an unknown hero / a skill no hero owns.
  static int GetHeroRare(int heroId);
  static HeroData::HeroSex GetHeroSex(int heroId);
  static int GetSkillBelongHeroId(int skillid);

  // The hero's stats at level (a level above the table uses the last row),
  // with the star bonus for the player's owned heroes. A copy every call, so
  // battle hit points written on it stay with the caller. None when the level
  // has no row; throws core::ConfigError when the hero has no stat column.
  static std::optional<Hero::HeroPropertyData> GetHeroPropertyData(int heroId, HeroLevel level, bool player);

  // Throw std::invalid_argument "nextLevel不能是0" for HeroLevel::Zero.
  static bool GetHeroLevelUpResource(int rare, HeroLevel nextLevel, int& gold, int& exp,
                                     bool& isBreakThrough);
  static bool GetHeroUpgradeResource(int rare, HeroLevel nextLevel, int& gold, int& fragment);
  static bool IsMaxGradle(int rare, HeroLevel nextLevel);
  // Open campaign slots.
  static int HeroCountInCombat();

  static void ResetForTests();
};

}  // namespace siege::progression
