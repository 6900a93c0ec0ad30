#pragma once

namespace siege::progression {

// Skill ids, the same number in both skill tables and the hero table. The
// member name is also the skill's sound name. 9999 is the in-battle
// advertisement skill that no hero owns.
enum class SkillType {
  落雷 = 1001,
  怜香惜玉 = 1002,
  救死扶伤 = 1003,
  残暴 = 1004,
  兴国安邦 = 2001,
  美丽冻人 = 2002,
  魅惑 = 2003,
  火攻 = 2005,
  青龙偃月 = 3001,
  无双一击 = 3002,
  悲歌 = 3003,
  空城计 = 3004,
  枪出如龙 = 3008,
  海皇之怒 = 9999
};

inline constexpr SkillType kAllSkillTypes[] = {
    SkillType::落雷,     SkillType::怜香惜玉, SkillType::救死扶伤, SkillType::残暴,     SkillType::兴国安邦,
    SkillType::美丽冻人, SkillType::魅惑,     SkillType::火攻,     SkillType::青龙偃月, SkillType::无双一击,
    SkillType::悲歌,     SkillType::空城计,   SkillType::枪出如龙, SkillType::海皇之怒};

// The member name ("落雷"); for an id outside the enumeration its decimal text.
const char* ToString(SkillType type);
bool IsSkillType(int id);

}  // namespace siege::progression
