/*
 * Runs the skill-table validator over the shipped assets, which must yield no problems, and over a
 * temporary copy with two cells altered, which must yield a message for each alteration. The
 * helpers edit a copied file in place and search the messages by substring.
 */
#include "battle_heroes/skills/SkillTableValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace siege::battle_heroes {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = Read(p);
  const auto at = text.find(from);
  // ASSERT_NE returns from this helper only: the failure is recorded, but the calling test goes on
  // with the file unaltered.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

bool Says(const core::Problems& problems, const std::string& text) {
  for (const auto& p : problems)
    if (p.message.find(text) != std::string::npos) return true;
  return false;
}

TEST(SkillTableValidator, ShippedTablesAgreeWithTheExecutors) {
  EXPECT_TRUE(SkillTableValidator::Validate(fs::path(SIEGE_SOURCE_DIR) / "assets").empty());
}

// A copy of the shipped tables with one fault each: a kind of casting the
// executor cannot perform, a level cell holding only a cooldown.
TEST(SkillTableValidator, CastKindAndCellFaultsAreProblems) {
  const fs::path root = fs::temp_directory_path() / ("siege_skilltables_" + std::to_string(getpid()));
  // The process id keeps parallel runs apart. A leftover directory must go first, since fs::copy
  // without an overwrite option fails on files that exist.
  fs::remove_all(root);
  fs::copy(fs::path(SIEGE_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
  Replace(root / "tables/技能说明.csv", "1001,落雷,3,3,", "1001,落雷,3,2,");
  Replace(root / "tables/Tavrik-技能升级.csv", "1,8|20,", "1,20,");
  const core::Problems problems = SkillTableValidator::Validate(root);
  fs::remove_all(root);
  EXPECT_TRUE(Says(problems, "skill 1001 is cast as a building skill but its executor performs an area skill"));
  EXPECT_TRUE(Says(problems, "level 1: skill 1001 needs a strength and a cooldown"));
  // rfind from position 0 can match only at the start, so each problem must name a path relative
  // to the root.
  for (const auto& p : problems) EXPECT_EQ(p.file.rfind("tables/", 0), 0u) << p.file;
}

}  // namespace
}  // namespace siege::battle_heroes
