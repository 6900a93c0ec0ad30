/*
 * Checks the buff table validator from both sides: the shipped tables must give no problems, and a
 * folder with one deliberate break must give the expected one. Each broken case edits a fresh
 * TableFolder, runs ValidateBuffTables on its root and searches the formatted problems for the
 * expected text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/validate/BuffTableValidator.h"
#include "tests/battle/TableFixture.h"

namespace siege::battle {
namespace {

using testing::TableFolder;

constexpr const char* kBuffs = "远征buff表.csv";
constexpr const char* kPools = "远征buff池表.csv";

// One problem per line, used both for the search and as the failure text.
std::string Lines(const core::Problems& problems) {
  std::string text;
  for (const core::Problem& p : problems) text += core::FormatProblem(p) + "\n";
  return text;
}

TEST(BuffTableValidator, ShippedBuffTablesHaveNoProblems) {
  const core::Problems problems = ValidateBuffTables(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct BrokenBuffCase {
  const char* name;
  std::function<void(const TableFolder&)> breakIt;
  const char* expected;  // FILE:ROW:COLUMN: and the start of the message
};

class BrokenBuffTables : public ::testing::TestWithParam<BrokenBuffCase> {};

TEST_P(BrokenBuffTables, EachBreakIsReported) {
  const BrokenBuffCase& c = GetParam();
  // A new folder for each case keeps one break from showing up in another.
  TableFolder folder;
  c.breakIt(folder);
  const std::string text = Lines(ValidateBuffTables(folder.Root()));
  // Looks for a substring, so a break may cause further problems without failing the case; the
  // full list is printed when the expected one is absent.
  EXPECT_NE(text.find(c.expected), std::string::npos) << "expected " << c.expected << "\ngot:\n" << text;
}

// The replaced fragments and row numbers follow the text of the tables, so editing those rows
// means updating the cases here. Range cases step just past a limit, such as type 11 for 1..10 or
// a share of 1.0 where the interval is open. Problems with no row to point at, such as a missing
// pool or table, are expected at row 0.
INSTANTIATE_TEST_SUITE_P(
    Breaks, BrokenBuffTables,
    ::testing::Values(
        BrokenBuffCase{"pool_id_without_a_row",
                       [](const TableFolder& f) { f.Replace(kPools, "|101_100|", "|999_100|"); },
                       "tables/远征buff池表.csv:4:skill_uid_weight: buff 999 has no row"},
        BrokenBuffCase{"type_out_of_range",
                       [](const TableFolder& f) { f.Replace(kBuffs, "\n101,1,", "\n101,11,"); },
                       "tables/远征buff表.csv:4:type: buff type must be 1..10"},
        BrokenBuffCase{"quality_out_of_range",
                       [](const TableFolder& f) { f.Replace(kBuffs, "提升{0},3,0.3,", "提升{0},4,0.3,"); },
                       "tables/远征buff表.csv:6:quality: quality must be 1..3"},
        BrokenBuffCase{"growth_share_takes_the_whole_interval",
                       [](const TableFolder& f) { f.Replace(kBuffs, "提升{0},3,0.5,", "提升{0},3,1.0,"); },
                       "tables/远征buff表.csv:24:value: value must be a fraction in (0, 1)"},
        BrokenBuffCase{"quality_falls_within_a_type",
                       [](const TableFolder& f) {
                         // The whole start of row 102 is matched so that only its quality changes,
                         // from 2 to 1.
                         f.Replace(kBuffs, "\n102,1,士气高涨,我方士兵行军速度提升{0},2,",
                                   "\n102,1,士气高涨,我方士兵行军速度提升{0},1,");
                       },
                       "tables/远征buff表.csv:5:quality: rows of one type must rise in quality"},
        BrokenBuffCase{"bad_pool_cell",
                       [](const TableFolder& f) { f.Replace(kPools, "|101_100|", "|101-100|"); },
                       "tables/远征buff池表.csv:4:skill_uid_weight: \"101-100\" is not id_weight"},
        BrokenBuffCase{"missing_pool", [](const TableFolder& f) { f.Replace(kPools, "\n3,", "\n4,"); },
                       "tables/远征buff池表.csv:0:pool_id: pool 3 is missing"},
        BrokenBuffCase{"pool_too_thin_for_the_first_offer",
                       [](const TableFolder& f) {
                         const std::string text = f.Read(kPools);
                         // Skips the line break, the 1 and the comma, landing on the first
                         // character of pool 1's list.
                         const size_t at = text.find("\n1,") + 3;
                         // Swaps the rest of that line for a single id and keeps everything from
                         // its line break on, so the pool stays well formed but has one id where
                         // two are needed.
                         f.Write(kPools, text.substr(0, at) + "101_100" + text.substr(text.find('\n', at)));
                       },
                       "tables/远征buff池表.csv:4:skill_uid_weight: the first offer needs two ids"},
        BrokenBuffCase{"missing_buff_table", [](const TableFolder& f) { f.Remove(kBuffs); },
                       "tables/远征buff表.csv:0:: cannot read the table"}),
    [](const ::testing::TestParamInfo<BrokenBuffCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace siege::battle
