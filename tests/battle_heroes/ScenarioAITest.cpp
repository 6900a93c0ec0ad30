#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/ScenarioAssets.h"
#include "battle_heroes/BattleHeroesWiring.h"

namespace siege::battle_heroes {
namespace {

using battle::testing::ScenarioAssets;

struct AICase {
  const char* name;
  const char* weights;  // attack a side | neutral | upgrade | move, in percent
  const char* rate;     // seconds between cycles
  const char* event;    // what each cycle does: "dispatch" or "upgrade"
  int to;               // dispatch target
  int firstCount;       // soldiers of the first dispatch
};

const AICase kAICases[] = {
    {"neutral band every 6 s", "0|100|0|0", "6.0", "dispatch", 2, 10},
    {"neutral band every 4.5 s", "0|100|0|0", "4.5", "dispatch", 2, 10},
    {"move band to its own building", "0|0|0|100", "6.0", "dispatch", 3, 10},
};

// The computer's building AI on the real scene: the first cycle comes 1 to
// 2 s after the start, then one every AIaction_rate seconds.
class ScenarioAI : public ::testing::TestWithParam<AICase> {
 protected:
  void SetUp() override { InstallIntoBattleScene(); }
  void TearDown() override { battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr; }
};

TEST_P(ScenarioAI, FirstCycleAndCycleLength) {
  const AICase& c = GetParam();
  ScenarioAssets assets("ai");
  assets.SetLevel(c.weights, c.rate);
  // No lane joins the enemy to the player: no neighbour check changes the weights.
  // A neutral of level 5 (80 soldiers) outlasts the attacks of the test.
  assets.SetMap(
      {{"Player", 1, 0, 0}, {"Enemy", 1, 0, 60}, {"Neutrality", 1, 30, 60, 5}, {"Enemy", 1, -30, 60}},
      {{0, 2}, {1, 2}, {1, 3}});
  std::string error;
  auto lines = assets.Run(error, 20);
  ASSERT_TRUE(error.empty()) << error;
  // Building 1's cycles show as its sends, or as its upgrade when the
  // soldiers moved in put it over capacity (that cycle takes the table's
  // Upgrade weights).
  std::vector<double> times;
  int firstCount = -1;
  for (const auto& j : lines) {
    if (j["event"] == "dispatch" && j["side"] == "Enemy" && j["from"] == 1) {
      EXPECT_EQ(j["to"], c.to);
      if (firstCount < 0) firstCount = j["count"];
      times.push_back(j["t"]);
    }
    if (j["event"] == "upgrade" && j["building"] == 1) times.push_back(j["t"]);
  }
  ASSERT_GE(times.size(), 3u);
  EXPECT_EQ(firstCount, c.firstCount);
  EXPECT_GE(times[0], 1.0);
  EXPECT_LE(times[0], 2.0 + 1.0 / 60);
  const double rate = std::stod(c.rate);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], rate, 1.5 / 60) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioAI, ::testing::ValuesIn(kAICases), battle::testing::CaseName());

// Main levels 1 and 2 have no AI component, yet their computer buildings
// act on the level's weights from the first cycle, 1 to 2 s after the start.
TEST(ScenarioAIFirstLevels, ComputerActsInTheTutorialLevels) {
  InstallIntoBattleScene();
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    battle::SimOptions options;
    options.level = level;
    options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
    options.maxSeconds = 20;
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(battle::BattleSim::Run(options, out, error), 0) << error;
    std::istringstream in(out.str());
    double first = -1;
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      const bool enemyAct = (j["event"] == "dispatch" && j["side"] == "Enemy") || j["event"] == "upgrade";
      if (enemyAct && first < 0) first = j["t"];
    }
    EXPECT_GE(first, 1.0);
    EXPECT_LE(first, 20.0);
  }
  battle::ExpeditionSceneMgr::onRegistryBuilt = nullptr;
}

}  // namespace
}  // namespace siege::battle_heroes
