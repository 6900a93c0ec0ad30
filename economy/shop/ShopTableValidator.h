#pragma once

#include <filesystem>

#include "core/TableProblem.h"

namespace siege::economy {

// Content checks of the shop's tables: every row of "商城表.csv" reads, names
// a pool 1..6 and known heroes, and the pools hold what their users take
// (fragment offers with a price in pool 5, "gold$diamonds" in pool 6, a
// first position at every level the table covers); every row of
// "神秘商店表.csv" reads, with a unique id, a slot 1..3 and a reward that reads.
core::Problems ValidateShopTables(const std::filesystem::path& assetsRoot);

}  // namespace siege::economy
