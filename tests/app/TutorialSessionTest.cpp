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
  // The saved game's progress jumps to level, as between two sessions.
  void SetGameLevel(int level) {
    ASSERT_EQ(
        RunProgram(SIEGE_BINARY_DIR "/app/siege-tool",
                   {"prefs", "--data-dir", data, "--enc", "set", "GameLevel", std::to_string(level)}, dir)
            .code,
        0);
  }
  static std::string IntLine(const std::string& key, int v) {
    return "{\"key\":\"" + key + "\",\"type\":\"int\",\"value\":" + std::to_string(v) + "}\n";
  }

  fs::path dir;
  std::string data;
};

// A new player from an empty data folder: the bot plays the tutorial fights
// while their hints are answered, and at home only the highlighted widget is
// ever tapped, besides the sign-in and the story's 继续. The fourth fight
// and the levels after it are skipped through the saved game (the military
// tab opens after level 5, the branch line after 10, the arena after 20).
TEST_F(TutorialSessionTest, ANewPlayerFollowsOnlyTheHolesThroughAllThirtySevenSteps) {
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
  SetGameLevel(6);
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

  // Levels 6-18 are not played: playing them is out of a test's reach, so the
  // saved game jumps to the first level of chapter 3 (the branch line is open
  // from level 11). The day's sign-in comes first, then the chapter's arrival
  // dialogue, which the branch steps wait for; then steps 28-32, the last of
  // which enters the branch fight, whose own dialogue is played.
  SetGameLevel(19);
  std::vector<std::string> branch = {"170 tap-text 领取", "210 tap-text 领取", "250 key escape",
                                     "300 tap-text 继续", "360 tap-text 继续"};
  for (const std::string& line : FollowHoles("branch", 500, 5)) branch.push_back(line);
  branch.insert(branch.end(),
                {"960 tap-text 继续", "1020 tap-text 继续", "1110 dump " + Dump("branch", 5), "1120 quit"});
  Play("branch", branch, false);
  EXPECT_EQ(StepText(Dump("branch", 0)), "主公，现已开启新的挑战关卡，点击开启吧");
  EXPECT_EQ(StepText(Dump("branch", 2)), "挑战关卡需要完成特殊目标方可通关");
  EXPECT_EQ(StepText(Dump("branch", 3)), "主公，每个挑战关卡都有大量的武将碎片，钻石，金币奖励，快快挑战吧");
  EXPECT_TRUE(siege::apptest::dump::Shows(Dump("branch", 5), "幸运祝福")) << "the branch fight's buff choice";

  // The same jump to chapter 4's first level (the arena opens after level 20):
  // its arrival dialogue, then steps 33-37, the name typed into the field the
  // hole passed the tap to.
  SetGameLevel(29);
  std::vector<std::string> arena = {"200 tap-text 继续", "260 tap-text 继续"};
  for (const std::string& line : FollowHoles("arena", 400, 5)) arena.push_back(line);
  arena.insert(arena.begin() + 8, {"580 type 常山少年", "582 key enter"});
  arena.push_back("800 quit");
  Play("arena", arena, false);
  EXPECT_EQ(StepText(Dump("arena", 0)), "主公，竞技场已开启，在这里您可以跟其他玩家同场竞技");
  EXPECT_EQ(StepText(Dump("arena", 1)), "与别人交战前，先取个响亮的名字吧！");
  EXPECT_EQ(StepText(Dump("arena", 4)), "开始新的征程吧！");
  EXPECT_NE(Pref("PlayerNameRecord").find("常山少年"), std::string::npos) << "the typed name is kept";

  for (int step = 28; step <= 37; ++step) {
    const std::string key = "GuideStep_" + std::to_string(step);
    EXPECT_EQ(Pref(key), IntLine(key, 1));
  }
}

}  // namespace
