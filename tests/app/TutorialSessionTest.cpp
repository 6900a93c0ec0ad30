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

// The first widget named name in the dump (depth first), or null.
const nlohmann::json* Named(const nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("children"))
    for (const auto& child : node["children"])
      if (const nlohmann::json* hit = Named(child, name)) return hit;
  return nullptr;
}

// What the dump's tutorial overlay says: its text box's text ("" without
// text), or nullopt when no step shows.
std::optional<std::string> StepText(const fs::path& dump) {
  const nlohmann::json tree = nlohmann::json::parse(Slurp(dump));
  for (const auto& w : tree["widgets"]) {
    if (w.value("name", "") != "GuideOverlay" || !Named(w, "ClickThrough")) continue;
    const nlohmann::json* text = Named(w, "Text");
    return text ? text->value("text", "") : "";
  }
  return std::nullopt;
}

class TutorialSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("siege_tutorial_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = (dir / "data").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // One run of the game on the saved game so far; bot: the reference player plays the fights.
  void Play(const std::string& name, const std::vector<std::string>& lines, bool bot) {
    std::string script;
    for (const auto& l : lines) script += l + "\n";
    std::ofstream(dir / (name + ".txt")) << script;
    std::vector<std::string> args = {"--data-dir",
                                     data,
                                     "--assets",
                                     SIEGE_SOURCE_DIR "/assets",
                                     "--headless",
                                     "--seed",
                                     "3",
                                     "--now",
                                     "2026-12-26T10:00:00+08:00",
                                     "--script",
                                     (dir / (name + ".txt")).string()};
    if (bot) args.push_back("--bot");
    const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege", args, dir, "SIEGE_AUDIO=off ");
    EXPECT_EQ(r.code, 0) << name << ": " << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
  }
  // Taps whatever the tutorial highlights, count times, every gap frames from
  // first; the frame before each tap the screen is dumped.
  std::vector<std::string> FollowHoles(const std::string& name, int first, int count, int gap = 80) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
      const int at = first + k * gap;
      lines.push_back(std::to_string(at - 1) + " dump " + Dump(name, k));
      lines.push_back(std::to_string(at) + " tap-name ClickThrough");
    }
    return lines;
  }
  std::string Dump(const std::string& name, int k) {
    return (dir / (name + std::to_string(k) + ".json")).string();
  }
  // The tutorial fights' hint buttons (all in one place) and the result's plain claim, every so often.
  static void BattleTaps(std::vector<std::string>& lines, int from, int to,
                         std::vector<std::pair<int, int>> quiet) {
    for (int f = from; f < to; f += 25) {
      bool skip = false;
      for (auto [a, b] : quiet) skip |= f >= a && f <= b;
      const int phase = (f - from) % 100;
      if (!skip && phase % 50 == 0) lines.push_back(std::to_string(f) + " tap 865 1710");
      if (!skip && phase == 25) lines.push_back(std::to_string(f) + " tap 540 1370");
    }
  }
  std::string Pref(const std::string& key, bool encrypted = false) {
    std::vector<std::string> args = {"prefs", "--data-dir", data};
    if (encrypted) args.push_back("--enc");
    args.insert(args.end(), {"get", key});
    return RunProgram(SIEGE_BINARY_DIR "/app/siege-tool", args, dir).out;
  }
  static std::string IntLine(const std::string& key, int v) {
    return "{\"key\":\"" + key + "\",\"type\":\"int\",\"value\":" + std::to_string(v) + "}\n";
  }

  fs::path dir;
  std::string data;
};

// A new player from an empty data folder: the bot plays the tutorial fights
// while their hints are answered, and at home only the highlighted widget is
// ever tapped. The fourth fight and level 5 are skipped through the saved
// game (the military tab opens after level 5).
TEST_F(TutorialSessionTest, ANewPlayerFollowsOnlyTheHolesThroughTheFirstTwentySevenSteps) {
  // The first two fights, straight from the first launch, then home.
  std::vector<std::string> fights;
  BattleTaps(fights, 100, 7300, {});
  fights.push_back("7390 dump " + Dump("fights", 0));
  fights.push_back("7400 quit");
  Play("fights", fights, true);
  EXPECT_EQ(StepText(Dump("fights", 0)), "张角愿意追随你，快去招募他") << "home after the second fight";

  // Steps 1-10, then the third fight: the hero's march and the lightning (which marks step 10).
  std::vector<std::string> heroes = FollowHoles("heroes", 130, 10);
  BattleTaps(heroes, 900, 3250, {{1380, 1460}, {3080, 3160}});
  heroes.push_back("1405 drag 540 1430 230 1000 30");
  heroes.push_back("3105 drag 116 1810 430 690 30");
  heroes.push_back("3300 quit");
  Play("heroes", heroes, true);
  const std::vector<std::string> heroTexts = {"张角愿意追随你，快去招募他",
                                              "集齐武将碎片，即可招募该武将",
                                              "",
                                              "查看武将详情",
                                              "主公，升级武将可提高武将各项属性",
                                              "觉醒武将可大幅度提升武将技能强度",
                                              "",
                                              "让张角上阵",
                                              "我们去看看武将有多强吧",
                                              ""};
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(StepText(Dump("heroes", k)), heroTexts[size_t(k)]) << "step " << k + 1;
  EXPECT_EQ(Pref("GuideStep_10"), IntLine("GuideStep_10", 1)) << "the third fight marks step 10";

  // Steps 11-17: the shop's free chest and the second hero, then the fourth fight starts.
  std::vector<std::string> shop = FollowHoles("shop", 130, 7);
  shop.push_back("700 quit");  // the last step's show has ended
  Play("shop", shop, false);
  EXPECT_EQ(StepText(Dump("shop", 0)), "主公，来抽取武将碎片吧");
  EXPECT_EQ(StepText(Dump("shop", 1)), "来进行一次免费抽奖吧！");

  // Steps 18-27 once the military tab is open.
  ASSERT_EQ(RunProgram(SIEGE_BINARY_DIR "/app/siege-tool",
                       {"prefs", "--data-dir", data, "--enc", "set", "GameLevel", "6"}, dir)
                .code,
            0);
  std::vector<std::string> military = FollowHoles("military", 130, 10);
  military.push_back("940 quit");
  Play("military", military, false);
  EXPECT_EQ(StepText(Dump("military", 0)), "主公，成就春秋霸业，兵强马壮可不能少");
  EXPECT_EQ(StepText(Dump("military", 8)), "经主公调教，军队已不可同日而语，让我们马上加入战斗");

  for (int step = 1; step <= 27; ++step) {
    const std::string key = "GuideStep_" + std::to_string(step);
    EXPECT_EQ(Pref(key), IntLine(key, 1));
  }
  EXPECT_EQ(Pref("GuideStep_28"), "") << "the branch steps wait for level 11";
}

}  // namespace
