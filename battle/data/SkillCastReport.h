#pragma once

#include <functional>
#include <optional>

#include "battle/data/BattleTypes.h"
#include "engine/Vec3.h"

namespace siege::battle {

// Told of every skill cast that struck something, whoever cast it: the side,
// the skill, and where it was aimed (a building, a ground point, or neither
// for a tap skill). The simulator writes its skill lines from it.
struct SkillCastReport {
  static inline std::function<void(BuildBelong side, int skillId, std::optional<int> buildNo,
                                   std::optional<engine::Vec3> point)>
      onCast;
};

}  // namespace siege::battle
