/*
 * Runs the registered content checks over one assets folder and prints the problems they find.
 * RunValidate reads the arguments, resolves the folder, adds the skill, economy and army checks to
 * ConfigValidator's shared list, then lets ValidateAll work through that list. The checks have to
 * be added before ValidateAll runs, or their tables go unchecked.
 */
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/tool/ToolCommand.h"
#include "battle/validate/ConfigValidator.h"
#include "battle_heroes/skills/SkillTableValidator.h"
#include "economy/offline/OfflineConfig.h"
#include "economy/shop/ShopTableValidator.h"
#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "legacy/combat/CombatValue.h"

namespace siege::tool {

void ValidateHelp(std::FILE* out) {
  std::fputs(
      "usage: siege-tool validate [--assets DIR]\n"
      "Checks the packaged content: loads every table with the game's own loaders and\n"
      "checks what the loaders do not (references between tables, AI cells, building\n"
      "levels, maps). Prints one line per problem as FILE:LINE:COLUMN: message.\n"
      "  --assets DIR  the assets folder (default: the one the game would use)\n"
      "Exit 0 when there is no problem, 1 when there is any, 2 on bad arguments.\n",
      out);
}

int RunValidate(const std::vector<std::string>& args) {
  std::optional<std::filesystem::path> assetsArg;
  for (size_t i = 0; i < args.size(); ++i) {
    // An --assets with no value after it fails this test and is reported as unexpected; given
    // twice, the last folder wins.
    if (args[i] == "--assets" && i + 1 < args.size()) {
      assetsArg = std::filesystem::path(args[++i]);
    } else {
      std::fprintf(stderr, "siege-tool validate: unexpected argument %s\n", args[i].c_str());
      ValidateHelp(stderr);
      return 2;
    }
  }
  std::filesystem::path root;
  try {
    // An empty assetsArg leaves the choice of folder to Discover. A failure there counts as bad
    // arguments, so it exits with 2 and not with 1, which stands for content problems.
    root = engine::AssetLocator::Discover(assetsArg).Root();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "siege-tool validate: %s\n", e.what());
    return 2;
  }
  // Loaders log what they reject; the problem lines already say it.
  engine::Log::SetEchoToStderr(false);
  battle_heroes::SkillTableValidator::Install();
  battle::ConfigValidator::AddCheck({"offline income table", "tables/", economy::OfflineConfig::Validate});
  battle::ConfigValidator::AddCheck({"shop tables", "tables/", &economy::ValidateShopTables});
  battle::ConfigValidator::AddCheck({"army tables", "tables/", &legacy::ArmyTables::Validate});
  core::Problems problems = battle::ConfigValidator::ValidateAll(root);
  // Problem lines go to stdout and the count to stderr, so a script can pipe the list on its own.
  for (const core::Problem& p : problems) std::printf("%s\n", core::FormatProblem(p).c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "siege-tool validate: %zu problem%s in %s\n", problems.size(),
                 problems.size() == 1 ? "" : "s", root.string().c_str());
    return 1;
  }
  std::printf("validate: no problems in %s (%zu check groups)\n", root.string().c_str(),
              battle::ConfigValidator::Checks().size());
  return 0;
}

}  // namespace siege::tool
