#pragma once

#include <string>

#include "core/TableRow.h"
#include "progression/HeroLevel.h"
#include "progression/SkillType.h"

namespace siege::progression {

// One row of "技能说明.csv".
struct SkillData {
  SkillType ElementId{};
  int SkillId = 0;
  std::string Name;
  int Rare = 0;  // 0: not listed by GetAllSkill
  // 1: cast at once by a tap; 3: aimed at an area; anything else: dropped on a building.
  int SkillExecuteType = 0;
  std::string RareText;
  std::string Describe;  // "{0}" receives the strength number
  std::string Battle_Icon;

  SkillData() = default;
  explicit SkillData(const core::TableRow& row)
      : ElementId(static_cast<SkillType>(row.Int("skill_id"))),
        SkillId(row.Int("skill_id")),
        Name(row.Text("skill_name")),
        Rare(row.Int("rare")),
        SkillExecuteType(row.Int("skilltype")),
        RareText(row.Text("rare_name")),
        Describe(row.Text("skill_des")),
        Battle_Icon(row.Text("battle_icon")) {}

  // The description at the skill level level.Grade.
  std::string GetDescription(HeroLevel level) const;
};

}  // namespace siege::progression
