#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BotBattle.h"
#include "support/AllocationCount.h"

namespace siege::battle_heroes {
namespace {

#if defined(SIEGE_COUNTS_ALLOCATIONS)
using siege::testing::AllocationCount;

// Counts the heap calls of the game's frames from warmSeconds on, leaving
// out the run's own report lines. The run ends with the frame the battle is
// decided in, which saves the result: its count is kept apart.
class WarmFrameAllocations : public battle::ISimProbe {
 public:
  static constexpr double kWarmSeconds = 5;
  int counted = 0;  // before the last frame
  int last = 0;
  int frames = 0;

  void OnFrame(bool begin, double gameSeconds) override {
    if (begin) {
      inFrame_ = gameSeconds >= kWarmSeconds;
      if (inFrame_) {
        ++frames;
        counted += last;
        last = 0;
      }
    } else {
      inFrame_ = false;
    }
    Apply();
  }
  void OnReport(bool begin) override {
    reporting_ = begin;
    Apply();
  }

 private:
  void Apply() {
    const bool count = inFrame_ && !reporting_;
    if (count == counting_) return;
    counting_ = count;
    if (count)
      AllocationCount::Start();
    else
      last += AllocationCount::Stop();
  }
  bool inFrame_ = false, reporting_ = false, counting_ = false;
};
#endif

// Whole battles on the largest map, the bot playing: once warm, a frame
// calls no heap, whatever the crowds, captures, heroes and skills of the
// battle (what the game needs mid-battle is reserved at its start). Only the
// frame that decides the battle may: it writes the result to the saved
// progress.
TEST(WarmBattleAllocations, TheLargestMapsBattlesCallNoHeapOnceWarm) {
#if !defined(SIEGE_COUNTS_ALLOCATIONS)
  GTEST_SKIP() << "only sanitized builds count allocations";
#else
  ASSERT_TRUE(AllocationCount::Installed());
  for (const uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    battle::SimOptions options = BotBattleOptions(118);
    options.seed = seed;
    options.maxSeconds = 180;
    WarmFrameAllocations probe;
    options.probe = &probe;
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(RunBotBattle(options, out, error), 0) << error;
    EXPECT_GT(probe.frames, 60 * 30) << "a battle of half a minute at least once warm";
    EXPECT_EQ(probe.counted, 0);
  }
#endif
}

}  // namespace
}  // namespace siege::battle_heroes
