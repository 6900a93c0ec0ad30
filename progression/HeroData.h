/*
 * Holds one hero's descriptive row, converting named columns to fields in the constructor.
 */
#pragma once

#include <string>

#include "core/TableRow.h"

namespace siege::progression {

// One row of "武将说明.csv".
struct HeroData {
  enum class HeroSex { Man = 0, Woman = 1 };

  static constexpr const char* HowToGetText = "可从宝箱中开出";

  int HeroId = 0;
  int SkillId = 0;
  std::string Name;
  int Rare = 0;
  std::string Des;
  std::string Icon;
  std::string Icon_Battle;
  std::string RareText;
  std::string camp;  // kept, read by nothing
  // Not read from a column, so a hero built from a row keeps this default text.
  std::string HowToGet = HowToGetText;
  std::string SexName;
  // Must stay declared after SexName: members are initialised in declaration order and this one is
  // computed from that text. Any text but "男", even an empty one, gives Woman.
  HeroSex Sex = HeroSex::Woman;
  float skill_time = 0;
  // Only the value 1 enables a hero; 0 or 2 leaves it disabled.
  bool IsEnable = false;

  HeroData() = default;
  explicit HeroData(const core::TableRow& row)
      : HeroId(row.Int("hero_id")),
        SkillId(row.Int("skill_id")),
        Name(row.Text("hero_name")),
        Rare(row.Int("rare")),
        Des(row.Text("hero_des")),
        Icon(row.Text("hero_icon")),
        Icon_Battle(row.Text("icon_battle")),
        RareText(row.Text("rare_name")),
        camp(row.Text("camp")),
        SexName(row.Text("sex")),
        Sex(SexName == "男" ? HeroSex::Man : HeroSex::Woman),
        skill_time(row.Float("skill_time")),
        IsEnable(row.Int("enable") == 1) {}
};

}  // namespace siege::progression
