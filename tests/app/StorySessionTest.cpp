/*
 * Drives the game binary without a window through timed scripts and checks when story dialogue
 * appears. A script taps texts and writes dumps of the screen as JSON, which the helpers search
 * for an expected text. The expected lines come from the same asset tables that the game loads, so
 * edited wording does not break the tests. Progress is prepared and read back with siege-tool on
 * the data folder that the game uses, and that folder carries state from one run to the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandRunner.h"
#include "battle/data/ExpeditionConfig.h"

namespace {

namespace fs = std::filesystem;
using siege::apptest::RunProgram;
using siege::apptest::Slurp;
using siege::battle::ExpeditionConfig;

// Searches the node and then its lists depth first, stopping at the first hit. The whole text must
// be equal, so a longer label that merely contains the words does not count.
bool HasText(const nlohmann::json& node, const std::string& text) {
  if (node.value("text", std::string()) == text) return true;
  for (const char* list : {"widgets", "children"})
    if (node.contains(list))
      for (const auto& child : node[list])
        if (HasText(child, text)) return true;
  return false;
}

bool Shows(const fs::path& dump, const std::string& text) {
  return HasText(nlohmann::json::parse(Slurp(dump)), text);
}

class StorySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("siege_story_session_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The test process needs the tables itself to look up levels and plot lines; the game loads
    // its own copy through --assets.
    ExpeditionConfig::LoadFromAssets(fs::path(SIEGE_SOURCE_DIR) / "assets");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Each call rewrites story.txt but keeps the data folder, so a second call continues the first
  // one's progress. The fixed --now puts all runs on the same day, and the seed makes them
  // repeatable.
  int Play(const std::string& script, std::vector<std::string> args) {
    std::ofstream(dir / "story.txt") << script;
    args.insert(args.end(),
                {"--data-dir", data(), "--assets", SIEGE_SOURCE_DIR "/assets", "--headless", "--seed", "7",
                 "--now", "2026-12-26T10:00:00+08:00", "--script", (dir / "story.txt").string()});
    const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege", args, dir, "SIEGE_AUDIO=off ");
    EXPECT_EQ(r.code, 0) << r.err;
    return r.code;
  }
  std::string data() const { return (dir / "data").string(); }
  std::string at(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

// A player who has just cleared chapter 1's last level comes home to chapter 2's story.
TEST_F(StorySessionTest, ReachingChapterTwoPlaysItsArrivalDialogueOnce) {
  const std::string tool = SIEGE_BINARY_DIR "/app/siege-tool";
  // The first main level of chapter 2 stands for a player who has finished chapter 1. It must be
  // stored before the game starts, and with --enc, since the level is kept as a sealed value.
  const int first =
      ExpeditionConfig::GetChpaterSecitons(2, siege::battle::SectionType::Main).front()->levelid;
  ASSERT_EQ(
      RunProgram(tool, {"prefs", "--data-dir", data(), "--enc", "set", "GameLevel", std::to_string(first)},
                 dir)
          .code,
      0);
  // The day's sign-in comes first: take it and close it.
  const std::string script = "170 tap-text 领取\n210 tap-text 领取\n250 key escape\n300 dump " +
                             at("line1.json") + "\n310 tap-text 继续\n400 dump " + at("line2.json") +
                             "\n410 tap-text 继续\n470 dump " + at("after.json") + "\n480 quit\n";
  ASSERT_EQ(Play(script, {}), 0);
  const auto& lines = ExpeditionConfig::GetMainPlotData(2).plots;
  EXPECT_TRUE(Shows(dir / "line1.json", lines[0]));
  EXPECT_TRUE(Shows(dir / "line2.json", lines[1]));
  EXPECT_TRUE(Shows(dir / "line2.json", "讨伐董卓")) << "the first tap moved the page to chapter 2";
  EXPECT_FALSE(Shows(dir / "after.json", "继续"));
  // The mark that the dialogue was shown is an ordinary value, so it is read without --enc. It is
  // what the second run below depends on.
  const auto stored = RunProgram(tool, {"prefs", "--data-dir", data(), "get", "是否展示过主线剧情2"}, dir);
  EXPECT_NE(stored.out.find("\"value\":1"), std::string::npos) << stored.out;

  // Signed in already today: nothing comes before the page.
  ASSERT_EQ(Play("260 dump " + at("again.json") + "\n270 quit\n", {}), 0);
  EXPECT_FALSE(Shows(dir / "again.json", lines[0])) << "played once";
}

TEST_F(StorySessionTest, ABranchFightOpensWithItsDialogueThenTheBuffChoice) {
  // The dumps at 150 and 200 lie on either side of the first tap, and the one at 300 follows the
  // second. They show line one, line two, and then the buff choice with the dialogue gone.
  const std::string script = "150 dump " + at("first.json") + "\n160 tap-text 继续\n200 dump " +
                             at("second.json") + "\n210 tap-text 继续\n300 dump " + at("fight.json") +
                             "\n310 quit\n";
  ASSERT_EQ(Play(script, {"--branch-level", "3"}), 0);
  const auto& plot = ExpeditionConfig::GetBranchPlotData(3);
  EXPECT_TRUE(Shows(dir / "first.json", plot.plots[0]));
  EXPECT_TRUE(Shows(dir / "first.json", "张飞")) << "the first speaker's name beside the portrait";
  EXPECT_FALSE(Shows(dir / "first.json", "幸运祝福")) << "the buff choice waits";
  EXPECT_TRUE(Shows(dir / "second.json", plot.plots[1]));
  EXPECT_TRUE(Shows(dir / "fight.json", "幸运祝福"));
  EXPECT_FALSE(Shows(dir / "fight.json", plot.plots[1]));
}

TEST_F(StorySessionTest, ABranchLevelThatDoesNotExistIsABadArgument) {
  // Play() expects exit code 0, so the game is started directly here. The message has to name the
  // level that was asked for.
  const auto r = RunProgram(SIEGE_BINARY_DIR "/app/siege",
                            {"--headless", "--frames", "5", "--data-dir", data(), "--branch-level", "99"},
                            dir, "SIEGE_AUDIO=off ");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no branch level 99"), std::string::npos) << r.err;
}

}  // namespace
