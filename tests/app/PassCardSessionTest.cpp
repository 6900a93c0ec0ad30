#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

namespace fs = std::filesystem;
using siege::apptest::RunProgram;
using siege::apptest::Slurp;

void Texts(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.contains("text") && node["text"].is_string()) out.push_back(node["text"]);
  if (node.contains("children"))
    for (const auto& child : node["children"]) Texts(child, out);
}

bool Shows(const fs::path& dump, const std::string& text) {
  std::vector<std::string> texts;
  const nlohmann::json tree = nlohmann::json::parse(Slurp(dump));
  for (const auto& w : tree["widgets"]) Texts(w, texts);
  for (const auto& t : texts)
    if (t == text) return true;
  return false;
}

// A player at level 25 with 25 pass-card points opens the pass card: the first
// look keeps the points, the free reward of tier 3 is taken, its ad reward
// after a watched ad, and a week later the open popup starts season 2 once.
TEST(PassCardSessionTest, ClaimsTierThreeAndTheNextSeasonStartsOnce) {
  const fs::path dir = fs::temp_directory_path() / ("siege_pass_card_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool", data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "25"}).code, 0);
  ASSERT_EQ(prefs({"set", "passCardNumberData", "int", "25"}).code, 0);

  const auto at = [&](const char* name) { return (dir / name).string(); };
  // The simulated ad runs 20 s (1200 frames) before 关闭广告 grants it.
  const std::string script = std::string("200 popup 通行证奖励弹窗\n") + "260 dump " + at("open.json") +
                             "\n270 tap-text 领取\n300 dump " + at("granted.json") +
                             "\n310 tap-text 领取\n350 tap-text 看广告\n1570 tap-text 关闭广告\n"
                             "1610 tap-text 领取\n1650 dump " +
                             at("both.json") + "\n1660 clock +604800\n1700 dump " + at("season.json") +
                             "\n1710 quit\n";
  std::ofstream(dir / "pass.txt") << script;
  const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege",
                            {"--data-dir", data, "--assets", SIEGE_SOURCE_DIR "/assets", "--headless",
                             "--now", "2026-12-26T10:00:00+08:00", "--script", (dir / "pass.txt").string()},
                            dir, "SIEGE_AUDIO=off ");
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_TRUE(Shows(dir / "open.json", "第1赛季"));
  EXPECT_TRUE(Shows(dir / "open.json", "通行证积分 25")) << "the first season check keeps the points";
  // The season starts at its first read: the arena tab's badge asks at launch, a few seconds before.
  EXPECT_TRUE(Shows(dir / "open.json", "倒计时6d:23:59:57"));
  EXPECT_TRUE(Shows(dir / "granted.json", "恭喜获得"));
  EXPECT_TRUE(Shows(dir / "both.json", "已领取"));
  EXPECT_TRUE(Shows(dir / "season.json", "第2赛季"));
  EXPECT_TRUE(Shows(dir / "season.json", "通行证积分 0"));

  auto stored = [&](const char* key) { return prefs({"get", key}).out; };
  auto line = [](const char* key, const char* type, const std::string& v) {
    return std::string("{\"key\":\"") + key + "\",\"type\":\"" + type + "\",\"value\":" + v + "}\n";
  };
  // Tier 3: 300 gold free, 8 diamonds for the ad; then the week was over.
  EXPECT_EQ(stored("goldNumberData"), line("goldNumberData", "int", "300"));
  EXPECT_EQ(stored("diamondNumberData"), line("diamondNumberData", "int", "8"));
  EXPECT_EQ(stored("passCardNumberData"), line("passCardNumberData", "int", "0"));
  EXPECT_EQ(stored("PassCardSeasonRecord"), line("PassCardSeasonRecord", "int", "2"))
      << "one reset, not one a frame";
  EXPECT_EQ(stored("PassCardNormalRewardRecord"), line("PassCardNormalRewardRecord", "string", "\"\""));
  fs::remove_all(dir);
}

// A popup name no screen registered stops the script like a missing label.
TEST(PassCardSessionTest, UnknownPopupNameStopsTheScript) {
  const fs::path dir = fs::temp_directory_path() / ("siege_pass_card_bad_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "bad.txt") << "10 popup 没有这个弹窗\n20 quit\n";
  const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege",
                            {"--data-dir", (dir / "data").string(), "--assets", SIEGE_SOURCE_DIR "/assets",
                             "--headless", "--script", (dir / "bad.txt").string()},
                            dir, "SIEGE_AUDIO=off ");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("bad.txt:1: no popup named '没有这个弹窗'"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

}  // namespace
