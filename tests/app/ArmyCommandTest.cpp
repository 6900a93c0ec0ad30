/*
 * Runs the built siege-tool army command as a separate process and judges it by exit code, stderr
 * and the JSON lines on stdout. The fixture gives each test an empty scratch folder, where every
 * run's output is captured, parsed and handed back in one struct. The tests then cover whole
 * battles for each level of the shipped table, the fields of single lines, refused arguments and
 * the help text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

namespace fs = std::filesystem;

struct ArmyRun {
  int code = -1;
  std::string out, err;
  std::vector<nlohmann::json> lines;
};

// siege-tool army on the shipped assets.
class ArmyCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTool)) << "build siege-tool first: " << kTool;
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("siege_army_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // args goes to the shell unquoted, so it splits at spaces into separate arguments and an empty
  // string adds none. Each stdout line must be valid JSON: the parse throws otherwise, which fails
  // the test.
  ArmyRun Army(const std::string& args) {
    auto run = siege::apptest::RunShell(siege::apptest::ShellQuote(kTool) + " army --assets " +
                                            siege::apptest::ShellQuote(SIEGE_SOURCE_DIR "/assets") + " " + args,
                                        dir_);
    ArmyRun r{run.code, run.out, run.err, {}};
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }

  // The "关卡level" of every row of the shipped level table (the second cell).
  static std::vector<int> ShippedLevels() {
    std::ifstream in(SIEGE_SOURCE_DIR "/assets/tables/GQ关卡表.csv");
    std::vector<int> levels;
    std::string line;
    // Drops the header row, whose second cell is no number and would make stoi throw.
    std::getline(in, line);
    while (std::getline(in, line)) {
      const auto first = line.find(',');
      // For a row "3,12,x" the first comma is at 1 and the next at 4, so substr(2, 2) yields "12".
      levels.push_back(std::stoi(line.substr(first + 1, line.find(',', first + 1) - first - 1)));
    }
    return levels;
  }

  const std::string kTool = SIEGE_BINARY_DIR "/app/siege-tool";
  fs::path dir_;
};

TEST_F(ArmyCommandTest, EveryLevelOfTheTablePlaysToOneResultTheSameForTheSameSeed) {
  const std::vector<int> levels = ShippedLevels();
  // An unreadable table gives an empty list; without this check the loop would run no battle.
  ASSERT_GE(levels.size(), 10u);
  int won = 0, lost = 0;
  for (int level : levels) {
    const std::string args = "--level " + std::to_string(level) + " --seed 7";
    ArmyRun a = Army(args);
    ASSERT_EQ(a.code, 0) << args << ": " << a.err;
    ASSERT_FALSE(a.lines.empty()) << args;
    const nlohmann::json& result = a.lines.back();
    ASSERT_EQ(result["event"], "result") << args;
    EXPECT_EQ(result["level"], level);
    const std::string outcome = result["outcome"];
    EXPECT_TRUE(outcome == "win" || outcome == "lose") << args << ": " << outcome;
    // The comparison adds 1 or 0, so both totals build up over the whole table for the checks
    // after the loop.
    won += outcome == "win";
    lost += outcome == "lose";
    int results = 0, sends = 0, deaths = 0;
    for (const auto& line : a.lines) {
      results += line["event"] == "result";
      sends += line["event"] == "send";
      deaths += line["event"] == "death";
    }
    EXPECT_EQ(results, 1) << args;
    EXPECT_GT(sends, 0) << args;
    EXPECT_GT(deaths, 0) << args;
    // Compares the full text byte for byte, so a changed order of events or number format fails as
    // well as a different outcome.
    EXPECT_EQ(Army(args).out, a.out) << args << ": same seed, same battle";
  }
  EXPECT_GT(won, 0) << "the table has levels the player wins";
  EXPECT_GT(lost, 0) << "and levels the player loses";
}

TEST_F(ArmyCommandTest, LinesCarryTheirFields) {
  ArmyRun r = Army("--level 1");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.lines.size(), 4u);
  // JSON objects compare by content, so the order of keys in the printed line does not matter.
  EXPECT_EQ(r.lines[0], nlohmann::json::parse(R"({"event":"buff","name":"MitigationRating","t":0.0,"value":1.0})"));
  const nlohmann::json& send = r.lines[1];
  EXPECT_EQ(send["event"], "send");
  EXPECT_EQ(send["side"], "Human");
  for (const char* key : {"id", "kind", "blood", "attack", "t"}) EXPECT_TRUE(send.contains(key)) << key;
  bool sawHit = false, sawStopBuff = false;
  for (const auto& line : r.lines) {
    if (line["event"] == "hit") {
      sawHit = true;
      for (const char* key : {"side", "id", "by", "damage", "blood", "t"}) EXPECT_TRUE(line.contains(key)) << key;
    }
    // This assigns rather than accumulates: with several buff lines at 20 s, the last one decides.
    if (line["event"] == "buff" && line["t"] == 20.0) sawStopBuff = line["value"] == 0.8;
  }
  EXPECT_TRUE(sawHit);
  EXPECT_TRUE(sawStopBuff) << "sending ends at 20 s with the field's damage factor at 0.8";
}

TEST_F(ArmyCommandTest, BadArgumentsExitTwoWithoutAResult) {
  // The last case puts a second --assets after the one Army already passes.
  const std::vector<std::string> cases = {"",
                                          "--level 0",
                                          "--level 99999",
                                          "--level x",
                                          "--level 1x",
                                          "--level 1 --seed -1",
                                          "--level 1 --seed one",
                                          "--level 1 --player-level 0",
                                          "--level 1 --player-level 1000001",
                                          "--level 1 --max-seconds 0",
                                          "--level 1 --max-seconds nan",
                                          "--level 1 --max-seconds inf",
                                          "--level 1 --max-seconds 1e9",
                                          "--level 1 --colour red",
                                          "--level",
                                          "--level 1 --assets /nonexistent/dir"};
  for (const auto& args : cases) {
    ArmyRun r = Army(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.err.find("siege-tool army: "), std::string::npos) << args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
  }
}

TEST_F(ArmyCommandTest, HelpNamesTheCommand) {
  // Calls RunShell directly because Army would insert the subcommand and --assets. The second run
  // overwrites the capture files, but top already holds its own copy of the text.
  auto top = siege::apptest::RunShell(siege::apptest::ShellQuote(kTool) + " --help", dir_);
  EXPECT_NE(top.out.find("  army "), std::string::npos) << top.out;
  auto help = siege::apptest::RunShell(siege::apptest::ShellQuote(kTool) + " army --help", dir_);
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: siege-tool army --level N"), std::string::npos) << help.out;
}

}  // namespace
