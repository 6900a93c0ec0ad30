/*
 * Runs the built siege and siege-tool programs as separate processes and judges them from outside,
 * by exit code, output and the files they leave. Each test gets a temporary folder of its own, and
 * the data folder inside it is what carries state from one run to the next. The longer sessions
 * first seed the store with siege-tool prefs, then drive siege headless with a script whose lines
 * start with a frame number, and finally read the widget dumps and the stored rows. The order
 * matters: rows are seeded before siege starts and read back after it has exited, so they show
 * what was really saved.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include "app/CommandRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Result = siege::apptest::CommandResult;
using siege::apptest::RunProgram;
using siege::apptest::Slurp;

const fs::path kSiege = SIEGE_BINARY_DIR "/app/siege";

// Checks only the eight signature bytes, and wants at least one byte after them, so an empty file
// or a bare signature fails. The picture itself is not decoded.
bool IsPng(const fs::path& p) {
  std::string bytes = Slurp(p);
  return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// Gives each test an empty folder and the helpers that start siege in it. The helpers build on
// dir, so they work only after SetUp has run.
class SiegeAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter separates the tests of one process and the process id separates test processes
    // running at the same time, so no two live tests share a folder.
    static int n = 0;
    dir = fs::temp_directory_path() /
          ("siege_app_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    // Process ids are reused, so a folder of the same name may remain from a run that died before
    // TearDown. Its old store would change what the tests see.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A fatal check in SetUp skips the test body, so an unbuilt program gives this one message
    // instead of a row of puzzling exit codes.
    ASSERT_TRUE(fs::exists(kSiege)) << "build siege first: " << kSiege;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs siege with its own data folder and the source assets.
  Result Run(std::vector<std::string> args) {
    return RunProgram(kSiege.string(), args, dir, "SIEGE_AUDIO=off ");
  }
  // The data folder is named here but not created. Tests that expect a refusal rely on this: if
  // the folder is absent afterwards, the game never got as far as its store.
  std::vector<std::string> Base() {
    return {"--data-dir", (dir / "data").string(), "--assets", SIEGE_SOURCE_DIR "/assets"};
  }
  // The name may contain a subfolder, which must already exist because opening a stream creates no
  // folders.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // program started next reads the whole text.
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
  // Nothing was played, yet the store must exist: a plain launch creates it, and creates it in the
  // folder given by --data-dir.
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.sqlite"));
}

TEST_F(SiegeAppTest, ScriptedSessionTapsIntoTheBattleAndQuitsOnDoubleBack) {
  // The script has no quit line, so the two escape presses must end the run. They are 10 frames
  // apart, a sixth of a second at 60 frames a second, well inside the 2 s window. The last line is
  // a probe at frame 400: it leaves a picture only if the game is still running by then.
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
  // Exit code 0 would not be enough here, because a script that simply runs out of lines also ends
  // with 0. The absent picture is the proof.
  EXPECT_FALSE(fs::exists(dir / "late.png")) << "the second back press within 2 s should have quit";
}

TEST_F(SiegeAppTest, BadScriptLineIsNamedAndNothingRuns) {
  fs::path script =
      Write("bad.txt", "10 tap 1 1\n20 tap 5000 1\n30 screenshot " + (dir / "x.png").string() + "\n");
  auto args = Base();
  args.insert(args.end(), {"--headless", "--script", script.string()});
  Result r = Run(args);
  EXPECT_EQ(r.code, 2);
  // Script lines are counted from 1, and the message starts with path and line in the form editors
  // can jump to.
  EXPECT_NE(r.err.find(script.string() + ":2: "), std::string::npos) << r.err;
  // The whole script is checked before the store is opened, so a typing mistake cannot touch a
  // player's data.
  EXPECT_FALSE(fs::exists(dir / "data"));
}

// A folder opens as a stream on Linux and reads as nothing: it is not an empty script.
TEST_F(SiegeAppTest, ScriptThatIsAFolderIsAnErrorForTheGameAndTheSimulator) {
  const fs::path folder = dir / "plans";
  fs::create_directories(folder);
  struct Case {
    std::string program;
    std::vector<std::string> args;
  };
  auto game = Base();
  game.insert(game.end(), {"--headless", "--script", folder.string()});
  // The same script folder goes to both programs, since each takes a --script option. Only the
  // game is given a data folder, so the check after the loop concerns the game.
  const std::vector<Case> cases = {
      {kSiege.string(), game},
      {SIEGE_BINARY_DIR "/app/siege-tool",
       {"sim", "--assets", SIEGE_SOURCE_DIR "/assets", "--level", "2", "--script", folder.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Result r = RunProgram(c.program, c.args, dir, "SIEGE_AUDIO=off ");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(folder.string()), std::string::npos) << r.err;
    // The path built by this test does not contain the word "folder", so the word has to come from
    // the message's own explanation.
    EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(SiegeAppTest, BadArgumentsExitTwoAndHelpListsEveryOption) {
  EXPECT_EQ(Run({"--frames", "none"}).code, 2);
  // --headless alone is refused, while the headless runs that succeed in these tests also say when
  // to end, with --frames or --script.
  EXPECT_EQ(Run({"--headless"}).code, 2);
  Result help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--headless", "--frames", "--screenshot", "--script", "--data-dir", "--assets",
                             "--level", "--dump-ui", "tap-text", "dump", "--help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST_F(SiegeAppTest, CorruptStoreIsMovedAsideAndThePlayerIsTold) {
  fs::create_directories(dir / "data");
  // The length is that of a plausible database file, but the content lacks the SQLite header, so
  // opening it as a store must fail. One repeated letter makes the later comparison simple.
  Write("data/settings.sqlite", std::string(4096, 'x'));
  auto args = Base();
  args.insert(args.end(), {"--headless", "--frames", "3"});
  Result r = Run(args);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("your saved game could not be read"), std::string::npos) << r.err;
  int moved = 0;
  // The part of the name after "corrupt-" is not fixed, so the folder is searched by prefix; rfind
  // with position 0 is a starts-with test. Exactly one match is required: none would mean the
  // player's bytes were lost, two that they were set aside twice.
  for (const auto& e : fs::directory_iterator(dir / "data"))
    if (e.path().filename().string().rfind("settings.sqlite.corrupt-", 0) == 0) {
      ++moved;
      EXPECT_EQ(Slurp(e.path()), std::string(4096, 'x'));  // kept as it was
    }
  EXPECT_EQ(moved, 1);
}

TEST_F(SiegeAppTest, LevelWithoutRecordIsRefusedBeforeAnythingRuns) {
  auto args = Base();
  // 99999 is a well-formed number, so it passes argument parsing and is refused by the lookup
  // among the level records. That is why the assets from Base() are needed even for this error.
  args.insert(args.end(), {"--headless", "--frames", "2", "--level", "99999"});
  Result r = Run(args);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("there is no main level 99999"), std::string::npos) << r.err;
}

// Sealed progress whose key is gone or cannot be read: the game starts, keeps
// the key file and the sealed row as they are while the notice shows, and
// only a closed notice lets a lost key be replaced.
TEST_F(SiegeAppTest, LostOrUnreadableKeyKeepsTheSealedProgressUntilTheNoticeIsClosed) {
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool";
  struct Case {
    const char* name;
    bool keyIsFolder;
  };
  for (const Case c : {Case{"key missing", false}, Case{"key is a folder", true}}) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture's folder, so the second must not inherit the store or key that
    // the first one left.
    fs::remove_all(dir / "data");
    const fs::path data = dir / "data", key = data / "install.key";
    auto prefs = [&](std::vector<std::string> args) {
      args.insert(args.begin(), {"prefs", "--data-dir", data.string()});
      return RunProgram(tool, args, dir);
    };
    // Written under the sealed name but without --enc, so the tool stores the text as it is and
    // makes no key. With --enc there would be a key file, and the case "key missing" could not be
    // set up.
    ASSERT_EQ(prefs({"set", "enc:GameLevel", "string", "AQIDBAUGBwgJ"}).code, 0);
    // A folder in the key's place is something that exists but cannot be read as a key, whatever
    // rights the test's user has. Changing file permissions would not stop a root user.
    if (c.keyIsFolder) fs::create_directories(key);
    // The tool's full output is kept as the reference, so later comparisons catch a change of the
    // row's type as well as of its value.
    const std::string row = prefs({"get", "enc:GameLevel"}).out;

    auto args = Base();
    // This run gives no input, so the notice stays open for all of its frames and nothing has been
    // agreed to yet.
    args.insert(args.end(), {"--headless", "--frames", "200"});
    Result r = Run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("install key " + key.string()), std::string::npos) << r.err;
    // Together with the next check this covers both cases: a missing key must stay missing, and a
    // folder must still be there and still be a folder.
    EXPECT_EQ(fs::is_directory(key), c.keyIsFolder);
    EXPECT_EQ(fs::exists(key), c.keyIsFolder) << "no new key before the player is told";
    EXPECT_EQ(prefs({"get", "enc:GameLevel"}).out, row);

    // Once home, close the notice with its 确定.
    fs::path script = Write("close.txt", "200 tap 540 1360\n260 quit\n");
    args = Base();
    args.insert(args.end(), {"--headless", "--script", script.string()});
    r = Run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    // The cases part here. An unreadable key might become readable again, so key and row both stay
    // and the session's progress is given up. A lost key cannot return, so a new one is made and
    // the row sealed with the old one goes.
    if (c.keyIsFolder) {
      EXPECT_TRUE(fs::is_directory(key)) << "a key that cannot be read is never replaced";
      EXPECT_EQ(prefs({"get", "enc:GameLevel"}).out, row);
      EXPECT_NE(r.err.find("progress of this session was not saved"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(fs::file_size(key), 32u);
      // The tool exits non-zero when asked for a key that has no row, which is how the test sees
      // that the row is gone.
      EXPECT_NE(prefs({"get", "enc:GameLevel"}).code, 0) << "the row that can never open is dropped";
    }
  }
}

// A script that finds its buttons by their labels: home at the level the
// tool stored, the settings' music switch, then 出征 into the battle.
TEST_F(SiegeAppTest, ScriptTapsLabelsAndDumpsWhatTheScreenShows) {
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool";
  ASSERT_EQ(RunProgram(
                tool, {"prefs", "--data-dir", (dir / "data").string(), "--enc", "set", "GameLevel", "7"}, dir)
                .code,
            0);
  fs::path script = Write("labels.txt", "150 dump " + (dir / "home.json").string() +
                                            "\n"
                                            "160 tap 988 104   # the gear\n"
                                            "190 tap-text 音乐\n"
                                            "200 tap-text 确定\n"
                                            "230 tap-text 出征\n"
                                            "300 dump " +
                                            (dir / "battle.json").string() + "\n");
  auto args = Base();
  args.insert(args.end(),
              {"--headless", "--script", script.string(), "--dump-ui", (dir / "last.json").string()});
  Result r = Run(args);
  ASSERT_EQ(r.code, 0) << r.err;
  const nlohmann::json home = nlohmann::json::parse(Slurp(dir / "home.json"));
  EXPECT_EQ(home["frame"], 150);
  EXPECT_EQ(home["scene"], "merge");
  // Searching the serialized text finds a label anywhere in the tree, even inside a longer text.
  // It works for Chinese labels because dump() leaves UTF-8 unescaped by default.
  const std::string homeText = home.dump();
  for (const char* label :
       {"第7关", "黄巾之乱", "出征", "主城", "武将", "军事", "竞技场", "商店", "21关解锁"})
    EXPECT_NE(homeText.find(label), std::string::npos) << label;
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "battle.json"))["scene"], "Expedition");
  const nlohmann::json last = nlohmann::json::parse(Slurp(dir / "last.json"));
  // The script has no quit line, so the run ends with its last command, at frame 300, and
  // --dump-ui records that final frame.
  EXPECT_EQ(last["frame"], 300);
  Result music =
      RunProgram(tool, {"prefs", "--data-dir", (dir / "data").string(), "get", "SettingsBGM"}, dir);
  // The flag is inverted: 1 stands for music switched off, so one tap on the switch must leave 1
  // here.
  EXPECT_EQ(music.out, "{\"key\":\"SettingsBGM\",\"type\":\"int\",\"value\":1}\n")
      << "the switch was turned off";
}

// The texts of a dump in drawing order, each with its widget's name.
void CollectTexts(const nlohmann::json& nodes, std::vector<std::pair<std::string, std::string>>& out) {
  for (const auto& n : nodes) {
    // A node's own text is added before those of its children, which gives the drawing order. A
    // node with text must also have a name, as indexing a const object with an absent key is
    // undefined.
    if (n.contains("text")) out.emplace_back(n["name"], n["text"]);
    if (n.contains("children")) CollectTexts(n["children"], out);
  }
}

// Names repeat, for example one "level" for each row of a list, and the first in drawing order
// wins. A widget that is absent and one whose text is empty both give an empty string.
std::string FirstTextOf(const fs::path& dump, const std::string& name) {
  std::vector<std::pair<std::string, std::string>> texts;
  CollectTexts(nlohmann::json::parse(Slurp(dump))["widgets"], texts);
  for (const auto& [widget, text] : texts)
    if (widget == name) return text;
  return "";
}

// A player between battles, by the screens' own labels: unlock 貂蝉 with her
// fragments, level her with gold, put her in the line-up, level the foot
// soldiers twice, then 出征 from the camp tab. The battle reads what is stored.
TEST_F(SiegeAppTest, HomeSessionGrowsTheArmyThatTheNextBattleBrings) {
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool";
  const std::string data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "7"}).code, 0);  // heroes and military open
  ASSERT_EQ(prefs({"set", "goldNumberData", "int", "100000"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroFragment203", "int", "10"}).code, 0);  // 貂蝉 unlocks with 10
  // Past the menu tutorial: its steps would hold the screens for their holes.
  for (int step = 1; step <= 27; ++step)
    ASSERT_EQ(prefs({"set", "GuideStep_" + std::to_string(step), "int", "1"}).code, 0);

  const auto at = [&](const char* name) { return (dir / name).string(); };
  // The gaps of 20 to 60 frames let each screen open before the next tap looks for its label. The
  // dumps sit on both sides of the two soldier upgrades, so level 1 and level 3 can be compared.
  fs::path script = Write("home.txt",
                          "150 tap-text 武将\n"
                          "190 tap-text 貂蝉   # enough fragments: unlocks\n"
                          "230 tap-text 貂蝉   # owned: opens its buttons\n"
                          "250 tap-text 查看\n"
                          "300 tap-text 升级\n"
                          "340 dump " +
                              at("detail.json") +
                              "\n"
                              "350 tap-text 返回   # the card stays open under its details\n"
                              "410 tap-text 上阵\n"
                              "450 tap-text 军事\n"
                              "500 dump " +
                              at("military1.json") +
                              "\n"
                              "510 tap-text 升级\n"
                              "550 tap-text 升级\n"
                              "590 dump " +
                              at("military3.json") +
                              "\n"
                              "600 tap-text 主城\n"
                              "650 tap-text 出征\n"
                              "800 dump " +
                              at("battle.json") +
                              "\n"
                              "810 quit\n");
  auto args = Base();
  args.insert(args.end(), {"--headless", "--script", script.string()});
  Result r = Run(args);
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_EQ(FirstTextOf(dir / "detail.json", "等级文字"), "Lv2");
  EXPECT_EQ(FirstTextOf(dir / "military1.json", "level"), "Lv.1");
  EXPECT_EQ(FirstTextOf(dir / "military1.json", "power"), "10");
  EXPECT_EQ(FirstTextOf(dir / "military3.json", "level"), "Lv.3");
  EXPECT_EQ(FirstTextOf(dir / "military3.json", "power"), "11") << "level 3 foot soldiers are stronger";
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "battle.json"))["scene"], "Expedition");

  // Whole output lines are compared, including type and line end. The gold is 100000 - 120 - 120 -
  // 340 = 99420, and the ten fragments drop to 0 because unlocking spends them.
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"HeroAO203", "{\"key\":\"HeroAO203\",\"type\":\"int\",\"value\":1}\n"},
      {"HeroFragment203", "{\"key\":\"HeroFragment203\",\"type\":\"int\",\"value\":0}\n"},
      {"HeroLevel203", "{\"key\":\"HeroLevel203\",\"type\":\"string\",\"value\":\"1,2\"}\n"},
      {"HeroUp", "{\"key\":\"HeroUp\",\"type\":\"int\",\"value\":203}\n"},
      {"SoldierLevelLowSoldier",
       "{\"key\":\"SoldierLevelLowSoldier\",\"type\":\"string\",\"value\":\"0,3\"}\n"},
      // 120 for the hero's level 2, 120 and 340 for the soldiers' levels 2 and 3.
      {"goldNumberData", "{\"key\":\"goldNumberData\",\"type\":\"int\",\"value\":99420}\n"},
  };
  for (const auto& [key, line] : stored) {
    Result got = prefs({"get", key});
    EXPECT_EQ(got.code, 0) << key << ": " << got.err;
    EXPECT_EQ(got.out, line) << key;
  }
}

TEST_F(SiegeAppTest, TapTextWithNothingToTapNamesTheLineAndExitsTwo) {
  fs::path script = Write(
      "missing.txt", "# home of a fresh game is its first battle\n120 tap-text 不存在的按钮\n200 quit\n");
  auto args = Base();
  args.insert(args.end(), {"--headless", "--script", script.string()});
  Result r = Run(args);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(script.string() + ":2: tap-text: no visible widget shows the text '不存在的按钮'"),
            std::string::npos)
      << r.err;
}

}  // namespace

namespace {

// Compares whole texts, so a short label such as 领取 does not match a longer sentence containing
// it. The checks that a label is absent depend on this.
bool DumpShows(const fs::path& dump, const std::string& text) {
  std::vector<std::pair<std::string, std::string>> texts;
  CollectTexts(nlohmann::json::parse(Slurp(dump))["widgets"], texts);
  for (const auto& t : texts)
    if (t.second == text) return true;
  return false;
}

}  // namespace

// One player's two days on a scripted clock: the launch's sign-in at 10:00
// UTC+8, two hours away and back, the next day's sign-in (taken once) and the
// stamina's daily reset, then the clock set back, which grants nothing.
TEST_F(SiegeAppTest, ADailySessionOnAScriptedClock) {
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool";
  const std::string data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "8"}).code, 0);  // sign-in and offline income open
  ASSERT_EQ(prefs({"set", "StaminaRecord", "string", "12"}).code, 0);
  // The first day's reset already happened: 12 until midnight of 2026-12-26, UTC+8.
  ASSERT_EQ(prefs({"set", "endTimeRecord", "string", "1798300800"}).code, 0);

  const auto at = [&](const char* name) { return (dir / name).string(); };
  // The clock goes 10:00, then 12:00 while the focus is lost, then 12:00 the next day, then back
  // to 09:00 of that second day. Each time away lies between focus lost and focus gained or within
  // the running game, so both ways of noticing the time are used.
  fs::path script = Write("days.txt", "160 dump " + at("launch.json") +
                                          "\n"
                                          "165 screenshot " +
                                          at("signin.png") +
                                          "\n"
                                          "170 tap-text 领取\n"
                                          "210 tap-text 领取   # the reward popup\n"
                                          "250 key escape\n"
                                          "300 focus lost\n"
                                          "301 clock +7200\n"
                                          "302 focus gained\n"
                                          "360 dump " +
                                          at("offline.json") +
                                          "\n"
                                          "361 screenshot " +
                                          at("offline.png") +
                                          "\n"
                                          "370 tap-text 领取\n"
                                          "420 clock +86400\n"
                                          "430 tap-text 武将\n"
                                          "480 tap-text 主城\n"
                                          "530 dump " +
                                          at("day2.json") +
                                          "\n"
                                          "540 tap-text 明日送貂蝉\n"
                                          "590 tap-text 领取\n"
                                          "630 tap-text 领取\n"
                                          "670 key escape\n"
                                          "720 tap-text 七日送吕布\n"
                                          "770 dump " +
                                          at("again.json") +
                                          "\n"
                                          "780 key escape\n"
                                          "830 tap-text 挂机\n"
                                          "880 tap-text 领取   # eight hours, the cap\n"
                                          "930 clock -10800\n"
                                          "931 focus lost\n"
                                          "932 focus gained\n"
                                          "990 tap-text 挂机\n"
                                          "1000 dump " +
                                          at("back.json") +
                                          "\n"
                                          "1010 quit\n");
  auto args = Base();
  args.insert(args.end(), {"--headless", "--now", "2026-12-26T10:00:00+08:00", "--script", script.string()});
  Result r = Run(args);
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_TRUE(DumpShows(dir / "launch.json", "第1天"));
  EXPECT_EQ(FirstTextOf(dir / "launch.json", "Value"), "12/30");
  // Only the start is compared, because the clock keeps running between the jump and the dump:
  // 2:00:00 to 2:00:09 all pass.
  EXPECT_EQ(FirstTextOf(dir / "offline.json", "挂机时长").rfind("2:00:0", 0), 0u)
      << FirstTextOf(dir / "offline.json", "挂机时长");
  // At 600 an hour, two hours give 1200 and every further 6 s adds one, hence the small range. The
  // exact amount is kept for the gold total below.
  const int twoHours = std::stoi(FirstTextOf(dir / "offline.json", "Amount"));
  EXPECT_GE(twoHours, 1200);
  EXPECT_LE(twoHours, 1202);
  EXPECT_EQ(FirstTextOf(dir / "day2.json", "Value"), "30/30") << "the new day resets the stamina";
  EXPECT_TRUE(DumpShows(dir / "again.json", "今日已签到，明天再来吧"));
  // The button's absence is the real check; the message alone would not show that the reward
  // cannot be claimed again.
  EXPECT_FALSE(DumpShows(dir / "again.json", "领取")) << "day 2 is taken once";
  EXPECT_FALSE(DumpShows(dir / "back.json", "离线收益")) << "a clock set back offers nothing";
  EXPECT_TRUE(DumpShows(dir / "back.json", "现在还没有收益，请等会再来吧"));

  auto stored = [&](const char* key) { return prefs({"get", key}).out; };
  EXPECT_EQ(stored("SignInDaysKey"), "{\"key\":\"SignInDaysKey\",\"type\":\"int\",\"value\":2}\n");
  // Day 1 500, day 2 1000, two hours and then the eight-hour cap at 600 an hour.
  EXPECT_EQ(stored("goldNumberData"), "{\"key\":\"goldNumberData\",\"type\":\"int\",\"value\":" +
                                          std::to_string(500 + 1000 + twoHours + 4800) + "}\n");
  EXPECT_EQ(stored("diamondNumberData"), "{\"key\":\"diamondNumberData\",\"type\":\"int\",\"value\":60}\n");
}

TEST_F(SiegeAppTest, StaminaDropsOnTheMarchAndComesBackWithTheClock) {
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool";
  const std::string data = (dir / "data").string();
  ASSERT_EQ(RunProgram(tool, {"prefs", "--data-dir", data, "--enc", "set", "GameLevel", "8"}, dir).code, 0);
  // Both calls use the same data folder, so the second run continues from what the first one
  // saved. Both also start at 10:00 again, whatever time the first run ended at.
  auto run = [&](const std::string& name, const std::string& lines) {
    fs::path script = Write(name, lines);
    auto args = Base();
    args.insert(args.end(),
                {"--headless", "--now", "2026-12-26T10:00:00+08:00", "--script", script.string()});
    return Run(args);
  };
  const std::string home = (dir / "home.json").string(), back = (dir / "back.json").string();
  // The launch's sign-in is left unopened: its popup is closed with the back key.
  Result march = run("march.txt", "160 key escape\n200 tap-text 出征\n260 dump " + home + "\n270 quit\n");
  ASSERT_EQ(march.code, 0) << march.err;
  // The dump is taken 60 frames after 出征, so despite its name home.json must show the battle.
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "home.json"))["scene"], "Expedition");
  // A full 30 less the 5 that one march costs.
  EXPECT_EQ(RunProgram(tool, {"prefs", "--data-dir", data, "get", "StaminaRecord"}, dir).out,
            "{\"key\":\"StaminaRecord\",\"type\":\"string\",\"value\":\"25\"}\n");

  // Two points in ten minutes means one every 300 s, so 600 s would be the bare minimum. The
  // stamina was spent a few seconds after 10:00 in the first run, and the extra 10 s cover that
  // delay: 25 + 2 = 27.
  Result later = run("later.txt", "160 key escape\n170 clock +610\n240 dump " + back + "\n250 quit\n");
  ASSERT_EQ(later.code, 0) << later.err;
  EXPECT_EQ(FirstTextOf(dir / "back.json", "Value"), "27/30") << "two points back in ten minutes";
}

TEST_F(SiegeAppTest, NowMustBeAnIsoTimeWithItsOffset) {
  // The second value lacks nothing but the offset, so it shows that a local time is not accepted;
  // it would mean different moments on different machines. The first lacks the T and the seconds
  // too, and the third is no time at all.
  for (const char* bad : {"2026-12-26 10:00", "2026-12-26T10:00:00", "yesterday"}) {
    auto args = Base();
    // The two frames matter only if a bad value is accepted: the run then ends quickly with
    // another exit code instead of hanging the test.
    args.insert(args.end(), {"--headless", "--frames", "2", "--now", bad});
    Result r = Run(args);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_NE(r.err.find("--now needs an ISO 8601 time with its offset"), std::string::npos) << r.err;
  }
}
