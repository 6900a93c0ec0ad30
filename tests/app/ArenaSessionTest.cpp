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
  const fs::path dir = fs::temp_directory_path() / ("siege_arena_session_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool", data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "22"}).code, 0);
  // One hero, up in the campaign: the arena's first visit copies it into the arena line-up.
  ASSERT_EQ(prefs({"set", "HeroAO101", "int", "1"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroLevel101", "string", "1,1"}).code, 0);
  ASSERT_EQ(prefs({"set", "HeroUp", "int", "101"}).code, 0);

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
  script += "450 type 常山少年\n452 key enter\n460 tap-text 确定修改\n520 dump " + at("renamed.json") +
            "\n530 tap-text 阵容\n580 screenshot " + shot("session_arena_lineup.png") + "\n585 dump " +
            at("lineup.json") +
            "\n590 key escape\n"
            "640 tap-text 开始匹配\n1100 dump " +
            at("matched.json") + "\n1110 tap-text 进入战斗\n1200 dump " + at("battle.json") + "\n1220 quit\n";
  std::ofstream(dir / "arena.txt") << script;
  const auto r =
      RunProgram(SIEGE_BINARY_DIR "/app/siege",
                 {"--data-dir", data, "--assets", SIEGE_SOURCE_DIR "/assets", "--headless", "--seed", "7",
                  "--now", "2026-12-26T10:00:00+08:00", "--script", (dir / "arena.txt").string()},
                 dir, "SIEGE_AUDIO=off ");
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_TRUE(Shows(dir / "launch.json", "第1天")) << "the sign-in comes first";
  EXPECT_EQ(TextAt(dir / "page.json", "ArenaPanel/解锁/text_Time"), "剩余次数:5/5");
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

  auto stored = [&](const char* key) { return prefs({"get", key}).out; };
  EXPECT_EQ(stored("PlayerNameRecord"),
            "{\"key\":\"PlayerNameRecord\",\"type\":\"string\",\"value\":\"常山少年\"}\n");
  EXPECT_EQ(stored("IsFirstChangeName"), "{\"key\":\"IsFirstChangeName\",\"type\":\"int\",\"value\":1}\n")
      << "the free change is used";
  EXPECT_EQ(stored("ArenaHeroUp"), "{\"key\":\"ArenaHeroUp\",\"type\":\"int\",\"value\":101}\n");
  EXPECT_EQ(stored("Arena_Times"), "{\"key\":\"Arena_Times\",\"type\":\"int\",\"value\":1}\n");
  EXPECT_EQ(stored("ArenaCurrentTime"), "{\"key\":\"ArenaCurrentTime\",\"type\":\"int\",\"value\":4}\n");
  fs::remove_all(dir);
}

}  // namespace
