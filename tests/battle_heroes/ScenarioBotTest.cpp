#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "BotBattle.h"

namespace siege::battle_heroes {
namespace {

struct BotRun {
  bool win = false;
  double seconds = 0;
  std::string error;
};

// One headless battle of a shipped main level, the reference bot playing the
// player's side against the computer sides' building AI.
BotRun PlayWithBot(int level, uint64_t seed) {
  battle::SimOptions options = BotBattleOptions(level);
  options.seed = seed;
  std::ostringstream out;
  BotRun run;
  if (RunBotBattle(options, out, run.error) != 0) return run;
  std::istringstream lines(out.str());
  std::string last;
  for (std::string line; std::getline(lines, line);) last = line;
  const auto result = nlohmann::json::parse(last);
  run.win = result.value("win", false);
  run.seconds = result.value("t", 0.0);
  return run;
}

TEST(ScenarioBot, ReferenceBotWinsTheFirstMainLevels) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    const BotRun run = PlayWithBot(level, 1);
    EXPECT_TRUE(run.error.empty()) << run.error;
    EXPECT_TRUE(run.win) << "lost level " << level << " at " << run.seconds << " s";
  }
}

// Sees frames alternate and report lines nest inside OnReport pairs.
class RecordingProbe : public battle::ISimProbe {
 public:
  void OnFrame(bool begin, double) override {
    if (begin == inFrame) misordered = true;
    inFrame = begin;
    if (begin) ++frames;
  }
  void OnReport(bool begin) override {
    depth += begin ? 1 : -1;
    if (depth < 0) misordered = true;
    if (begin && depth == 1) ++reports;
  }
  bool inFrame = false;
  bool misordered = false;
  int depth = 0;
  long frames = 0;
  long reports = 0;
};

// Level 5 played by the bot with heroes 101 and 102: every kind of line comes up.
battle::SimOptions Level5WithHeroes() {
  InstallIntoBattleScene();
  battle::SimOptions options;
  options.level = 5;
  options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
  options.bot = true;
  options.heroes = {101, 102};
  return options;
}

TEST(ScenarioBot, ProbeWatchesFramesAndReportsWithoutChangingTheRun) {
  battle::SimOptions options = Level5WithHeroes();
  std::ostringstream plain, watched;
  std::string error;
  ASSERT_EQ(battle::BattleSim::Run(options, plain, error), 0) << error;
  RecordingProbe probe;
  options.probe = &probe;
  ASSERT_EQ(battle::BattleSim::Run(options, watched, error), 0) << error;
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  EXPECT_EQ(watched.str(), plain.str());
  EXPECT_FALSE(probe.misordered);
  EXPECT_FALSE(probe.inFrame);
  EXPECT_EQ(probe.depth, 0);
  // Every line the game's own events make (not the per-frame capture and
  // upgrade lines, nor the result) is made inside a report pair.
  long evented = 0;
  std::istringstream lines(plain.str());
  for (std::string line; std::getline(lines, line);) {
    const std::string event = nlohmann::json::parse(line).value("event", "");
    if (event == "dispatch" || event == "arrive" || event == "hero" || event == "skill" || event == "buff")
      ++evented;
  }
  EXPECT_GT(evented, 0);
  EXPECT_GE(probe.reports, evented);
  EXPECT_GT(probe.frames, 60);
}

// The report is written field by field: every line of a battle with heroes
// must be exactly what dumping its own object gives (numbers and all), and
// every kind of line the battle makes is among them.
TEST(ScenarioBot, EveryReportLineIsTheDumpOfItsObject) {
  const battle::SimOptions options = Level5WithHeroes();
  std::ostringstream out;
  std::string error;
  ASSERT_EQ(battle::BattleSim::Run(options, out, error), 0) << error;
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  std::map<std::string, int> kinds;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const auto object = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(object.dump(), line);
    ++kinds[object.value("event", "")];
  }
  for (const char* kind : {"dispatch", "arrive", "hero", "skill", "buff", "capture", "upgrade", "result"})
    EXPECT_GT(kinds[kind], 0) << kind;
}

}  // namespace
}  // namespace siege::battle_heroes
