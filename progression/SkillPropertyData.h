#pragma once

#include <string>
#include <vector>

#include "progression/SkillType.h"

namespace siege::progression {

// One skill at one level: cooldown (often also the effect's length) and strength.
struct SkillPropertyData {
  int SkillId = 0;
  SkillType ElementId{};
  float Cd = 0;
  int para1 = 0;
  int dataCount = 0;
  int Level = 0;

  SkillPropertyData() = default;
  // One part: the cooldown; two parts: strength then cooldown; any other count
  // leaves both 0. Throws std::invalid_argument for a part that is not a number.
  SkillPropertyData(int id, int level, const std::vector<std::string>& parts);

  // des with "{0}" replaced by the strength number.
  std::string OnSkillDesription(const std::string& des) const;
  // The strength number alone: the player's basic soldier power x para1, short form.
  std::string GetNextLevelDesription() const;
  float OnGetValue(int index) const;
};

}  // namespace siege::progression
