#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"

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
  InstallIntoBattleScene();
  battle::SimOptions options;
  options.level = level;
  options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
  options.seed = seed;
  options.bot = true;
  std::ostringstream out;
  BotRun run;
  const int code = battle::BattleSim::Run(options, out, run.error);
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
  if (code != 0) return run;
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

}  // namespace
}  // namespace siege::battle_heroes
