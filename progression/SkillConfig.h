#pragma once

#include <map>
#include <vector>

#include "progression/SkillData.h"
#include "progression/SkillLevelData.h"

namespace siege::progression {

// The two skill tables, read completely on first use. A skill level is the
// awakening grade of the hero that owns the skill.
class SkillConfig {
 public:
  static constexpr const char* SkillTable = "技能说明.csv";
  static constexpr const char* LevelTable = "Tavrik-技能升级.csv";

  struct Tables {
    std::vector<progression::SkillLevelData> skillLevelData;  // file order
    std::map<int, SkillData> SkillCsvData;
    std::vector<int> skillOrder;  // SkillCsvData keys in file order
  };
  static const Tables& Data();

  // Null when the description table has no such id.
  static const SkillData* GetSkill(int skillId);
  // The skill at level; a level above the file's last row uses that row, a
  // missing level inside the table gives null. Throws core::ConfigError when
  // the row has no column for the skill.
  static const SkillPropertyData* GetSkillPropertyData(int skillId, int level);
  static std::vector<SkillData> GetAllSkill();

  static void ResetForTests();
};

}  // namespace siege::progression
