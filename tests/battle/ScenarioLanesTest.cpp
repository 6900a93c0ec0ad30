#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/ScenarioAssets.h"

namespace siege::battle {
namespace {

using testing::ScenarioAssets;
using testing::ScenarioBuild;
using testing::ScenarioDrag;
using testing::ScenarioLane;

struct LaneCase {
  const char* name;
  std::vector<ScenarioBuild> builds;
  std::vector<ScenarioLane> lanes;
  int from, to;
  int count;               // soldiers of the dispatch line (0: no dispatch at all)
  float walk;              // length of the route the units must take
  float speed;             // world units per second
  float power;             // of one soldier
  std::vector<int> waves;  // soldiers leaving together, 0.3 s apart
};

// Player soldiers of military level 1 walk 6 (infantry, power 10) or 8
// (cavalry, power 18) units a second; the building sends half of its 20
// (low) or 15 (high barracks) soldiers.
const LaneCase kLaneCases[] = {
    // Direct lane 80 (cost 90) against the detour 30 + 40 (cost 40 + 50):
    // the tie keeps the direct lane.
    {"equal cost keeps the direct lane",
     {{"Player", 1, 0, 0}, {"Player", 1, 0, 30}, {"Enemy", 1, 40, 30}},
     {{0, 1}, {1, 2}, {0, 2, {{40, -9}}}},
     0,
     2,
     10,
     80,
     6,
     10,
     {3, 3, 3, 1}},
    // The direct lane a little longer: the detour through the own building wins.
    {"cheaper detour through an own building",
     {{"Player", 1, 0, 0}, {"Player", 1, 0, 30}, {"Enemy", 1, 40, 30}},
     {{0, 1}, {1, 2}, {0, 2, {{40, -12}}}},
     0,
     2,
     10,
     70,
     6,
     10,
     {3, 3, 3, 1}},
    // Through another enemy building there is no way at all.
    {"no route through a hostile building",
     {{"Player", 1, 0, 0}, {"Enemy", 1, 0, 30}, {"Enemy", 1, 40, 30}},
     {{0, 1}, {1, 2}},
     0,
     2,
     0,
     0,
     6,
     10,
     {}},
    // Only a node cheaper than 1000 is settled: a lane of 989 (cost 999) is a
    // way, one of 990 (cost 1000) is none; the walks are too long to arrive here.
    {"direct lane of cost 999 is a way",
     {{"Player", 1, 0, 0}, {"Enemy", 1, 0, 989}},
     {{0, 1}},
     0,
     1,
     10,
     989,
     6,
     10,
     {}},
    {"direct lane of cost 1000 is no way",
     {{"Player", 1, 0, 0}, {"Enemy", 1, 0, 990}},
     {{0, 1}},
     0,
     1,
     0,
     0,
     6,
     10,
     {}},
    // Relaxed from a settled stop, a target is reachable whatever its cost.
    {"far target behind a settled stop",
     {{"Player", 1, 0, 0}, {"Player", 1, 0, 30}, {"Enemy", 1, 0, 1025}},
     {{0, 1}, {1, 2}},
     0,
     2,
     10,
     1025,
     6,
     10,
     {}},
    // High barracks: cavalry, waves of 2.
    {"high barracks sends cavalry in twos",
     {{"Player", 2, 0, 0}, {"Enemy", 1, 0, 48}},
     {{0, 1}},
     0,
     1,
     7,
     48,
     8,
     18,
     {2, 2, 2, 1}},
    // An empty waypoint is a stop of any side's route.
    {"through an empty waypoint",
     {{"Player", 1, 0, 0}, {"Neutrality", 5, 30, 0, 1, "EmptyBuildMgr"}, {"Enemy", 1, 30, 40}},
     {{0, 1}, {1, 2}},
     0,
     2,
     10,
     70,
     6,
     10,
     {3, 3, 3, 1}},
};

class ScenarioLanes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(ScenarioLanes, RouteWavesAndArrivalTimes) {
  const LaneCase& c = GetParam();
  ScenarioAssets assets("lanes");
  assets.SetLevel();
  assets.SetMap(c.builds, c.lanes);
  std::string error;
  const double dragAt = 1;
  auto lines = assets.Run(error, 40, false, {ScenarioDrag(dragAt, {c.from}, c.to)});
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(lines.empty());

  double sentAt = -1;
  std::vector<double> arrivals;
  for (const auto& j : lines) {
    if (j["event"] == "dispatch" && j["side"] == "Player") {
      EXPECT_EQ(sentAt, -1) << "one dispatch only";
      sentAt = j["t"];
      EXPECT_EQ(j["from"], c.from);
      EXPECT_EQ(j["to"], c.to);
      EXPECT_EQ(j["count"], c.count);
    }
    if (j["event"] == "arrive" && j["side"] == "Player") {
      EXPECT_EQ(j["to"], c.to);
      EXPECT_FLOAT_EQ(j["power"].get<float>(), c.power);
      arrivals.push_back(j["t"]);
    }
  }
  if (c.count == 0) {
    EXPECT_EQ(sentAt, -1);
    EXPECT_TRUE(arrivals.empty());
    return;
  }
  ASSERT_GE(sentAt, dragAt);
  EXPECT_LT(sentAt, dragAt + 0.02);
  // Each wave arrives together, 0.3 s after the one before, after the walk
  // (a frame or two of turning onto each lane on top).
  std::size_t k = 0;
  for (std::size_t w = 0; w < c.waves.size(); ++w) {
    SCOPED_TRACE(::testing::Message() << "wave " << w);
    const double expected = sentAt + 0.3 * static_cast<double>(w) + c.walk / c.speed;
    for (int i = 0; i < c.waves[w]; ++i, ++k) {
      ASSERT_LT(k, arrivals.size());
      EXPECT_NEAR(arrivals[k], expected, 0.06);
    }
  }
  EXPECT_EQ(arrivals.size(), k);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioLanes, ::testing::ValuesIn(kLaneCases), testing::CaseName());

}  // namespace
}  // namespace siege::battle
