/*
 * Drives the dispatcher's static queue from worker threads and from the test's own thread, which
 * plays the engine thread. Actions go in through DispatchInEngineThread and wait until Step runs
 * them on the stepping thread. Most tests call Step by hand and need no engine; the last one lets
 * an engine frame do it. The queue is static state shared by the whole process, so the fixture
 * resets it on both sides of a test.
 */
#include "hub/ads/EngineThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace siege::hub {
namespace {

class EngineThreadDispatcherTest : public ::testing::Test {
 protected:
  EngineThreadDispatcherTest() { EngineThreadDispatcher::ResetForTests(); }
  ~EngineThreadDispatcherTest() override { EngineThreadDispatcher::ResetForTests(); }
};

TEST_F(EngineThreadDispatcherTest, ActionsFromThreeThreadsBetweenTwoStepsAllRunAtTheSecondOnce) {
  std::vector<int> ran;  // touched on this (the main) thread only
  EngineThreadDispatcher::Step();
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back(
        [t, &ran] { EngineThreadDispatcher::DispatchInEngineThread([t, &ran] { ran.push_back(t); }); });
  // Joining first puts all three hand-ins before the next Step, so that single Step must find all
  // of them.
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty());  // handed in, never run by the handing thread
  EngineThreadDispatcher::Step();
  // The threads race to hand in, so the order between them is not fixed and only the set of values
  // can be compared.
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  // A Step that left finished actions in the queue would run them again here and bring the size to
  // 6.
  EngineThreadDispatcher::Step();
  EXPECT_EQ(ran.size(), 3u);
}

// Threads keep handing in while the main thread steps: every action runs
// once, on the main thread, and each thread's actions keep their order.
TEST_F(EngineThreadDispatcherTest, ConcurrentHandInsWhileSteppingKeepEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 500;
  const std::thread::id mainThread = std::this_thread::get_id();
  // Sized before the threads start, so no inner vector moves while actions write to it. Neither
  // these vectors nor the counters have a lock: the actions touch them inside Step, on the thread
  // that also reads them.
  std::vector<std::vector<int>> seen(kThreads);
  int offMain = 0, total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        EngineThreadDispatcher::DispatchInEngineThread([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[t].push_back(i);
          ++total;
        });
    });
  // Steps until everything arrived: the threads always finish, so this ends.
  while (total < kThreads * kEach) EngineThreadDispatcher::Step();
  for (auto& th : threads) th.join();
  // One more Step after the joins gives an action that was wrongly kept a chance to run again,
  // which would push the total past 4 * 500 = 2000.
  EngineThreadDispatcher::Step();
  EXPECT_EQ(total, kThreads * kEach);
  EXPECT_EQ(offMain, 0);
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<size_t>(kEach));
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  }
}

TEST_F(EngineThreadDispatcherTest, AThrowingActionIsLoggedAndTheOthersOfTheFrameStillRun) {
  std::vector<std::string> ran;
  EngineThreadDispatcher::DispatchInEngineThread([&] { ran.push_back("first"); });
  EngineThreadDispatcher::DispatchInEngineThread([] { throw std::runtime_error("mediator gone"); });
  EngineThreadDispatcher::DispatchInEngineThread([&] { ran.push_back("third"); });
  // Capture starts before Step because the exception is caught and logged there, not at the
  // hand-in.
  engine::LogCapture log;
  EngineThreadDispatcher::Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invoke action exception: mediator gone"));
}

// Step runs what was waiting when it began. An action that hands in more work therefore cannot
// keep the same Step going without end: the inner action is still counted as waiting after the
// first Step and runs in the second.
TEST_F(EngineThreadDispatcherTest, WorkHandedInByAnActionRunsAtTheNextStep) {
  int inner = 0;
  EngineThreadDispatcher::DispatchInEngineThread(
      [&] { EngineThreadDispatcher::DispatchInEngineThread([&] { ++inner; }); });
  EngineThreadDispatcher::Step();
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(EngineThreadDispatcher::WaitingCount(), 1u);
  EngineThreadDispatcher::Step();
  EXPECT_EQ(inner, 1);
  EngineThreadDispatcher::Step();  // nothing handed in: nothing runs, nothing waits
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(EngineThreadDispatcher::WaitingCount(), 0u);
}

TEST_F(EngineThreadDispatcherTest, MadeOnlyWhileAnEngineRunsAndThenStepsEveryFrame) {
  // With no engine alive, Init returns quietly and makes no instance, so it has to be called again
  // once an engine exists.
  EngineThreadDispatcher::Init();
  EXPECT_EQ(EngineThreadDispatcher::Instance(), nullptr);
  engine::Engine world;
  EngineThreadDispatcher::Init();
  ASSERT_NE(EngineThreadDispatcher::Instance(), nullptr);
  EXPECT_NE(world.FindObject(EngineThreadDispatcher::kObjectName), nullptr);
  int ran = 0;
  std::thread([&] { EngineThreadDispatcher::DispatchInEngineThread([&] { ++ran; }); }).join();
  world.Frame(1.0 / 60);
  EXPECT_EQ(ran, 1);
  // The engine is a local and dies at the end of this body, before the fixture's destructor runs,
  // so the dispatcher is reset while its engine still exists.
  EngineThreadDispatcher::ResetForTests();
}

}  // namespace
}  // namespace siege::hub
