#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/FramePool.h"
#include "engine/RecorderComponent.h"
#include "support/AllocationCount.h"

using namespace siege::engine;
using siege::engine::testing::RoutineBox;

namespace {

struct ReuseCase {
  const char* name;
  std::size_t freed;
  std::size_t asked;
  bool reused;
};

class FramePoolReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(FramePoolReuse, HandsBackOnlyABlockOfTheAskedClass) {
  const ReuseCase& c = GetParam();
  FramePool pool;
  pool.Free(pool.Allocate(c.freed), c.freed);
  const bool kept = c.freed <= FramePool::kGrain * FramePool::kClasses;
  EXPECT_EQ(pool.Held(c.freed), kept ? 1u : 0u);
  void* block = pool.Allocate(c.asked);
  EXPECT_EQ(pool.Held(c.freed), kept && !c.reused ? 1u : 0u);
  pool.Free(block, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FramePoolReuse,
    ::testing::Values(ReuseCase{"SameSize", 200, 200, true}, ReuseCase{"SmallerOfTheSameClass", 128, 65, true},
                      ReuseCase{"OneByteOverTheClass", 128, 129, false},
                      ReuseCase{"SmallerClass", 200, 60, false},
                      ReuseCase{"LargestClass", 1024, 1000, true},
                      ReuseCase{"AboveTheLargestClassIsNeverKept", 1025, 1025, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FramePool, KeepsAtMostItsBoundPerClassAndFreesThemWhenItDies) {
  std::vector<void*> blocks;
  {
    FramePool pool;
    for (std::size_t i = 0; i < FramePool::kKeepPerClass + 5; ++i) blocks.push_back(pool.Allocate(300));
    for (void* b : blocks) pool.Free(b, 300);
    EXPECT_EQ(pool.Held(300), FramePool::kKeepPerClass);
    EXPECT_EQ(pool.Held(100), 0u);
  }
  // The leak checker of sanitized builds fails the run if the pool kept its blocks.
}

// Small blocks live by the hundred at once (a building hit by a crowd starts
// a short look per hit): a class of them keeps a crowd well over the common
// bound, so the next crowd takes no heap call.
TEST(FramePool, KeepsACrowdOfSmallBlocks) {
  constexpr std::size_t kCrowd = 4 * FramePool::kKeepPerClass;
  FramePool pool;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kCrowd; ++i) blocks.push_back(pool.Allocate(64));
  for (void* b : blocks) pool.Free(b, 64);
  EXPECT_EQ(pool.Held(64), kCrowd);
  // The next crowd is served from what it kept.
  for (void*& b : blocks) b = pool.Allocate(64);
  EXPECT_EQ(pool.Held(64), 0u);
  for (void* b : blocks) pool.Free(b, 64);
}

struct Tracked {
  std::shared_ptr<int> ends;
  ~Tracked() { ++*ends; }
};

Routine WaitLong(std::shared_ptr<int> ends, int& steps) {
  Tracked local{std::move(ends)};
  while (true) {
    co_await WaitGameSeconds(1);
    ++steps;
  }
}

TEST(FramePool, RoutineDestroyedMidWaitGivesItsFrameToTheNext) {
  Engine engine;
  auto ends = std::make_shared<int>(0);
  int firstSteps = 0, secondSteps = 0;
  RoutineBox* first = GameObject::Create("first")->AddComponent<RoutineBox>();
  RoutineBox* second = GameObject::Create("second")->AddComponent<RoutineBox>();
  // Warm: the pool has seen one such routine.
  second->StartRoutine(WaitLong(ends, secondSteps));
  second->StopAllRoutines();
  engine.RunFrames(1, 0.25);
  ASSERT_EQ(*ends, 1);

  first->StartRoutine(WaitLong(ends, firstSteps));
  engine.RunFrames(6, 0.25);
  EXPECT_EQ(firstSteps, 1);
  Destroy(first->GetGameObject());
  engine.RunFrames(2, 0.25);
  EXPECT_EQ(*ends, 2) << "the frame's locals ended with its owner";

#if defined(SIEGE_COUNTS_ALLOCATIONS)
  using siege::testing::AllocationCount;
  ASSERT_TRUE(AllocationCount::Installed());
  AllocationCount::Start();
#endif
  Routine made = WaitLong(ends, secondSteps);
#if defined(SIEGE_COUNTS_ALLOCATIONS)
  EXPECT_EQ(AllocationCount::Stop(), 0) << "frame and state came from the pool";
#endif
  Routine again = second->StartRoutine(made);
  engine.RunFrames(8, 0.25);
  EXPECT_EQ(secondSteps, 2);
  EXPECT_EQ(firstSteps, 1) << "the destroyed routine never runs again";
  EXPECT_TRUE(again.IsRunning());
}

}  // namespace
