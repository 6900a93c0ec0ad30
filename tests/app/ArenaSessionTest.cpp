/*
 * Plays the built game headless through timed scripts and checks the widget dumps and saved
 * preferences it leaves behind. Each test makes its own data directory, seeds a save with
 * siege-tool, writes a script, runs the game to its quit command and then reads the results. A
 * fixed seed and start time make exact texts and scores repeatable. Script lines begin with a
 * frame number, about 60 to the second, and the gaps between them give popups, scene changes and
 * battles time to finish, so a slower animation may need later frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandRunner.h"
#include "app/WidgetDump.h"

namespace {

namespace fs = std::filesystem;
using siege::apptest::RunProgram;
using siege::apptest::Slurp;
using siege::apptest::dump::CountNamed;
using siege::apptest::dump::Shows;
using siege::apptest::dump::TextAt;

// A player past level 20 opens the arena tab (after the launch's sign-in),
// looks at the line-up, renames themself for free by typing into the name
// field, and starts a match, which ends in the arena battle.
TEST(ArenaSessionTest, OpensTheArenaRenamesThePlayerAndEntersAMatch) {
  // The process id keeps parallel runs apart, and remove_all clears leftovers of an earlier
  // process with the same id. A failed ASSERT returns before the removal at the end, so the script
  // and dumps then stay on disk.
  const fs::path dir = fs::temp_directory_path() / ("siege_arena_session_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool", data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    // The shared arguments go in front, so prefs({"get", "HeroUp"}) runs siege-tool prefs
    // --data-dir <data> get HeroUp. The game is started with the same data directory, so it reads
    // what is set here.
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  // The level is set with --enc and takes no type word, unlike the plain preferences below, which
  // name int or string before the value.
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "22"}).code, 0);
  // One hero, up in the campaign: the arena's first visit copies it into the arena line-up.
  ASSERT_EQ(prefs({"set", "HeroAO101", "int", "1"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroLevel101", "string", "1,1"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroUp", "int", "101"}).code, 0);

  // Screenshots go to the build directory and outlast the test, while the dumps in the temporary
  // directory are removed with it.
  const fs::path shots = fs::path(SIEGE_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const auto at = [&](const char* name) { return (dir / name).string(); };
  const auto shot = [&](const char* name) { return (shots / name).string(); };
  std::string script = "160 dump " + at("launch.json") +
                       "\n170 tap-text 领取\n210 tap-text 领取\n250 key escape\n"
                       "300 tap-text 竞技场\n"
                       "360 screenshot " +
                       shot("session_arena_page.png") + "\n370 dump " + at("page.json") +
                       "\n380 tap 902 247   # the pencil by the name\n"
                       "420 screenshot " +
                       shot("session_arena_rename.png") + "\n430 tap 540 890   # the name field\n";
  // The field holds the guest name, "游客" and six digits: clear it.
  for (int i = 0; i < 8; ++i) script += std::to_string(440 + i) + " key backspace\n";
  // Enter ends the typing before the confirm button is tapped, and Escape at 590 closes the
  // line-up so that the match button can be reached. The search gets 460 frames, nearly 8 seconds,
  // before the dump at 1100. The script quits soon after the battle scene opens, so this match
  // isn't played out.
  script += "450 type 常山少年\n452 key enter\n460 tap-text 确定修改\n520 dump " + at("renamed.json") +
            "\n530 tap-text 阵容\n580 screenshot " + shot("session_arena_lineup.png") + "\n585 dump " +
            at("lineup.json") +
            "\n590 key escape\n"
            "640 tap-text 开始匹配\n1100 dump " +
            at("matched.json") + "\n1110 tap-text 进入战斗\n1200 dump " + at("battle.json") + "\n1220 quit\n";
  // The unnamed stream is closed at the end of this statement, so the whole script is on disk
  // before the game starts.
  std::ofstream(dir / "arena.txt") << script;
  const auto r =
      RunProgram(SIEGE_BINARY_DIR "/app/siege",
                 {"--data-dir", data, "--assets", SIEGE_SOURCE_DIR "/assets", "--headless", "--seed", "7",
                  "--now", "2026-12-26T10:00:00+08:00", "--script", (dir / "arena.txt").string()},
                 dir, "SIEGE_AUDIO=off ");
  // Later checks read dumps that a failed run may not have written, so the test stops here and
  // prints the game's error output.
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_TRUE(Shows(dir / "launch.json", "第1天")) << "the sign-in comes first";
  EXPECT_EQ(TextAt(dir / "page.json", "ArenaPanel/解锁/text_Time"), "剩余次数:5/5");
  // A rfind from position 0 that returns 0 means "starts with". The digits after the guest name
  // are not pinned.
  EXPECT_EQ(TextAt(dir / "page.json", "ArenaPanel/解锁/headerName").rfind("游客", 0), 0u);
  EXPECT_EQ(CountNamed(dir / "page.json", "placingObj"), 50) << "the top fifty (the player is not ranked)";
  EXPECT_TRUE(Shows(dir / "page.json", "未上榜"));
  EXPECT_EQ(TextAt(dir / "renamed.json", "ArenaPanel/解锁/headerName"), "常山少年");
  EXPECT_EQ(TextAt(dir / "renamed.json", "playerRankItem/playerName"), "常山少年");
  EXPECT_EQ(CountNamed(dir / "lineup.json", "ArenaHeroCard"), 1)
      << "the campaign's hero, copied on the first visit";
  EXPECT_TRUE(Shows(dir / "matched.json", "匹配成功"));
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "battle.json"))["scene"], "ExpeditionArena");
  EXPECT_FALSE(Shows(dir / "battle.json", "竞技场匹配")) << "the matching popup stays home";

  // Runs siege-tool after the game has exited, so these checks see what reached the disk and not
  // what the game held in memory.
  auto stored = [&](const char* key) { return prefs({"get", key}).out; };
  EXPECT_EQ(stored("PlayerNameRecord"),
            "{\"key\":\"PlayerNameRecord\",\"type\":\"string\",\"value\":\"常山少年\"}\n");
  EXPECT_EQ(stored("IsFirstChangeName"), "{\"key\":\"IsFirstChangeName\",\"type\":\"int\",\"value\":1}\n")
      << "the free change is used";
  // The seed wrote HeroUp and not ArenaHeroUp, so a 101 here must have been put there by the game.
  EXPECT_EQ(stored("ArenaHeroUp"), "{\"key\":\"ArenaHeroUp\",\"type\":\"int\",\"value\":101}\n");
  EXPECT_EQ(stored("Arena_Times"), "{\"key\":\"Arena_Times\",\"type\":\"int\",\"value\":1}\n");
  // The page showed 5/5 before the match, and entering one leaves 4.
  EXPECT_EQ(stored("ArenaCurrentTime"), "{\"key\":\"ArenaCurrentTime\",\"type\":\"int\",\"value\":4}\n");
  fs::remove_all(dir);
}

// The whole road: the arena tab, a rename, a match won by the bot, the page
// with the dan score, placing and pass-card score the win brought; a second
// run on the same data shows them again, and a week later the pass card
// starts its next season once.
TEST(ArenaSessionTest, AWonMatchMovesTheDanPlacingAndPassCardAndSurvivesARestart) {
  // The directory name differs from the first test's, so both can run in one process without
  // sharing a save.
  const fs::path dir = fs::temp_directory_path() / ("siege_arena_road_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool", data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "22"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroAO101", "int", "1"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroLevel101", "string", "1,1"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroUp", "int", "101"}).code, 0);
  // No chapter-arrival dialogue stands in the way.
  for (const char* chapter : {"1", "2", "3"})
    ASSERT_EQ(prefs({"set", std::string("是否展示过主线剧情") + chapter, "int", "1"}).code, 0);

  const fs::path shots = fs::path(SIEGE_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const auto at = [&](const char* name) { return (dir / name).string(); };
  const auto shot = [&](const char* name) { return (shots / name).string(); };
  auto run = [&](const std::string& script, const char* now) {
    // Opening the stream empties the file, so the second script replaces the first. The data
    // directory is left alone between calls, which is what makes the second run a restart on the
    // same save.
    std::ofstream(dir / "road.txt") << script;
    return RunProgram(SIEGE_BINARY_DIR "/app/siege",
                      {"--data-dir", data, "--assets", SIEGE_SOURCE_DIR "/assets", "--headless", "--seed",
                       "7", "--now", now, "--bot", "--script", (dir / "road.txt").string()},
                      dir, "SIEGE_AUDIO=off ");
  };

  // The bot wins the 1v1 in about 85 s of battle (some 5100 frames); the
  // result opens a second after the end.
  std::string first = "170 tap-text 领取\n210 tap-text 领取\n250 key escape\n300 tap-text 竞技场\n370 dump " +
                      at("page.json") + "\n380 tap 902 247   # the pencil by the name\n430 tap 540 890\n";
  // One backspace a frame, 440 to 447, all before the typing at 450. The count is in characters,
  // two plus six digits, although the two take six bytes in UTF-8.
  for (int i = 0; i < 8; ++i) first += std::to_string(440 + i) + " key backspace\n";
  // The battle is entered at 1110, so some 5100 frames of fighting and the one-second wait bring
  // the result up near 6270. Reading it at 7000 leaves about 730 frames to spare; a longer battle
  // would need every later frame moved. A screenshot and a dump may share a frame, as at 1400, and
  // then show the same moment.
  first +=
      "450 type 白马义从\n452 key enter\n460 tap-text 确定修改\n640 tap-text 开始匹配\n1110 tap-text "
      "进入战斗\n"
      "1400 screenshot " +
      shot("session_arena_battle.png") + "\n1400 dump " + at("battle.json") + "\n7000 screenshot " +
      shot("session_arena_result.png") + "\n7000 dump " + at("result.json") +
      "\n7010 tap-text 普通领取\n7300 dump " + at("back.json") +
      "\n7310 tap-text 领取   # the dan reward the win reached\n7350 tap-text 领取\n7400 screenshot " +
      shot("session_arena_page_after_win.png") + "\n7400 dump " + at("after.json") + "\n7410 quit\n";
  auto r = run(first, "2026-12-26T10:00:00+08:00");
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_EQ(TextAt(dir / "page.json", "解锁/headerDan"), "青铜1  0分");
  EXPECT_TRUE(Shows(dir / "page.json", "未上榜"));
  // The starting values, 0 points and 0/10, are pinned so that the 30 points and 5/10 further down
  // can be put down to the one win.
  EXPECT_EQ(TextAt(dir / "page.json", "UIPassCard/进度条文字"), "0/10");
  EXPECT_EQ(TextAt(dir / "battle.json", "ArenaPlayerInfo0/Name"), "白马义从");
  EXPECT_NE(TextAt(dir / "battle.json", "ArenaPlayerInfo1/Name"), "") << "the opponent's banner";
  EXPECT_TRUE(Shows(dir / "result.json", "大获全胜"));
  EXPECT_EQ(TextAt(dir / "result.json", "ArenaGameOverDanDisplay/Score"), "30 / 99");
  EXPECT_EQ(TextAt(dir / "back.json", "段位提升获取奖励弹窗/Container/段位名"), "青铜1");
  // The win's 30 points pass the board's last entry (24): 150th of 151.
  for (const char* dump : {"back.json", "after.json"}) {
    // Names the dump in a failure message, since both passes make the same checks. The first dump
    // has the dan reward popup open and the second comes after it was taken, so equal values show
    // that taking the reward changes neither score nor placing.
    SCOPED_TRACE(dump);
    EXPECT_EQ(nlohmann::json::parse(Slurp(dir / dump))["scene"], "merge");
    EXPECT_EQ(TextAt(dir / dump, "解锁/headerName"), "白马义从");
    EXPECT_EQ(TextAt(dir / dump, "解锁/headerDan"), "青铜1  30分");
    EXPECT_EQ(TextAt(dir / dump, "playerRankItem/placingObj/placlingText"), "150");
    EXPECT_FALSE(Shows(dir / dump, "未上榜"));
    EXPECT_EQ(TextAt(dir / dump, "UIPassCard/进度条文字"), "5/10");
  }
  EXPECT_FALSE(Shows(dir / "after.json", "段位提升")) << "the dan reward was taken";

  auto stored = [&](const char* key) { return prefs({"get", key}).out; };
  // The value is pasted in as JSON, so a number is passed bare, as 30, and a string must bring its
  // own quotes. The closing newline is part of the tool's output.
  auto line = [](const char* key, const char* type, const std::string& v) {
    return std::string("{\"key\":\"") + key + "\",\"type\":\"" + type + "\",\"value\":" + v + "}\n";
  };
  EXPECT_EQ(stored("danNumberData"), line("danNumberData", "int", "30"));
  EXPECT_EQ(stored("passCardNumberData"), line("passCardNumberData", "int", "5"));
  EXPECT_EQ(stored("RankWinTime"), line("RankWinTime", "int", "1"));
  EXPECT_EQ(stored("PlayerNameRecord"), line("PlayerNameRecord", "string", "\"白马义从\""));
  // An empty output means the season has not been recorded at this point; the record turns up as 2
  // after the week's jump.
  EXPECT_EQ(stored("PassCardSeasonRecord"), "") << "still the first season";

  // A second run twenty minutes later: the same values; then a week passes
  // with the pass card open, which starts season 2 once.
  const std::string second = "200 tap-text 竞技场\n260 screenshot " + shot("session_arena_page_restart.png") +
                             "\n260 dump " + at("restart.json") + "\n300 popup 通行证奖励弹窗\n340 dump " +
                             at("pass.json") + "\n350 clock +604800\n420 dump " + at("season.json") +
                             "\n430 key escape\n500 popup 通行证奖励弹窗\n560 dump " + at("again.json") +
                             "\n570 quit\n";
  // The same date as the first run, whose sign-in is already taken, so this script goes straight
  // to the arena tab. The clock command adds 604800 seconds, 7 × 86400, while the pass card is
  // open.
  r = run(second, "2026-12-26T10:20:00+08:00");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(TextAt(dir / "restart.json", "解锁/headerName"), "白马义从");
  EXPECT_EQ(TextAt(dir / "restart.json", "解锁/headerDan"), "青铜1  30分");
  EXPECT_EQ(TextAt(dir / "restart.json", "playerRankItem/placingObj/placlingText"), "150");
  EXPECT_EQ(TextAt(dir / "restart.json", "UIPassCard/进度条文字"), "5/10");
  // Read before the clock jump: the restart alone has kept season 1 and its 5 points.
  EXPECT_TRUE(Shows(dir / "pass.json", "第1赛季"));
  EXPECT_TRUE(Shows(dir / "pass.json", "通行证积分 5"));
  for (const char* dump : {"season.json", "again.json"}) {
    // The first dump shows the popup that was open during the jump, the second the same popup
    // closed and opened again. Season 2 in both means that reopening doesn't start another season.
    SCOPED_TRACE(dump);
    EXPECT_TRUE(Shows(dir / dump, "第2赛季"));
    EXPECT_TRUE(Shows(dir / dump, "通行证积分 0"));
  }
  EXPECT_EQ(stored("PassCardSeasonRecord"), line("PassCardSeasonRecord", "int", "2")) << "one new season";
  // The new season sets the pass card's score back from 5 to 0, on disk as well as on screen.
  EXPECT_EQ(stored("passCardNumberData"), line("passCardNumberData", "int", "0"));
  EXPECT_EQ(stored("danNumberData"), line("danNumberData", "int", "30")) << "the dan score stays";
  fs::remove_all(dir);
}

}  // namespace
