#pragma once

#include <filesystem>

#include "core/TableProblem.h"

namespace siege::battle_heroes {

// The skill cells the executors read: every skill an executor performs has a
// description row whose kind of casting is the executor's (tap, area or
// building), a strength and a cooldown at every level row, and every hero's
// skill has an executor. Added to `siege-tool validate` by Install.
class SkillTableValidator {
 public:
  static core::Problems Validate(const std::filesystem::path& assetsRoot);
  static void Install();
};

}  // namespace siege::battle_heroes
