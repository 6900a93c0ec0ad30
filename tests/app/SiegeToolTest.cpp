/*
 * Runs the built siege-tool binary as a separate process and checks its exit code, stdout and
 * stderr for the csv and prefs commands. The tests keep a contract of four codes: 0 for success, 1
 * for a key that is not stored, 2 for bad arguments or a bad table, 3 for a store, install key or
 * sealed value that cannot be read. Each test gets a fresh temporary folder, and state passes
 * between the runs of one test only through the files there. Several tests therefore depend on the
 * order of their commands.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include "app/CommandRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Result = siege::apptest::CommandResult;
using siege::apptest::RunProgram;
using siege::apptest::Slurp;

class SiegeToolTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test processes apart and the static counter keeps tests within
  // one process apart. A failed ASSERT here makes GoogleTest skip the test body, while TearDown
  // still runs, so dir has to be set before the check.
  void SetUp() override {
    static int n = 0;
    dir = fs::temp_directory_path() /
          ("siege_tool_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    // Process ids are reused, so a folder left by an aborted run could carry the same name; its
    // old store would change the results.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(fs::exists(kTool)) << "build siege-tool first: " << kTool;
  }
  void TearDown() override { fs::remove_all(dir); }

  Result Run(const std::vector<std::string>& args) { return RunProgram(kTool, args, dir); }

  // The name may contain a subfolder, but that folder must already exist, since opening the stream
  // does not create it. The temporary stream closes at the end of its statement, so the bytes are
  // on disk before a tool run reads them.
  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  // Puts the command and data folder ahead of the caller's words: {"get", "Volume"} becomes prefs
  // --data-dir <dir>/data get Volume. The data subfolder is not created here, which lets tests
  // observe whether the tool creates anything in it.
  Result Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", (dir / "data").string()});
    return Run(args);
  }

  const std::string kTool = SIEGE_BINARY_DIR "/app/siege-tool";
  fs::path dir;
};

TEST_F(SiegeToolTest, HelpAndUnknownCommand) {
  Result top = Run({"--help"});
  EXPECT_EQ(top.code, 0);
  EXPECT_NE(top.out.find("csv"), std::string::npos);
  EXPECT_NE(top.out.find("prefs"), std::string::npos);
  for (const char* cmd : {"csv", "prefs"}) {
    Result help = Run({cmd, "--help"});
    EXPECT_EQ(help.code, 0) << cmd;
    EXPECT_NE(help.out.find(std::string("siege-tool ") + cmd), std::string::npos) << cmd;
  }
  // No command at all counts as a usage error, unlike an explicit --help, which exits 0.
  EXPECT_EQ(Run({}).code, 2);
  Result bad = Run({"fly"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("unknown command fly"), std::string::npos);
}

TEST_F(SiegeToolTest, CsvPrintsRowsInColumnOrder) {
  // One table covers the parsing rules together: a byte order mark before the first header, CRLF
  // line ends, a #note column that is left out, a quoted comma, a doubled quote that stands for
  // one, and an empty last cell that is printed as "" instead of being dropped.
  fs::path table = Write("武将.csv",
                         "\xEF\xBB\xBFid,name,#note,skill\r\n编号,名字,备注,技能\r\nint,string,,string\r\n"
                         "1,关羽,x,\"落雷,2\"\r\n2,\"张\"\"飞\",y,\r\n");
  Result r = Run({"csv", table.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"id\":\"1\",\"name\":\"关羽\",\"skill\":\"落雷,2\"}\n"
            "{\"id\":\"2\",\"name\":\"张\\\"飞\",\"skill\":\"\"}\n");
  // The skip count includes the header line. With 2, output starts at the third line, the one
  // holding int and string; without the option it starts at the fourth, the row with id 1. Column
  // names still come from the first line.
  Result skip = Run({"csv", table.string(), "--skip", "2"});
  EXPECT_EQ(skip.code, 0);
  EXPECT_EQ(skip.out.substr(0, skip.out.find('\n')),
            "{\"id\":\"int\",\"name\":\"string\",\"skill\":\"string\"}");
}

TEST_F(SiegeToolTest, CsvErrorsExitTwo) {
  // The fourth line has one cell where the header has two. The reported row number is 1-based and
  // counts the header, hence "row 4".
  fs::path shortRow = Write("t.csv", "id,name\nd,d\nd,d\n1\n");
  Result r = Run({"csv", shortRow.string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("t.csv"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("row 4"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());

  Result missing = Run({"csv", (dir / "none.csv").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("none.csv"), std::string::npos);

  EXPECT_EQ(Run({"csv"}).code, 2);
  // The table is itself short of a cell, so these two runs would exit 2 for that reason as well.
  EXPECT_EQ(Run({"csv", shortRow.string(), "--skip", "x"}).code, 2);
  EXPECT_EQ(Run({"csv", shortRow.string(), "--skip"}).code, 2);
}

TEST_F(SiegeToolTest, PrefsSetGetListDelete) {
  EXPECT_EQ(Prefs({"set", "GameCoins", "int", "1500"}).code, 0);
  EXPECT_EQ(Prefs({"set", "Volume", "float", "0.1"}).code, 0);
  EXPECT_EQ(Prefs({"set", "HeroLevel1001", "string", "2,15"}).code, 0);

  Result get = Prefs({"get", "Volume"});
  EXPECT_EQ(get.code, 0);
  // The value has to print as 0.1; a 32-bit float widened to double would print as
  // 0.10000000149011612.
  EXPECT_EQ(get.out, "{\"key\":\"Volume\",\"type\":\"float\",\"value\":0.1}\n");

  Result list = Prefs({"list"});
  EXPECT_EQ(list.code, 0);
  // Volume was stored before HeroLevel1001 but is listed after it: the order is by key, not by
  // insertion.
  EXPECT_EQ(list.out,
            "{\"key\":\"GameCoins\",\"type\":\"int\",\"value\":1500}\n"
            "{\"key\":\"HeroLevel1001\",\"type\":\"string\",\"value\":\"2,15\"}\n"
            "{\"key\":\"Volume\",\"type\":\"float\",\"value\":0.1}\n");

  EXPECT_EQ(Prefs({"delete", "GameCoins"}).code, 0);
  Result gone = Prefs({"get", "GameCoins"});
  EXPECT_EQ(gone.code, 1);
  EXPECT_NE(gone.err.find("no such key"), std::string::npos);
  // Deleting is idempotent: a key that is already gone gives 0 and no message, whereas get on the
  // same key gives 1.
  Result deleteMissing = Prefs({"delete", "GameCoins"});
  EXPECT_EQ(deleteMissing.code, 0);
  EXPECT_TRUE(deleteMissing.err.empty());
}

TEST_F(SiegeToolTest, PrefsBadValueStoresNothing) {
  EXPECT_EQ(Prefs({"set", "Gold", "int", "7"}).code, 0);
  // The values cover a fraction, a word, a number beyond 32 bits, a float that is not finite and
  // an empty string. Gold already holds 7, so the get after the loop shows that no rejected set
  // changed or removed it.
  for (auto [type, value] : std::vector<std::pair<std::string, std::string>>{
           {"int", "1.5"}, {"int", "lots"}, {"int", "99999999999"}, {"float", "nan"}, {"float", ""}}) {
    Result r = Prefs({"set", "Gold", type, value});
    EXPECT_EQ(r.code, 2) << type << " " << value;
  }
  EXPECT_EQ(Prefs({"set", "Gold", "double", "1"}).code, 2);
  EXPECT_EQ(Prefs({"get", "Gold"}).out, "{\"key\":\"Gold\",\"type\":\"int\",\"value\":7}\n");
  EXPECT_EQ(Run({"prefs", "list"}).code, 2);  // no --data-dir
  EXPECT_EQ(Prefs({"fly"}).code, 2);
  EXPECT_EQ(Prefs({"get"}).code, 2);
}

TEST_F(SiegeToolTest, PrefsOnMissingStoreCreatesNothingWhenReading) {
  EXPECT_EQ(Prefs({"list"}).code, 0);
  EXPECT_EQ(Prefs({"get", "x"}).code, 1);
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.sqlite"));
}

TEST_F(SiegeToolTest, PrefsCorruptStoreExitsThreeAndLeavesFile) {
  fs::create_directories(dir / "data");
  // These bytes lack the header that an SQLite file begins with. The same file serves all three
  // commands, so the comparison after the loop also proves that set did not replace it.
  std::string garbage(4096, '\x5a');
  fs::path file = Write("data/settings.sqlite", garbage);
  for (auto args : std::vector<std::vector<std::string>>{{"list"}, {"get", "a"}, {"set", "a", "int", "1"}}) {
    Result r = Prefs(args);
    EXPECT_EQ(r.code, 3) << args[0];
    EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Slurp(file), garbage);
  EXPECT_EQ(fs::directory_iterator(dir / "data")->path().filename(), "settings.sqlite");
}

// The encrypted progress through the folder's install key, as the game keeps it.
TEST_F(SiegeToolTest, PrefsEncRoundTripsTheProgressValuesThroughTheInstallKey) {
  EXPECT_EQ(Prefs({"--enc", "list"}).code, 0);
  Result first = Prefs({"--enc", "set", "GameLevel", "7"});
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(fs::file_size(dir / "data" / "install.key"), 32u) << "a first write makes the key";
  EXPECT_EQ(Prefs({"--enc", "set", "ContinuousVictory", "-2"}).code, 0);
  Result get = Prefs({"--enc", "get", "GameLevel"});
  EXPECT_EQ(get.code, 0) << get.err;
  EXPECT_EQ(get.out, "{\"key\":\"GameLevel\",\"type\":\"int\",\"value\":7}\n");
  Result list = Prefs({"--enc", "list"});
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out,
            "{\"key\":\"ContinuousVictory\",\"type\":\"int\",\"value\":-2}\n"
            "{\"key\":\"GameLevel\",\"type\":\"int\",\"value\":7}\n");
  // Sealed in the store: the plain value is no number.
  Result plain = Prefs({"get", "enc:GameLevel"});
  EXPECT_EQ(plain.code, 0);
  EXPECT_NE(plain.out.find("\"type\":\"string\""), std::string::npos);
  EXPECT_EQ(plain.out.find("\"value\":7"), std::string::npos);
  Result none = Prefs({"--enc", "get", "BranchGameLevel"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no such key"), std::string::npos);
}

TEST_F(SiegeToolTest, PrefsEncRefusesBadArgumentsAndStoresNothing) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // The cases share one data folder, so the two checks after the loop cover them all: a single
  // case that created a store or key would fail them. The last case has valid arguments and merely
  // finds nothing, hence 1 instead of 2.
  for (const Case& c : {Case{{"--enc", "set", "Gold", "5"}, 2, "not an encrypted value"},
                        Case{{"--enc", "set", "GameLevel", "seven"}, 2, "not a valid int"},
                        Case{{"--enc", "set", "GameLevel", "99999999999"}, 2, "not a valid int"},
                        Case{{"--enc", "set", "GameLevel"}, 2, "wrong number of arguments"},
                        Case{{"--enc", "delete", "GameLevel"}, 2, "unknown --enc action"},
                        Case{{"--enc", "get", "GameLevel"}, 1, "no such key"}}) {
    SCOPED_TRACE(c.args[1]);
    Result r = Prefs(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.sqlite"));
  EXPECT_FALSE(fs::exists(dir / "data" / "install.key"));
}

TEST_F(SiegeToolTest, PrefsEncNeverLosesSealedValuesToANewOrBadKey) {
  ASSERT_EQ(Prefs({"--enc", "set", "GameLevel", "12"}).code, 0);
  const fs::path key = dir / "data" / "install.key";
  // The raw row can be read without the install key, so it serves as the baseline for the final
  // comparison after the key has been removed and then damaged.
  const std::string sealed = Prefs({"get", "enc:GameLevel"}).out;

  fs::remove(key);
  for (auto args : std::vector<std::vector<std::string>>{
           {"--enc", "set", "GameLevel", "3"}, {"--enc", "get", "GameLevel"}, {"--enc", "list"}}) {
    Result r = Prefs(args);
    EXPECT_EQ(r.code, 3) << args[1];
    EXPECT_NE(r.err.find("is missing while 1 encrypted value(s) are stored"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(key)) << "no key is made over sealed values";

  // Five bytes stand where a key has 32. The tool must report the file and leave it as it is,
  // because writing a new key would make the sealed value unreadable for good.
  Write("data/install.key", "short");
  Result damaged = Prefs({"--enc", "set", "GameLevel", "3"});
  EXPECT_EQ(damaged.code, 3);
  EXPECT_NE(damaged.err.find("cannot be used"), std::string::npos) << damaged.err;
  EXPECT_EQ(Slurp(key), "short");
  EXPECT_EQ(Prefs({"get", "enc:GameLevel"}).out, sealed);
}

TEST_F(SiegeToolTest, PrefsEncReportsAValueThatDoesNotOpen) {
  ASSERT_EQ(Prefs({"--enc", "set", "GameLevel", "12"}).code, 0);
  // A sealed value copied under another name does not open there.
  nlohmann::json row = nlohmann::json::parse(Prefs({"get", "enc:GameLevel"}).out);
  // The sealed text is valid and the install key is right; only the name differs, so the failure
  // shows that a sealed value is bound to its key name.
  ASSERT_EQ(Prefs({"set", "enc:BranchGameLevel", "string", row["value"].get<std::string>()}).code, 0);
  Result get = Prefs({"--enc", "get", "BranchGameLevel"});
  EXPECT_EQ(get.code, 3);
  EXPECT_NE(get.err.find("does not open"), std::string::npos) << get.err;
  Result list = Prefs({"--enc", "list"});
  EXPECT_EQ(list.code, 3);
  // One value that fails does not end the listing: GameLevel is still printed, the failing name
  // goes to stderr, and the exit code is 3.
  EXPECT_EQ(list.out, "{\"key\":\"GameLevel\",\"type\":\"int\",\"value\":12}\n");
  EXPECT_NE(list.err.find("BranchGameLevel"), std::string::npos) << list.err;
}

}  // namespace
