/*
 * Maps skill ids to their names and tells known ids from others. A new member needs a case in
 * ToString and an entry in kAllSkillTypes, which IsSkillType searches.
 */
#include "progression/SkillType.h"

namespace siege::progression {

const char* ToString(SkillType type) {
  switch (type) {
    case SkillType::落雷:
      return "落雷";
    case SkillType::怜香惜玉:
      return "怜香惜玉";
    case SkillType::救死扶伤:
      return "救死扶伤";
    case SkillType::残暴:
      return "残暴";
    case SkillType::兴国安邦:
      return "兴国安邦";
    case SkillType::美丽冻人:
      return "美丽冻人";
    case SkillType::魅惑:
      return "魅惑";
    case SkillType::火攻:
      return "火攻";
    case SkillType::青龙偃月:
      return "青龙偃月";
    case SkillType::无双一击:
      return "无双一击";
    case SkillType::悲歌:
      return "悲歌";
    case SkillType::空城计:
      return "空城计";
    case SkillType::枪出如龙:
      return "枪出如龙";
    case SkillType::海皇之怒:
      return "海皇之怒";
  }
  return "";
}

// Compares with the list because the ids have gaps: 2003 and 2005 are known, 2004 is not.
bool IsSkillType(int id) {
  for (SkillType t : kAllSkillTypes)
    if (static_cast<int>(t) == id) return true;
  return false;
}

}  // namespace siege::progression
