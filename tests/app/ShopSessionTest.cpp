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

// The shop half of a player's two days on a scripted clock (the sign-in,
// offline income, the clock set back and stamina have their sessions in
// SiegeAppTest): free gold twice for watched ads with the cooldown waited
// out on the clock, the daily box with its fly-in, then the next day's
// fresh counts and sign-in.
TEST(ShopSessionTest, FreeGoldTwiceADailyBoxAndTheNextDaysFreshCounts) {
  const fs::path dir = fs::temp_directory_path() / ("siege_shop_session_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool", data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "8"}).code, 0);
  // Past the free first click: every free-gold take is a watched ad.
  ASSERT_EQ(prefs({"set", "第一次出两个貂蝉Key", "int", "0"}).code, 0);

  const auto at = [&](const char* name) { return (dir / name).string(); };
  // The simulated ad runs 20 s of unscaled time (1200 frames) before 关闭广告 grants it.
  const std::string gold = "800 1361";  // the free-gold button
  const std::string script = "160 dump " + at("launch.json") +
                             "\n170 tap-text 领取\n210 tap-text 领取\n250 key escape\n"
                             "300 tap-text 商店\n"
                             "350 tap " +
                             gold + "\n360 dump " + at("ad.json") + "\n1560 tap-text 关闭广告\n1600 dump " +
                             at("first.json") + "\n1610 tap-text 领取\n1660 dump " + at("cooldown.json") +
                             "\n1670 clock +60\n"
                             "1700 tap " +
                             gold +
                             "\n2910 tap-text 关闭广告\n2950 tap-text 领取\n"
                             "3000 tap 885 1595   # the daily box, the first one without an ad\n"
                             "3090 dump " +
                             at("chest.json") + "\n3100 tap-text 领取\n3135 dump " + at("fly.json") +
                             "\n3200 clock +86400\n3210 dump " + at("nextday.json") +
                             "\n3220 tap-text 主城\n3270 tap-text 明日送貂蝉\n3320 tap-text 领取\n"
                             "3360 tap-text 领取\n3400 quit\n";
  std::ofstream(dir / "shop.txt") << script;
  const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege",
                            {"--data-dir", data, "--assets", SIEGE_SOURCE_DIR "/assets", "--headless",
                             "--now", "2026-12-26T10:00:00+08:00", "--script", (dir / "shop.txt").string()},
                            dir, "SIEGE_AUDIO=off ");
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_TRUE(Shows(dir / "launch.json", "第1天"));
  EXPECT_TRUE(Shows(dir / "ad.json", "关闭广告")) << "the free gold plays an ad";
  // The amount on the button is what the next take grants; each take draws the next.
  auto amount = [&](const char* dump) {
    const std::string text = TextAt(dir / dump, "FreeGold/Amount");
    EXPECT_EQ(text.rfind("x", 0), 0u) << text;
    return text.size() > 1 ? std::stoi(text.substr(1)) : 0;
  };
  const int takes = amount("ad.json") + amount("cooldown.json");
  EXPECT_TRUE(Shows(dir / "first.json", "恭喜获得"));
  EXPECT_EQ(TextAt(dir / "cooldown.json", "FreeGold/Times"), "剩余免费次数:9/10");
  EXPECT_EQ(TextAt(dir / "cooldown.json", "FreeGold/CdDisplay/Text").rfind("00:5", 0), 0u)
      << "a minute's cooldown: " << TextAt(dir / "cooldown.json", "FreeGold/CdDisplay/Text");
  EXPECT_TRUE(Shows(dir / "chest.json", "开箱奖励"));
  EXPECT_GT(CountNamed(dir / "fly.json", "Item"), 0) << "the box's rewards fly to the counters";
  EXPECT_EQ(TextAt(dir / "nextday.json", "FreeGold/Times"), "剩余免费次数:10/10") << "a new day, ten again";
  EXPECT_EQ(TextAt(dir / "nextday.json", "DailyBox/Times"), "剩余免费次数：10/10");

  auto stored = [&](const char* key) { return prefs({"get", key}).out; };
  auto intLine = [](const char* key, int64_t v) {
    return std::string("{\"key\":\"") + key + "\",\"type\":\"int\",\"value\":" + std::to_string(v) + "}\n";
  };
  EXPECT_EQ(stored("SignInDaysKey"), intLine("SignInDaysKey", 2));
  EXPECT_EQ(stored("ShopGetGoldCurrentTime"), intLine("ShopGetGoldCurrentTime", 10));
  // Reset once: the next boundary is midnight of 2026-12-28, UTC+8.
  EXPECT_EQ(stored("GetGoldTwentyFour"), intLine("GetGoldTwentyFour", 1798387200));
  // Sign-in 500 and 1000, two free golds, the box's 1000 or 2000; its 10 diamonds.
  const std::string goldLine = stored("goldNumberData");
  EXPECT_TRUE(goldLine == intLine("goldNumberData", 1500 + takes + 1000) ||
              goldLine == intLine("goldNumberData", 1500 + takes + 2000))
      << goldLine;
  EXPECT_EQ(stored("diamondNumberData"), intLine("diamondNumberData", 10));
  fs::remove_all(dir);
}

}  // namespace
