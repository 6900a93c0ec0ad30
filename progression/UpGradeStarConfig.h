#pragma once

#include <map>
#include <string>

#include "engine/Color.h"
#include "progression/HeroLevel.h"
#include "progression/MilitaryKind.h"
#include "progression/UpGradeStarData.h"

namespace siege::progression {

// "军事升星表.csv", read on first use and keyed by grade; a repeated grade fails the load.
class UpGradeStarConfig {
 public:
  static constexpr const char* TableName = "军事升星表.csv";

  // Texts of the awakened skills, "{0}" for the percentage.
  static constexpr const char* LowSoldier = "解甲：进攻骑兵营时，有几率降低骑兵营{0}%产兵速度";
  static constexpr const char* HighSoldier = "突进：进攻步兵营时，有几率提高{0}%伤害";
  static constexpr const char* LowBarracks = "拒马：有几率降低骑兵{0}%伤害";
  static constexpr const char* HighBarracks = "重振：有几率提高{0}%产兵速度";
  static constexpr const char* Turret = "疾风：攻击时有几率提高{0}%攻击速度";
  // The turret's one-grade text differs from its comparison text.
  static constexpr const char* TurretOneGrade = "极速：攻击时有几率提高{0}%攻击速度";

  static constexpr int NoValue = 2147483647;

  // cost / level of the awakening from grade star; both NoValue without a row.
  static void GetValue(MilitaryKind kind, int star, int& cost, int& level);
  static bool IsCanAwake(MilitaryKind kind, HeroLevel level);
  static bool IsMaxGrade(MilitaryKind kind, int star);
  static std::string GetMilitaryDesc(MilitaryKind kind, int star);
  static std::string GetMilitaryDesc(MilitaryKind kind, int star, int oldStar, engine::Color color);
  static std::string GetCompareString(float newValue, float oldValue, engine::Color color);
  // A float in general number format: 5 as "5", 2.5 as "2.5".
  static std::string FormatGeneral(float value);

  static const std::map<int, UpGradeStarData>& UpGradeStarDatas();
  static void ResetForTests();
};

}  // namespace siege::progression
