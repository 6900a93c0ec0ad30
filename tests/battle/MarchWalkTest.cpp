/*
 * Plays whole bot battles and hands every frame that has a building registry to a ReferenceWalk,
 * once before and once after it. The walk's counters then show that enough soldiers were covered.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ReferenceWalk.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/sim/BattleSim.h"
#include "engine/Engine.h"

namespace siege::battle::testing {
namespace {

class WalkProbe : public ISimProbe {
 public:
  void OnFrame(bool begin, double) override {
    auto* registry = ExpeditionBuildMgr::Instance;
    // Frames without a registry are skipped, so they add nothing to the counts.
    if (!registry) return;
    if (begin)
      walk.Before(*registry);
    else
      walk.After(*registry, engine::Engine::Current().Time().DeltaTime());
  }
  void OnReport(bool) override {}
  ReferenceWalk walk;
};

TEST(MarchWalk, EverySoldierOfABotBattleWalksAsOneUnitAlone) {
  struct Case {
    int level;
    double seconds;
  };
  // The largest shipped map and a small early one.
  const Case cases[] = {{118, 120}, {12, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // A new probe per battle starts its counts afresh, so the first battle cannot meet the
    // second's minimums.
    WalkProbe probe;
    SimOptions options;
    options.level = c.level;
    options.assets = SIEGE_SOURCE_DIR "/assets";
    options.bot = true;
    options.maxSeconds = c.seconds;
    options.probe = &probe;
    std::ostringstream out;
    std::string error;
    // A failed run ends the whole test here, leaving later cases unplayed.
    ASSERT_EQ(BattleSim::Run(options, out, error), 0) << error;
    // Both shipped battles turn soldiers back (captured targets), so reversed lanes are walked too.
    EXPECT_GT(probe.walk.counts.walked, 10000);
    EXPECT_GT(probe.walk.counts.reversed, 1000);
  }
}

}  // namespace
}  // namespace siege::battle::testing
