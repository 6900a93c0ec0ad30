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

void Collect(const nlohmann::json& node, const std::string& path,
             std::vector<std::pair<std::string, std::string>>& out) {
  const std::string here = path + "/" + node.value("name", "");
  out.emplace_back(here, node.value("text", std::string()));
  if (node.contains("children"))
    for (const auto& child : node["children"]) Collect(child, here, out);
}

struct Dump {
  std::string scene;
  std::vector<std::pair<std::string, std::string>> widgets;

  explicit Dump(const fs::path& file) {
    const nlohmann::json tree = nlohmann::json::parse(Slurp(file));
    scene = tree.value("scene", "");
    for (const auto& w : tree["widgets"]) Collect(w, "", widgets);
  }
  // The text of the first visible widget whose path ends with suffix; "" when none.
  std::string TextAt(const std::string& suffix) const {
    for (const auto& [path, text] : widgets)
      if (path.ends_with(suffix)) return text;
    return "";
  }
  bool Shows(const std::string& text) const {
    for (const auto& w : widgets)
      if (w.second == text) return true;
    return false;
  }
};

// A player past main level 15 opens the branch line from the camp page, wins
// its first level (the bot plays the battle), comes back to the popup with a
// star, claims the star's free reward once (a second tap is refused), then
// opens level 2 with a watched ad, which enters its battle at once.
TEST(BranchLineSessionTest, FightTheFirstLevelClaimItsStarOnceAndOpenTheNextByAnAd) {
  const fs::path dir = fs::temp_directory_path() / ("siege_branch_session_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool", data = (dir / "data").string();
  auto prefs = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", data});
    return RunProgram(tool, args, dir);
  };
  ASSERT_EQ(prefs({"--enc", "set", "GameLevel", "16"}).code, 0);
  // The chapters reached have told their story already.
  for (const char* chapter : {"1", "2"})
    ASSERT_EQ(prefs({"set", std::string("是否展示过主线剧情") + chapter, "int", "1"}).code, 0);

  const auto at = [&](const char* name) { return (dir / name).string(); };
  // The launch's sign-in popup first: take the day, close its reward, close it.
  const std::string script = std::string("170 tap-text 领取\n210 tap-text 领取\n250 key escape\n") +
                             "300 tap-text 支线\n350 dump " + at("popup.json") +
                             "\n360 tap-text 开战\n410 dump " + at("info.json") +
                             "\n420 tap-text 开始挑战\n"
                             // The level's two-hero dialogue before the fight.
                             "700 tap-text 继续\n760 tap-text 继续\n"
                             // Then the adviser's two lines; the bot has won by frame 5000.
                             "1000 tap-text 继续\n1060 tap-text 开战\n"
                             "5100 tap-text 武将\n5400 dump " +
                             at("home.json") + "\n5420 tap-text x400\n5460 dump " + at("claimed.json") +
                             "\n5480 tap-text 领取\n5540 tap-text x400\n5550 dump " + at("again.json") +
                             "\n5620 tap-text 开战\n5680 dump " + at("info2.json") +
                             "\n5690 tap-text 看广告开启\n6920 tap-text 关闭广告\n7000 dump " + at("battle2.json") +
                             "\n7010 quit\n";
  std::ofstream(dir / "branch.txt") << script;
  const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege",
                            {"--data-dir", data, "--assets", SIEGE_SOURCE_DIR "/assets", "--headless", "--bot",
                             "--seed", "1", "--now", "2026-12-26T10:00:00+08:00", "--script",
                             (dir / "branch.txt").string()},
                            dir, "SIEGE_AUDIO=off ");
  ASSERT_EQ(r.code, 0) << r.err;

  const Dump popup(dir / "popup.json");
  EXPECT_EQ(popup.TextAt("UIBranchLinePopup/View/Panel/StarRewards/StarNum"), "0/24");
  EXPECT_EQ(popup.TextAt("UIBranchLinePopup/View/Panel/PlayBtn/Text"), "开战");
  const Dump info(dir / "info.json");
  EXPECT_TRUE(info.Shows("开始挑战")) << "level 1 needs no ad";
  EXPECT_FALSE(info.Shows("看广告开启"));
  EXPECT_TRUE(info.Shows("占领所有敌方建筑"));

  // Back from the won battle, the popup opens again on level 2 with one star.
  const Dump home(dir / "home.json");
  EXPECT_EQ(home.scene, "merge");
  EXPECT_EQ(home.TextAt("StarRewards/StarNum"), "1/24");
  const int gold = std::stoi(home.TextAt("TopPanel/Gold/Count"));
  const Dump claimed(dir / "claimed.json");
  EXPECT_TRUE(claimed.Shows("恭喜获得"));
  EXPECT_EQ(std::stoi(claimed.TextAt("TopPanel/Gold/Count")), gold + 400);
  const Dump again(dir / "again.json");
  EXPECT_TRUE(again.Shows("已领取！"));
  EXPECT_EQ(std::stoi(again.TextAt("TopPanel/Gold/Count")), gold + 400);

  const Dump info2(dir / "info2.json");
  EXPECT_TRUE(info2.Shows("看广告开启")) << "level 2 opens by an ad";
  EXPECT_EQ(Dump(dir / "battle2.json").scene, "Expedition");

  auto stored = [&](std::vector<std::string> args) { return prefs(args).out; };
  EXPECT_EQ(stored({"--enc", "get", "BranchGameLevel"}),
            "{\"key\":\"BranchGameLevel\",\"type\":\"int\",\"value\":2}\n");
  EXPECT_EQ(stored({"get", "BranchLineNormalRewardRecord"}),
            "{\"key\":\"BranchLineNormalRewardRecord\",\"type\":\"string\",\"value\":\"1,\"}\n");
  EXPECT_EQ(stored({"get", "BranchLineUnlockRecord"}),
            "{\"key\":\"BranchLineUnlockRecord\",\"type\":\"string\",\"value\":\"1,2,\"}\n");
  EXPECT_EQ(stored({"get", "GuideStep_32"}), "{\"key\":\"GuideStep_32\",\"type\":\"int\",\"value\":1}\n");
  fs::remove_all(dir);
}

}  // namespace
