#pragma once

#include <filesystem>

#include "core/TableProblem.h"

namespace siege::battle {

// Checks of the buff tables "远征buff表.csv" and "远征buff池表.csv" beyond what
// their reader rejects: ids unique, types 1 to 10, qualities 1 to 3 rising
// within a type, values each type can use, every pool id naming a buff row,
// pools 1 to 3 present with enough distinct drawable ids of other types for
// the three offers, and the qualities the offers promise.
core::Problems ValidateBuffTables(const std::filesystem::path& assetsRoot);

}  // namespace siege::battle
