#pragma once

#include <filesystem>
#include <vector>

#include "core/TableProblem.h"

namespace siege::progression {

// Content checks of the hero, skill and military tables under
// assetsRoot/tables/, beyond what the loaders reject: every hero's skill
// exists, every hero has a stat column, levels rise without gaps, top levels
// sit one past a breakthrough gate, star costs are complete per rarity. A table
// that cannot be read or parsed is a problem too. No problem: an empty list.
std::vector<core::Problem> ValidateProgressionTables(const std::filesystem::path& assetsRoot);

}  // namespace siege::progression
