/*
 * Runs siege-tool validate as a child process on a scratch copy of the shipped assets and checks
 * its exit code and output. SetUp makes a fresh copy for each test, the test damages tables or
 * adds maps in that copy, and Validate runs the tool over the result. Problems are looked for on
 * stdout as file:line:column: message with exit code 1, while an assets folder that does not exist
 * gives 2. The edits quote exact text from the shipped tables, so changing those rows means
 * changing the tests too.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include "app/CommandRunner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ToolRun = siege::apptest::CommandResult;
using siege::apptest::RunProgram;
using siege::apptest::Slurp;

// Goes through u8string so that Chinese table names are taken as UTF-8 whatever the platform's
// narrow encoding.
fs::path U8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

// siege-tool validate against a copy of the shipped assets that a test breaks.
class ValidateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing binary is reported
    // once and plainly.
    ASSERT_TRUE(fs::exists(kTool)) << "build siege-tool first: " << kTool;
    // The process id keeps test processes running side by side apart; tests within one process
    // reuse the path, hence the removal first.
    dir_ = fs::temp_directory_path() / ("siege_validate_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(SIEGE_SOURCE_DIR) / "assets", dir_ / "assets", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun Validate(const fs::path& assets) {
    return RunProgram(kTool, {"validate", "--assets", assets.string()}, dir_);
  }
  // Changes the first match only, so callers start a row's pattern with its line break: "\n3,"
  // cannot match inside row 13. A missing pattern fails the test but returns from this helper
  // alone.
  void Replace(const std::string& table, const std::string& from, const std::string& to) {
    fs::path p = dir_ / "assets" / "tables" / U8(table);
    std::string text = Slurp(p);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool starts.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  }

  const std::string kTool = SIEGE_BINARY_DIR "/app/siege-tool";
  fs::path dir_;
};

// The baseline for the other tests: an untouched copy has no problems, so what they find comes
// from their own edits.
TEST_F(ValidateCommandTest, ShippedAssetsPassWithASummary) {
  ToolRun r = Validate(dir_ / "assets");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("no problems"), std::string::npos) << r.out;
}

TEST_F(ValidateCommandTest, ProblemsArePrintedOnePerLineAndExitOne) {
  // An absent file has no row or column to point at, so its line reads 0 with an empty column.
  fs::remove(dir_ / "assets" / "tables" / U8("pvp奖励表.csv"));
  Replace("关卡表.csv", "\n3,Main_003,1,1,", "\n3,Main_003,1,one,");
  Replace("关卡表.csv", ",road_02,\"302,1,7\",", ",road_02,\"999,1,7\",");
  ToolRun r = Validate(dir_ / "assets");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("tables/pvp奖励表.csv:0::"), std::string::npos) << r.out;
  // The bad cell fails the whole level table, so its hero is not reached.
  EXPECT_NE(r.out.find("tables/关卡表.csv:6:chapterid: not a whole number"), std::string::npos) << r.out;
  // A failing run is summed up on stderr, whereas the passing run's "no problems" is on stdout.
  EXPECT_NE(r.err.find("problem"), std::string::npos) << r.err;
}

TEST_F(ValidateCommandTest, AChapterOrBranchLevelWithoutItsDialogueLinesFails) {
  Replace("主线章节剧情.csv", "\n2,讨伐董卓,@入京专权，废立天子，天下共愤。,", "\n2,讨伐董卓,,");
  // Takes away the keyword but leaves its "@" in plot2, so one mark faces no keywords.
  Replace("主线章节剧情.csv", "先取@立足，再图天下！,汉室倾颓,徐州", "先取@立足，再图天下！,汉室倾颓,");
  Replace("支线剧情.csv", "\n3,支线3,张飞|虎牢关前，三姓家奴休走！,", "\n3,支线3,张飞|,");
  Replace("支线剧情.csv", ",吕布|最后一战，让我看看你的本事！", ",");
  ToolRun r = Validate(dir_ / "assets");
  EXPECT_EQ(r.code, 1);
  for (const char* line :
       {"tables/主线章节剧情.csv:5:plot1: chapter 2 has no plot1 line",
        "tables/主线章节剧情.csv:6:plot2_key: chapter 3: 1 \"@\" in plot2 but 0 keyword(s)",
        "tables/支线剧情.csv:6:plot1: branch level 3 has no plot1 line",
        "tables/支线剧情.csv:27:plot2: branch level 24 has no plot2 line"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST_F(ValidateCommandTest, TheOfflineIncomeTableIsChecked) {
  // One row gets two faults and both must be reported. Starting at 12 instead of 11 leaves exactly
  // level 11 uncovered, hence "levels 11 to 11".
  Replace("挂机表.csv", "\n2,\"11,20\",750,8", "\n2,\"12,20\",-750,8");
  ToolRun r = Validate(dir_ / "assets");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("tables/挂机表.csv:5:coin_speed: coin_speed must be a whole number of at least 0"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("tables/挂机表.csv:5:stage_id: levels 11 to 11 are missing"), std::string::npos)
      << r.out;
}

// A lane point near 1e7 once made validate step along the lane for ever, and a
// map named by a number stopped every map check with a line naming no file.
TEST_F(ValidateCommandTest, HostileMapsEndWithAProblemNamingTheirFile) {
  const fs::path maps = dir_ / "assets" / "maps";
  std::string text = Slurp(maps / "Main_001.json");
  std::string far = text, named = text;
  const std::string point = "[-2.26, -17.33]", name = "\"name\": \"Main_001\"";
  // If the shipped map no longer holds this text, find gives npos and replace throws, so the test
  // cannot pass on an unchanged map.
  far.replace(far.find(point), point.size(), "[10000000.0, -17.33]");
  named.replace(named.find(name), name.size(), "\"name\": 5");
  std::ofstream(maps / "Far_1.json", std::ios::binary) << far;
  std::ofstream(maps / "Named_1.json", std::ios::binary) << named;
  // Goes through the shell to put a time limit on the tool: a run that never ends becomes exit
  // code 124 rather than a hanging suite.
  ToolRun r =
      siege::apptest::RunShell("timeout 120 " + siege::apptest::ShellQuote(kTool) + " validate --assets " +
                                   siege::apptest::ShellQuote((dir_ / "assets").string()),
                               dir_);
  ASSERT_EQ(r.code, 1) << "124 is the time limit\n" << r.out << r.err;
  EXPECT_NE(r.out.find("maps/Far_1.json:0:/children/2/children/0/components/0/points/1/0: "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("maps/Named_1.json:0:/name: \"name\" must be a string"), std::string::npos) << r.out;
  // The tables are untouched here, so each output line must start with maps/; rfind from position
  // 0 can match only at the start.
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("maps/", 0), 0u) << "a line naming no map: " << line;
}

TEST_F(ValidateCommandTest, MissingAssetsFolderIsABadArgument) {
  ToolRun r = Validate(dir_ / "nowhere");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
}

}  // namespace
