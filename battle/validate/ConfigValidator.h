#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/TableProblem.h"

namespace siege::battle {

// Content checks of the packaged assets. Problems name files as seen from the
// assets root ("tables/关卡表.csv") and the 1-based line of the file.
class ConfigValidator {
 public:
  // A group of checks over one part of the content.
  struct Check {
    std::string name;
    // What it reads, from the assets root ("maps/"): named by a check that fails whole.
    std::string folder;
    std::function<core::Problems(const std::filesystem::path& assetsRoot)> run;
  };

  // The 19 battle tables: each loads through the game's own loader (a table
  // that cannot be loaded is one problem, the others are still checked), then
  // what the loaders leave open: references between tables (heroes, skills,
  // chapters, levels, dans, AI levels), four-weight AI cells, building levels
  // rising without gaps, and rows the lookups rely on.
  static core::Problems ValidateBattleTables(const std::filesystem::path& assetsRoot);

  // Every check group in order: the battle tables first, then the others
  // (maps, buff tables, hero and military tables). Add a group here to have
  // "siege-tool validate" run it.
  static const std::vector<Check>& Checks();
  // A check of the layers above the battle (the skills), run after the others.
  static void AddCheck(Check check);
  static core::Problems ValidateAll(const std::filesystem::path& assetsRoot);
};

}  // namespace siege::battle
