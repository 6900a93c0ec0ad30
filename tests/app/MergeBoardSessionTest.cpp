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

const std::string kSiege = SIEGE_BINARY_DIR "/app/siege";

void Collect(const nlohmann::json& node, const std::string& path,
             std::vector<std::pair<std::string, std::string>>& out) {
  const std::string here = path + "/" + node.value("name", "");
  out.emplace_back(here, node.value("text", std::string()));
  if (node.contains("children"))
    for (const auto& child : node["children"]) Collect(child, here, out);
}

std::vector<std::pair<std::string, std::string>> Widgets(const fs::path& dump) {
  std::vector<std::pair<std::string, std::string>> out;
  const nlohmann::json tree = nlohmann::json::parse(Slurp(dump));
  for (const auto& w : tree["widgets"]) Collect(w, "", out);
  return out;
}

int CountText(const fs::path& dump, const std::string& text) {
  int n = 0;
  for (const auto& [path, t] : Widgets(dump)) n += t == text && path.ends_with("/Star");
  return n;
}

std::string TextAt(const fs::path& dump, const std::string& suffix) {
  for (const auto& [path, text] : Widgets(dump))
    if (path.ends_with(suffix)) return text;
  return "<none>";
}

// The canvas x of a widget's left edge, found by its path's end; -1 when none.
float LeftOf(const nlohmann::json& node, const std::string& path, const std::string& suffix) {
  const std::string here = path + "/" + node.value("name", "");
  if (here.ends_with(suffix)) return node["rect"][0].get<float>();
  if (node.contains("children"))
    for (const auto& child : node["children"])
      if (const float x = LeftOf(child, here, suffix); x >= 0) return x;
  return -1;
}

float LeftOf(const fs::path& dump, const std::string& suffix) {
  const nlohmann::json tree = nlohmann::json::parse(Slurp(dump));
  for (const auto& w : tree["widgets"])
    if (const float x = LeftOf(w, "", suffix); x >= 0) return x;
  return -1;
}

// A scripted clock: the gifts' countdowns read the same on every run.
struct Session {
  fs::path dir;
  explicit Session(const std::string& name) {
    dir = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Session() { fs::remove_all(dir); }
  std::string At(const char* f) const { return (dir / f).string(); }
  siege::apptest::CommandResult Play(const std::string& script) const {
    std::ofstream(dir / "session.txt") << script;
    return RunProgram(kSiege,
                      {"--headless", "--scene", "merge-board", "--data-dir", At("data"), "--seed", "3", "--now",
                       "2026-12-27T10:00:00+08:00", "--script", At("session.txt")},
                      dir, "SIEGE_AUDIO=off ");
  }
};

// The starting line-up has two LV1 warriors on the first two cells: one
// dragged onto the other leaves one LV2 warrior; before that, every unit
// but the farmer has earned its first gold.
TEST(MergeBoardSessionTest, DraggingAUnitOntoItsTwinMergesThem) {
  Session s("siege_merge_board");
  const std::string script = "240 dump " + s.At("before.json") +
                             "\n250 drag 260 270 540 270 20\n"
                             "262 screenshot " + s.At("dragging.png") + "\n280 dump " +
                             s.At("after.json") + "\n290 screenshot " + s.At("board.png") + "\n";
  const auto r = s.Play(script);
  ASSERT_EQ(r.code, 0) << r.err;
  const fs::path before = s.dir / "before.json", after = s.dir / "after.json";
  EXPECT_EQ(TextAt(before, "/txt_goldnumber"), "6") << "1 + 1 + 1 + 2 + 1, the farmer earns nothing";
  EXPECT_EQ(TextAt(before, "/HeroItem1/Star"), "LV1");
  EXPECT_EQ(TextAt(before, "/HeroItem2/Star"), "LV1");
  EXPECT_EQ(CountText(before, "LV2"), 1);
  EXPECT_EQ(TextAt(after, "/HeroItem1/Star"), "<none>") << "the dragged unit is gone";
  EXPECT_EQ(TextAt(after, "/HeroItem2/Star"), "LV2");
  EXPECT_EQ(CountText(after, "LV2"), 2);
  EXPECT_EQ(CountText(after, "LV1"), 3);
  EXPECT_TRUE(fs::exists(s.dir / "board.png"));
}

// Onto a unit of another type the two change places, nothing merges.
TEST(MergeBoardSessionTest, DraggingOntoAnotherTypeSwaps) {
  Session s("siege_merge_swap");
  const auto r = s.Play("50 dump " + s.At("before.json") + "\n60 drag 540 270 820 270 20\n100 dump " +
                        s.At("after.json") + "\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const fs::path before = s.dir / "before.json", after = s.dir / "after.json";
  // The warrior of the second cell and the archer of the third change columns.
  const float second = LeftOf(before, "/HeroItem2"), third = LeftOf(before, "/HeroItem3");
  ASSERT_GT(third, second);
  EXPECT_FLOAT_EQ(LeftOf(after, "/HeroItem2"), third);
  EXPECT_FLOAT_EQ(LeftOf(after, "/HeroItem3"), second);
  EXPECT_EQ(CountText(after, "LV1"), 5);
  EXPECT_EQ(CountText(after, "LV2"), 1);
}

int CountStars(const fs::path& dump) {
  int n = 0;
  for (const auto& [path, t] : Widgets(dump)) n += path.ends_with("/Star");
  return n;
}

// A free gift hands out a LV1 soldier and starts its clock; a soldier card
// gives its LV2 soldier only once its ad was watched, through the recruit
// card that turns to show it.
TEST(MergeBoardSessionTest, GiftsAndSoldierCardsPutSoldiersOnTheBoard) {
  Session s("siege_merge_shop");
  // The simulated ad runs 20 s of unscaled time (1200 frames) before 关闭广告 grants it.
  const auto r = s.Play("20 tap-text 免费小兵\n30 dump " + s.At("gift.json") +
                        "\n40 tap 210 1521\n100 dump " + s.At("ad.json") +
                        "\n1270 tap-text 关闭广告\n1300 tap-text 点击招募\n1340 dump " + s.At("card.json") +
                        "\n1350 tap-text 确定\n1360 dump " + s.At("after.json") + "\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(CountStars(s.dir / "gift.json"), 7);
  EXPECT_EQ(TextAt(s.dir / "gift.json", "/ShopFree/Countdown1"), " 5:00");
  EXPECT_EQ(CountStars(s.dir / "ad.json"), 7) << "nothing before the ad was watched";
  const std::string name = TextAt(s.dir / "card.json", "/ZhaoMuItem/from/name");
  EXPECT_TRUE(name.ends_with(" LV2")) << name;
  EXPECT_EQ(CountStars(s.dir / "after.json"), 8);
  EXPECT_EQ(CountText(s.dir / "after.json", "LV2"), 2);
}

TEST(MergeBoardSessionTest, AnUnknownSceneIsRefused) {
  Session s("siege_merge_bad");
  const auto r = RunProgram(kSiege, {"--headless", "--frames", "2", "--scene", "merge", "--data-dir", s.At("data")},
                            s.dir, "SIEGE_AUDIO=off ");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--scene: no developer scene 'merge' (CombatMain, ChallengeMain, merge-board)"), std::string::npos) << r.err;
  const auto help = RunProgram(kSiege, {"--help"}, s.dir);
  EXPECT_NE(help.out.find("--scene NAME"), std::string::npos);
}

}  // namespace
