/*
 * Plays whole battles through the sim command of the siege-tool binary and checks the events it
 * prints, one JSON object per line. A test writes a script or asks for the bot, the fixture runs
 * the tool through the shell and parses stdout, and the assertions pick events by kind, side and
 * time. Bad arguments, scripts and maps must give exit code 2 with a message on stderr. An order
 * that the battle does not allow is instead printed as a refused event, and the run still exits 0.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include "app/CommandRunner.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code starts at -1, a value that no test accepts. The raw text is kept beside the parsed
// lines for failure messages and for exact comparison.
struct SimRun {
  int code = -1;
  std::string out, err;
  std::vector<nlohmann::json> lines;
};

// siege-tool sim on the shipped assets, with scripts written by the test.
class SimCommandTest : public ::testing::Test {
 protected:
  // The folder name holds only the process id, so all tests of a process use the same path one
  // after another; clearing it first gives each an empty folder.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTool)) << "build siege-tool first: " << kTool;
    dir_ = fs::temp_directory_path() / ("siege_sim_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Each call overwrites the same plan.txt, so only the latest script exists. A run must finish
  // before the next script is written.
  fs::path Script(const std::string& text) {
    fs::path p = dir_ / "plan.txt";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
  }
  // The args go into a shell command unquoted, so spaces split them into words and callers must
  // put quotes around a script path themselves. Output is parsed for failed runs too; a line that
  // is not JSON throws and fails the test.
  SimRun Sim(const std::string& args) {
    siege::apptest::CommandResult run =
        siege::apptest::RunShell(siege::apptest::ShellQuote(kTool) + " sim --assets " +
                                     siege::apptest::ShellQuote(SIEGE_SOURCE_DIR "/assets") + " " + args,
                                 dir_);
    SimRun r{run.code, run.out, run.err, {}};
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }

  const std::string kTool = SIEGE_BINARY_DIR "/app/siege-tool";
  fs::path dir_;
};

TEST_F(SimCommandTest, BotPlaysLevelOneToAResultLineLast) {
  SimRun r = Sim("--level 1 --bot");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(r.lines.empty());
  double last = 0;
  for (size_t i = 0; i < r.lines.size(); ++i) {
    const auto& j = r.lines[i];
    // Starting from 0, this demands that times never go back and that none is negative.
    EXPECT_GE(j.at("t").get<double>(), last) << j.dump();
    last = j.at("t").get<double>();
    // Compares two truths: the event is a result exactly when it is the last line. This rules out
    // both an early result and a run that ends without one.
    EXPECT_EQ(j.at("event") == "result", i + 1 == r.lines.size()) << j.dump();
  }
  // A reason is present when the time limit ended the battle, as with "timeout" in the scripted
  // drag test; its absence means the battle was decided.
  EXPECT_FALSE(r.lines.back().contains("reason")) << "the bot timed out on level 1";
  bool captured = false, arrived = false;
  // On a const object, operator[] requires the key to exist. The event is compared first so that
  // "to" and "side" are looked up only on events that carry them.
  for (const auto& j : r.lines) {
    captured |= j["event"] == "capture" && j["to"] == "Player";
    arrived |= j["event"] == "arrive" && j["side"] == "Player";
  }
  EXPECT_TRUE(captured) << r.out;
  EXPECT_TRUE(arrived) << r.out;
}

TEST_F(SimCommandTest, ScriptedDragIsReportedAsADispatch) {
  // Level 2 opens with 20 soldiers in the player's building 0; a send takes half.
  SimRun r = Sim("--level 2 --max-seconds 5 --script '" + Script("# opening\n\n3 drag 0 1\n").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<nlohmann::json> sends;
  for (const auto& j : r.lines)
    if (j["event"] == "dispatch") sends.push_back(j);
  ASSERT_EQ(sends.size(), 1u) << r.out;
  EXPECT_EQ(sends[0]["side"], "Player");
  EXPECT_EQ(sends[0]["from"], 0);
  EXPECT_EQ(sends[0]["to"], 1);
  EXPECT_EQ(sends[0]["count"], 10);
  EXPECT_NEAR(sends[0]["t"].get<double>(), 3, 0.05);
  EXPECT_EQ(r.lines.back()["reason"], "timeout");
}

TEST_F(SimCommandTest, BadScriptLinesExitTwoNamingFileAndLine) {
  struct Case {
    const char* name;
    std::string script;
    std::string where;  // expected in stderr after the file name
  };
  // The expected position is the file line, counting blank and comment lines: "\n\n1 drag 0,,2 1"
  // fails at :3:. A time below 0 is refused for upgrade and cast but allowed for buff, so "-1 buff
  // 4" fails on its offer number.
  const std::vector<Case> cases = {
      {"unknown command", "1 drag 0 1\n2 attack 0 1\n", ":2:"},
      {"bad time", "# ok\nsoon drag 0 1\n", ":2:"},
      {"negative time", "-1 upgrade 0\n", ":1:"},
      {"bad building list", "\n\n1 drag 0,,2 1\n", ":3:"},
      {"missing target", "1 drag 0\n", ":1:"},
      {"upgrade without building", "1 upgrade\n", ":1:"},
      {"hero without building", "1 hero 101\n", ":1:"},
      {"bad hero id", "1 hero x 0\n", ":1:"},
      {"bad cast point", "1 cast 1001 3,\n", ":1:"},
      {"cast without skill", "1 cast\n", ":1:"},
      {"buff offer out of range", "-1 buff 4\n", ":1:"},
      {"negative time for a cast", "-1 cast 1001 2\n", ":1:"},
      // Found only once the battle runs.
      {"no such building", "0.5 drag 0 999\n", ":1:"},
      {"no such building for a hero", "0.5 hero 101 999\n", ":1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path p = Script(c.script);
    SimRun r = Sim("--level 2 --max-seconds 5 --script '" + p.string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(p.string() + c.where), std::string::npos) << r.err;
  }
}

TEST_F(SimCommandTest, SameSeedGivesTheSameOutput) {
  // Both runs use the same arguments, and the raw text is compared, so even a change in number
  // format or field order would show.
  SimRun a = Sim("--level 12 --bot --seed 5 --max-seconds 60");
  SimRun b = Sim("--level 12 --bot --seed 5 --max-seconds 60");
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  // Two nearly empty outputs would also be equal; this makes sure that there was a battle to
  // compare.
  EXPECT_GT(a.lines.size(), 3u);
}

TEST_F(SimCommandTest, BadArgumentsExitTwoWithoutAResult) {
  // The empty entry names no level, and --bot cannot be combined with --script. Among the
  // durations, 86401 is one second more than a day, 1e18 and 1e300 are finite but far too large,
  // and 5s has text after a valid number. Empty stdout shows that each was refused before the
  // first event.
  const std::vector<std::string> cases = {
      "--level 99999", "", "--level 1 --type side", "--level 1 --bot --script x",
      // A run must be countable in frames: no infinity, nothing that overflows.
      "--level 1 --max-seconds 0", "--level 1 --max-seconds -5", "--level 1 --max-seconds inf",
      "--level 1 --max-seconds nan", "--level 1 --max-seconds 1e18", "--level 1 --max-seconds 1e300",
      "--level 1 --max-seconds 86401", "--level 1 --max-seconds soon", "--level 1 --max-seconds 5s"};
  for (const auto& args : cases) {
    SimRun r = Sim(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_FALSE(r.err.empty()) << args;
    EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
  }
}

TEST_F(SimCommandTest, MapThatCannotBeLoadedExitsTwoWithTheLoadersMessage) {
  struct Case {
    const char* name;
    std::string from, to;  // replaced once in the shipped map
    std::string expected;  // in stderr
  };
  const std::vector<Case> cases = {
      {"cut short", "\"Builds\"", "", "Main_002.json"},
      {"unknown side", "\"m_Type\": \"Enemy\"", "\"m_Type\": \"Blue\"", "Blue"},
  };
  // The maps are altered in a copy inside the test folder, so the source assets stay intact. Sim()
  // is not used below because it always passes the source assets.
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets);
  for (const char* part : {"tables", "maps", "settings"})
    fs::copy(fs::path(SIEGE_SOURCE_DIR) / "assets" / part, assets / part, fs::copy_options::recursive);
  // Read once before the loop, so every case starts from the unaltered map and not from the
  // previous case's damage.
  const std::string shipped = siege::apptest::Slurp(assets / "maps" / "Main_002.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string map = shipped;
    const size_t at = map.find(c.from);
    // If the map no longer held the text, nothing would be altered and the case would test the
    // wrong thing, so the test stops here.
    ASSERT_NE(at, std::string::npos);
    // An empty replacement means cutting the map off where the text begins, which leaves
    // incomplete JSON. Otherwise only the first occurrence is replaced.
    if (c.to.empty())
      map.resize(at);
    else
      map.replace(at, c.from.size(), c.to);
    std::ofstream(assets / "maps" / "Main_002.json", std::ios::binary | std::ios::trunc) << map;
    siege::apptest::CommandResult r = siege::apptest::RunProgram(
        kTool, {"sim", "--assets", assets.string(), "--level", "2", "--bot", "--max-seconds", "5"}, dir_);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("level 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
  }
}

// Level 2: the player holds building 0 (20 soldiers), 1 and 2 are neutral, 3 is the enemy's.
TEST_F(SimCommandTest, CommandsOnBuildingsThePlayerDoesNotHoldAreRefused) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::pair<std::string, int>> refused;  // command, building
    std::vector<int> sentFrom;                         // the player's dispatches
  };
  // In "drag 3,0,2 1" each source is judged alone: 3 and 2 are refused in the order written, while
  // 0 still sends. A refused source does not cancel the rest of the order.
  const std::vector<Case> cases = {
      {"drag from the enemy", "0.5 drag 3 1\n", {{"drag", 3}}, {}},
      {"drag from a neutral", "0.5 drag 2 1\n", {{"drag", 2}}, {}},
      {"upgrade of the enemy", "0.5 upgrade 3\n", {{"upgrade", 3}}, {}},
      {"the held one still sends", "0.5 drag 3,0,2 1\n", {{"drag", 3}, {"drag", 2}}, {0}},
      {"own building", "0.5 drag 0 1\n", {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The orders come at 0.5 and the run ends at 0.9. The checks below rely on this short span:
    // they accept no dispatch by another side and no upgrade at all.
    SimRun r = Sim("--level 2 --max-seconds 0.9 --script '" + Script(c.script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::pair<std::string, int>> refused;
    std::vector<int> sentFrom;
    for (const auto& j : r.lines) {
      if (j["event"] == "refused") {
        refused.emplace_back(j["command"], j["building"]);
        EXPECT_EQ(j["line"], 1);
        // The side in a refused event is not that of the player who gave the order, since all
        // refused buildings here belong to someone else.
        EXPECT_NE(j["side"], "Player");
        EXPECT_FALSE(j["reason"].get<std::string>().empty());
        EXPECT_NEAR(j["t"].get<double>(), 0.5, 0.05);
      }
      if (j["event"] == "dispatch") {
        EXPECT_EQ(j["side"], "Player") << j.dump();
        sentFrom.push_back(j["from"]);
      }
      EXPECT_NE(j["event"], "upgrade") << j.dump();
    }
    EXPECT_EQ(refused, c.refused) << r.out;
    EXPECT_EQ(sentFrom, c.sentFrom) << r.out;
  }
}

}  // namespace

namespace {

// The player's heroes through a script: the line-up of --heroes, a cast from
// the skill bar, the pre-battle buff answered by a line before 0, and the
// bar's refusals (a second cast while the first cools down, a hero not in
// the line-up) as refused lines.
TEST_F(SimCommandTest, HeroesSkillsAndBuffsFollowTheScript) {
  const std::string script =
      "-1 buff 1\n"
      "-1 buff 2\n"
      "1 cast 1001 1\n"
      "1.5 cast 1001 1\n"
      "2 hero 999 0\n";
  SimRun r = Sim("--level 6 --heroes 101 --max-seconds 10 --script '" + Script(script).string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<nlohmann::json> skills, offers, taken, refused, placed;
  for (const auto& j : r.lines) {
    if (j["event"] == "skill" && j["side"] == "Player") skills.push_back(j);
    if (j["event"] == "buff" && j["state"] == "offered") offers.push_back(j);
    if (j["event"] == "buff" && j["state"] == "taken") taken.push_back(j);
    if (j["event"] == "refused") refused.push_back(j);
    if (j["event"] == "hero" && j["state"] == "placed" && j["hero"] == 101) placed.push_back(j);
  }
  ASSERT_EQ(placed.size(), 1u) << r.out;
  ASSERT_EQ(offers.size(), 2u) << r.out;
  ASSERT_EQ(taken.size(), 2u) << r.out;
  // Offer numbers in the script count from 1, so "buff 1" takes ids[0] of the first offer and
  // "buff 2" takes ids[1] of the second. The two lines share the time -1 and answer the offers in
  // file order.
  EXPECT_EQ(taken[0]["id"], offers[0]["ids"][0]);
  EXPECT_EQ(taken[1]["id"], offers[1]["ids"][1]);
  ASSERT_EQ(skills.size(), 1u) << r.out;
  EXPECT_EQ(skills[0]["skill"], 1001);
  EXPECT_EQ(skills[0]["hero"], 101);
  EXPECT_NEAR(skills[0]["t"].get<double>(), 1, 0.05);
  ASSERT_EQ(refused.size(), 2u) << r.out;
  EXPECT_EQ(refused[0]["command"], "cast");
  EXPECT_EQ(refused[0]["line"], 4);
  EXPECT_EQ(refused[1]["command"], "hero");
  EXPECT_EQ(refused[1]["line"], 5);
}

// The bot takes the buffs, and both sides' heroes cast.
TEST_F(SimCommandTest, BotTakesBuffsAndCastsItsSkills) {
  SimRun r = Sim("--level 8 --bot --seed 7 --max-seconds 60");
  ASSERT_EQ(r.code, 0) << r.err;
  int taken = 0, playerCasts = 0, enemyCasts = 0;
  for (const auto& j : r.lines) {
    // Each comparison adds 0 or 1. As elsewhere, the event test comes first so that the other key
    // is read only where it exists.
    taken += j["event"] == "buff" && j["state"] == "taken";
    playerCasts += j["event"] == "skill" && j["side"] == "Player";
    enemyCasts += j["event"] == "skill" && j["side"] == "Enemy";
  }
  EXPECT_EQ(taken, 2) << r.out;
  EXPECT_GT(playerCasts, 0) << r.out;
  EXPECT_GT(enemyCasts, 0) << r.out;
}

}  // namespace

TEST_F(SimCommandTest, ArenaMatchPlaysTheOpponentsItDrew) {
  // The dan is given as a number here: 3 must come back as 青铜4 with a score of 300. The winning
  // run below gives the dan by name instead.
  SimRun r = Sim("--type arena --dan 3 --streak 2 --bot --seed 4 --max-seconds 120");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.lines.size(), 2u);
  const nlohmann::json& match = r.lines.front();
  EXPECT_EQ(match.at("event"), "opponents") << match.dump();
  EXPECT_EQ(match.at("dan"), "青铜4");
  EXPECT_EQ(match.at("score"), 300);
  EXPECT_EQ(match.at("streak"), 2);
  EXPECT_EQ(match.at("state"), "正常");
  ASSERT_EQ(match.at("opponents").size(), 1u);
  const nlohmann::json& opponent = match["opponents"][0];
  EXPECT_EQ(opponent.at("side"), "Enemy");
  EXPECT_EQ(opponent.at("dan"), "青铜4");
  EXPECT_GE(opponent.at("grade").get<int>(), 1);
  EXPECT_LE(opponent.at("grade").get<int>(), 5);
  EXPECT_FALSE(opponent.at("name").get<std::string>().empty());
  EXPECT_EQ(r.lines.back().at("event"), "result");
  // Same seed, same match and battle.
  EXPECT_EQ(Sim("--type arena --dan 3 --streak 2 --bot --seed 4 --max-seconds 120").out, r.out);
  // A winning streak draws from its own rule; the line says so.
  SimRun winning = Sim("--type arena --dan 黄金1 --streak 3 --max-seconds 1");
  ASSERT_EQ(winning.code, 0) << winning.err;
  EXPECT_EQ(winning.lines.front().at("state"), "连胜");
  EXPECT_EQ(winning.lines.front().at("dan"), "黄金1");
}

TEST_F(SimCommandTest, BadArenaMatchArgumentsExitTwo) {
  // Besides values out of range or not whole numbers, this covers options that do not fit
  // together: --dan without the arena type, with a level or with the main type, and an arena match
  // that has a streak but no dan.
  for (const std::string args : {"--type arena --dan 36", "--type arena --dan -1", "--type arena --dan gold",
                                 "--type arena --dan 3 --streak x", "--type arena --dan 3 --streak 2.5",
                                 "--type arena --dan 3 --streak 99999999999", "--dan 3", "--level 1 --dan 3",
                                 "--type arena --streak 2", "--type main --level 1 --dan 3"}) {
    SimRun r = Sim(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_FALSE(r.err.empty()) << args;
    EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
  }
}
