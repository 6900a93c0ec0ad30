#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSiege = SIEGE_BINARY_DIR "/app/siege";

struct Result {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool IsPng(const fs::path& p) {
  std::string bytes = Slurp(p);
  return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

class SiegeAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir = fs::temp_directory_path() /
          ("siege_app_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(fs::exists(kSiege)) << "build siege first: " << kSiege;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs siege with its own data folder and the source assets.
  Result Run(std::vector<std::string> args) {
    std::string cmd = "SIEGE_AUDIO=off " + Quote(kSiege.string());
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    return r;
  }
  std::vector<std::string> Base() {
    return {"--data-dir", (dir / "data").string(), "--assets", SIEGE_SOURCE_DIR "/assets"};
  }
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  fs::path dir;
};

TEST_F(SiegeAppTest, HeadlessRunSavesTheHomeFrame) {
  fs::path png = dir / "home.png";
  auto args = Base();
  args.insert(args.end(), {"--headless", "--frames", "150", "--screenshot", png.string()});
  Result r = Run(args);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(IsPng(png));
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.sqlite"));
}

TEST_F(SiegeAppTest, ScriptedSessionTapsIntoTheBattleAndQuitsOnDoubleBack) {
  fs::path script = Write("s.txt",
                          "# into the battle and out again\n"
                          "120 tap 540 1485\n"
                          "125 screenshot " +
                              (dir / "test.png").string() +
                              "\n"
                              "130 tap 540 1285\n"
                              "140 key escape\n"
                              "150 key escape\n"
                              "400 screenshot " +
                              (dir / "late.png").string() + "\n");
  auto args = Base();
  args.insert(args.end(), {"--headless", "--script", script.string()});
  Result r = Run(args);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(IsPng(dir / "test.png"));
  EXPECT_FALSE(fs::exists(dir / "late.png")) << "the second back press within 2 s should have quit";
}

TEST_F(SiegeAppTest, BadScriptLineIsNamedAndNothingRuns) {
  fs::path script =
      Write("bad.txt", "10 tap 1 1\n20 tap 5000 1\n30 screenshot " + (dir / "x.png").string() + "\n");
  auto args = Base();
  args.insert(args.end(), {"--headless", "--script", script.string()});
  Result r = Run(args);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(script.string() + ":2: "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(SiegeAppTest, BadArgumentsExitTwoAndHelpListsEveryOption) {
  EXPECT_EQ(Run({"--frames", "none"}).code, 2);
  EXPECT_EQ(Run({"--headless"}).code, 2);
  Result help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* option :
       {"--headless", "--frames", "--screenshot", "--script", "--data-dir", "--assets", "--level", "--help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(SiegeAppTest, CorruptStoreIsMovedAsideAndThePlayerIsTold) {
  fs::create_directories(dir / "data");
  Write("data/settings.sqlite", std::string(4096, 'x'));
  auto args = Base();
  args.insert(args.end(), {"--headless", "--frames", "3"});
  Result r = Run(args);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("your saved game could not be read"), std::string::npos) << r.err;
  int moved = 0;
  for (const auto& e : fs::directory_iterator(dir / "data"))
    if (e.path().filename().string().rfind("settings.sqlite.corrupt-", 0) == 0) {
      ++moved;
      EXPECT_EQ(Slurp(e.path()), std::string(4096, 'x'));  // kept as it was
    }
  EXPECT_EQ(moved, 1);
}

TEST_F(SiegeAppTest, LevelWithoutRecordIsRefusedBeforeAnythingRuns) {
  auto args = Base();
  args.insert(args.end(), {"--headless", "--frames", "2", "--level", "99999"});
  Result r = Run(args);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("there is no main level 99999"), std::string::npos) << r.err;
}

}  // namespace
