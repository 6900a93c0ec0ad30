/*
 * Checks that the validator accepts the shipped battle tables and reports each kind of damage at
 * the right place. Every broken case gets its own TableFolder, damages it, validates the whole
 * folder and searches the formatted problems for one expected piece of text. Because cells refer
 * to other tables, an edit in one table can be reported in another: renaming AI level 1 in AI表.csv
 * shows up in 关卡表.csv.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/validate/ConfigValidator.h"
#include "tests/battle/TableFixture.h"

namespace siege::battle {
namespace {

using testing::TableFolder;

// Writes one formatted problem per line, both for searching and for the failure message; no
// problems give an empty text.
std::string Lines(const core::Problems& problems) {
  std::string text;
  for (const core::Problem& p : problems) text += core::FormatProblem(p) + "\n";
  return text;
}

TEST(ConfigValidatorTest, ShippedTablesHaveNoProblems) {
  // The validator takes the folder above tables, which is why the reported paths begin with
  // tables/.
  core::Problems problems =
      ConfigValidator::ValidateBattleTables(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

struct BrokenCase {
  // Becomes the last part of the test's name, so it must be unique and consist of letters, digits
  // and underscores only.
  const char* name;
  std::function<void(const TableFolder&)> breakIt;
  // The problem line expected, FILE:ROW:COLUMN: and the start of the message.
  const char* expected;
};

class BrokenTablesTest : public ::testing::TestWithParam<BrokenCase> {};

// A damaged table may cause further problems elsewhere, so the test looks for the expected text
// among them and does not count them.
TEST_P(BrokenTablesTest, EachBreakIsReported) {
  const BrokenCase& c = GetParam();
  TableFolder folder;
  c.breakIt(folder);
  core::Problems problems = ConfigValidator::ValidateBattleTables(folder.Root());
  std::string text = Lines(problems);
  EXPECT_NE(text.find(c.expected), std::string::npos) << "expected " << c.expected << "\ngot:\n" << text;
}

// Rows are counted from 1 with three lines ahead of the data, so ID 3 is on row 6 and ID 24 on row
// 27. Row 0 means the file as a whole, and an empty column means the whole row. Many search texts
// begin with a line break to match only at the start of a row. Reordering rows in the tables
// therefore means adjusting these cases.
INSTANTIATE_TEST_SUITE_P(
    Breaks, BrokenTablesTest,
    ::testing::Values(
        BrokenCase{"missing_file", [](const TableFolder& f) { f.Remove("pvp奖励表.csv"); },
                   "tables/pvp奖励表.csv:0:: cannot read the table"},
        BrokenCase{
            "bad_int",
            [](const TableFolder& f) { f.Replace("关卡表.csv", "\n3,Main_003,1,1,", "\n3,Main_003,1,one,"); },
            "tables/关卡表.csv:6:chapterid: not a whole number"},
        BrokenCase{"repeated_key",
                   [](const TableFolder& f) { f.Replace("支线剧情.csv", "\n3,支线3,", "\n2,支线3,"); },
                   "tables/支线剧情.csv:6:ID: repeated key 2"},
        BrokenCase{"unknown_hero",
                   [](const TableFolder& f) {
                     // An enemy hero is three numbers in one quoted cell. The first is the hero's
                     // id, here changed from 302 to 999.
                     f.Replace("关卡表.csv", ",road_02,\"302,1,7\",", ",road_02,\"999,1,7\",");
                   },
                   "tables/关卡表.csv:13:boss: unknown hero id 999"},
        BrokenCase{"malformed_enemy_hero",
                   [](const TableFolder& f) {
                     // Drops the third number, so the cell no longer has the form of an enemy
                     // hero.
                     f.Replace("关卡表.csv", ",road_02,\"302,1,7\",", ",road_02,\"302,1\",");
                   },
                   "tables/关卡表.csv:13:boss: an enemy hero is not"},
        BrokenCase{"hero_level_too_high",
                   [](const TableFolder& f) {
                     // The third number is the level; 70 instead of 7 goes past what hero 302
                     // allows.
                     f.Replace("关卡表.csv", ",road_02,\"302,1,7\",", ",road_02,\"302,1,70\",");
                   },
                   "tables/关卡表.csv:13:boss: hero 302 level 70"},
        BrokenCase{"missing_column",
                   [](const TableFolder& f) { f.Replace("pvp段位表.csv", "rankName", "rank_name"); },
                   "tables/pvp段位表.csv:4:rankName: missing column"},
        BrokenCase{"short_row",
                   [](const TableFolder& f) { f.Replace("AI攻击权重表.csv", "\n2,85|15", "\n2"); },
                   "tables/AI攻击权重表.csv:5::"},
        BrokenCase{
            "three_weights",
            [](const TableFolder& f) { f.Replace("关卡表.csv", ",0,20|30|20|10,6.0,", ",0,20|30|20,6.0,"); },
            "tables/关卡表.csv:4:AIaction_pro: expected 4 weights"},
        BrokenCase{"building_level_gap",
                   [](const TableFolder& f) { f.Replace("远征建筑表.csv", "\n1,3,", "\n1,4,"); },
                   "tables/远征建筑表.csv:6:level: kind 1 level 4 should be 3"},
        BrokenCase{
            "unknown_skill_column",
            [](const TableFolder& f) { f.Replace("主线AI技能表.csv", "AILevel,1001,", "AILevel,1009,"); },
            "tables/主线AI技能表.csv:4:1009: unknown skill id 1009"},
        BrokenCase{
            "unknown_chapter",
            [](const TableFolder& f) { f.Replace("关卡表.csv", "\n3,Main_003,1,1,", "\n3,Main_003,1,14,"); },
            "tables/关卡表.csv:6:chapterid: chapter 14 is not in 章节表.csv"},
        BrokenCase{"missing_ai_level",
                   [](const TableFolder& f) { f.Replace("AI表.csv", "\n1,4|4|14|0,", "\n9,4|4|14|0,"); },
                   "tables/关卡表.csv:4:AItype: AI level 1 is not in AI表.csv"},
        BrokenCase{"unknown_dan_name",
                   [](const TableFolder& f) { f.Replace("pvp奖励表.csv", "\n青铜,1,", "\n黑铁,1,"); },
                   "tables/pvp奖励表.csv:4:rank: no dan is named \"黑铁\""},
        BrokenCase{"mode_of_another_cast",
                   [](const TableFolder& f) { f.Replace("主线AI技能表.csv", "\"14,24|", "\"17,24|"); },
                   "tables/主线AI技能表.csv:4:1001: mode 17 does not fit a skill cast at an area"},
        BrokenCase{
            "soldier_level_past_the_table",
            [](const TableFolder& f) { f.Replace("关卡表.csv", ",6.0,1,1,0,0,0,", ",6.0,999,1,0,0,0,"); },
            "tables/关卡表.csv:4:enemy_qorl_level: level 999 is not 1.."},
        BrokenCase{"matching_weights_short_of_99",
                   [](const TableFolder& f) {
                     // The first number is the row's key and the other five are weights: 10 + 30 +
                     // 30 + 20 + 5 = 95.
                     f.Replace("pvp匹配权重表.csv", "\n1,10,30,30,20,10", "\n1,10,30,30,20,5");
                   },
                   "tables/pvp匹配权重表.csv:4:level1: the five weights add up to 95, less than 99"},
        BrokenCase{"branch_without_story",
                   [](const TableFolder& f) { f.Replace("支线剧情.csv", "\n24,支线24,", "\n25,支线24,"); },
                   "tables/支线关卡表.csv:27:ID: branch level 24 has no story"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table that cannot be read must not end the run, or the mistakes in the other tables would stay
// hidden until it was restored.
TEST(ConfigValidatorTest, SeveralBrokenTablesAreAllReported) {
  TableFolder folder;
  folder.Remove("章节表.csv");
  // Leaves kind 1 with levels 1, 2 and 4, so the gap is reported on the row that should hold level
  // 3.
  folder.Replace("远征建筑表.csv", "\n1,3,", "\n1,4,");
  core::Problems problems = ConfigValidator::ValidateBattleTables(folder.Root());
  std::string text = Lines(problems);
  EXPECT_NE(text.find("tables/章节表.csv:0::"), std::string::npos) << text;
  EXPECT_NE(text.find("tables/远征建筑表.csv:6:level"), std::string::npos) << text;
}

}  // namespace
}  // namespace siege::battle
