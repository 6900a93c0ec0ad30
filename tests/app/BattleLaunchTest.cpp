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

const fs::path kSiegeBinary = SIEGE_BINARY_DIR "/app/siege";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class BattleLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("siege_battle_launch_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(fs::exists(kSiegeBinary)) << "build siege first";
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::vector<std::string>& args, const std::string& data) {
    std::string cmd = "SIEGE_AUDIO=off '" + kSiegeBinary.string() + "' --data-dir '" + (dir / data).string() +
                      "' --assets '" SIEGE_SOURCE_DIR "/assets'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "' </dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Tool(const std::vector<std::string>& args) {
    std::string cmd = "'" SIEGE_BINARY_DIR "/app/siege-tool'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " >/dev/null 2>&1 </dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(BattleLaunchTest, LevelFromTheCommandLineIsPlayedAndDrawn) {
  const fs::path battle = dir / "battle.png", home = dir / "home.png";
  ASSERT_EQ(Run({"--headless", "--level", "1", "--frames", "600", "--screenshot", battle.string()}, "a"), 0)
      << ReadAll(dir / "err");
  // From level 3 on the home frame waits for the player.
  ASSERT_EQ(std::system(("'" SIEGE_BINARY_DIR "/app/siege-tool' prefs --data-dir '" + (dir / "b").string() +
                         "' --enc set GameLevel 3 >/dev/null")
                            .c_str()),
            0);
  ASSERT_EQ(Run({"--headless", "--frames", "150", "--screenshot", home.string()}, "b"), 0)
      << ReadAll(dir / "err");
  const std::string shot = ReadAll(battle);
  ASSERT_GT(shot.size(), 8u);
  EXPECT_EQ(shot.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  // The battle is on the screen, not the home frame.
  EXPECT_NE(shot, ReadAll(home));
}

TEST_F(BattleLaunchTest, ArenaFromTheCommandLineShowsItsBanners) {
  const fs::path dump = dir / "arena.json";
  ASSERT_EQ(Run({"--headless", "--arena", "1", "--seed", "3", "--frames", "120", "--dump-ui", dump.string()}, "a"), 0)
      << ReadAll(dir / "err");
  const std::string ui = ReadAll(dump);
  EXPECT_NE(ui.find("\"scene\": \"ExpeditionArena\""), std::string::npos) << ui.substr(0, 200);
  for (const char* widget : {"ArenaPlayerInfo0", "ArenaPlayerInfo1", "EnemyHero0", "游客"})
    EXPECT_NE(ui.find(widget), std::string::npos) << widget;
  // One opponent: the second opponent's banner is not on the screen.
  EXPECT_EQ(ui.find("ArenaPlayerInfo3"), std::string::npos);
  EXPECT_EQ(Run({"--headless", "--arena", "5", "--frames", "10"}, "b"), 2);
}

TEST_F(BattleLaunchTest, DragInTheWindowSendsSoldiers) {
  // Level 1: the player's camp at the bottom, a neutral camp in the middle.
  // The same frame with and without the drag must differ (soldiers on the
  // lane). The first fight's tutorial asks for that drag once its first
  // three hints are read (their button is at the panel's right).
  const std::string hints = "150 tap 865 1710\n200 tap 865 1710\n250 tap 865 1710\n";
  std::ofstream(dir / "drag.txt") << hints << "300 drag 540 1480 540 960 20\n340 screenshot "
                                  << (dir / "drag.png").string() << "\n";
  std::ofstream(dir / "idle.txt") << hints << "340 screenshot " << (dir / "idle.png").string() << "\n";
  ASSERT_EQ(Run({"--headless", "--level", "1", "--script", (dir / "drag.txt").string()}, "c"), 0)
      << ReadAll(dir / "err");
  ASSERT_EQ(Run({"--headless", "--level", "1", "--script", (dir / "idle.txt").string()}, "d"), 0)
      << ReadAll(dir / "err");
  ASSERT_TRUE(fs::exists(dir / "drag.png"));
  ASSERT_TRUE(fs::exists(dir / "idle.png"));
  EXPECT_NE(ReadAll(dir / "drag.png"), ReadAll(dir / "idle.png"));
}

// The bot's battle entered again in one run, from the result screen (再来一次)
// or home and 出征: nothing of the first battle may still be reached (the
// sanitizer build stops the run otherwise).
TEST_F(BattleLaunchTest, BotBattleEnteredAgainRunsClean) {
  // The result screen comes with a win whose time varies with the run's seed:
  // taps on 再来一次 cover that window; in a battle they land on empty ground.
  std::string again;
  for (int frame = 3800; frame <= 6000; frame += 200) again += std::to_string(frame) + " tap 228 1584\n";
  struct Case {
    std::string name, script;
  };
  // Home goes through the pause popup's 返回主城.
  for (const Case& c : {Case{"again", again + "7000 quit\n"},
                        Case{"home", "600 tap 72 72\n620 tap 540 1235\n720 tap 540 1485\n1500 quit\n"}}) {
    SCOPED_TRACE(c.name);
    // The first fight's tutorial is behind this player: a plain battle with its result screen.
    ASSERT_EQ(Tool({"prefs", "--data-dir", (dir / c.name).string(), "set", "PlayerFirstExpeditionFight",
                    "int", "1"}),
              0);
    const fs::path script = dir / (c.name + ".txt");
    std::ofstream(script) << c.script;
    EXPECT_EQ(Run({"--headless", "--bot", "--level", "1", "--script", script.string()}, c.name), 0)
        << ReadAll(dir / "err");
    EXPECT_EQ(ReadAll(dir / "err").find("Sanitizer"), std::string::npos);
  }
}

}  // namespace
