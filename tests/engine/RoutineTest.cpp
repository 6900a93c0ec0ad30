#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RecorderComponent.h"
#include "support/AllocationCount.h"

using namespace siege::engine;
using siege::engine::testing::OnUpdate;
using siege::engine::testing::RoutineBox;

namespace {

int64_t FrameOf(Engine& e) { return e.Time().FrameCount(); }

// Sets a flag when the coroutine frame is torn down.
struct FrameGuard {
  std::shared_ptr<bool> freed;
  ~FrameGuard() {
    if (freed) *freed = true;
  }
};

class RoutineFixture : public ::testing::Test {
 protected:
  RoutineFixture() { box = GameObject::Create("Box")->AddComponent<RoutineBox>(); }
  Engine engine;
  RoutineBox* box;
};

Routine WaitThenMark(std::function<detail::Wait()> wait, Engine& e, int64_t& resumedAt, FramePhase& phase) {
  co_await wait();
  resumedAt = FrameOf(e);
  phase = e.Phase();
}

struct WaitCase {
  const char* name;
  float timeScale;
  std::function<detail::Wait()> wait;
  int64_t expectedFrame;  // -1: never within 40 frames
  FramePhase expectedPhase = FramePhase::Routines;
};

class Waits : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

bool g_flag = false;

TEST_P(Waits, EndInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  g_flag = false;
  engine.Time().SetTimeScale(c.timeScale);
  GameObject::Create("setter")->AddComponent<OnUpdate>([](int frame) {
    if (frame == 3) g_flag = true;
  });
  int64_t resumedAt = -1;
  FramePhase phase = FramePhase::Idle;
  box->StartRoutine(WaitThenMark(c.wait, engine, resumedAt, phase));
  engine.RunFrames(40, 0.25);
  EXPECT_EQ(resumedAt, c.expectedFrame);
  if (c.expectedFrame >= 0) {
    EXPECT_EQ(phase, c.expectedPhase);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Waits,
    ::testing::Values(WaitCase{"GameSeconds", 1, [] { return WaitGameSeconds(1); }, 4},
                      WaitCase{"GameSecondsFasterAtScale2", 2, [] { return WaitGameSeconds(1); }, 2},
                      WaitCase{"GameSecondsFrozenAtScale0", 0, [] { return WaitGameSeconds(1); }, -1},
                      WaitCase{"RealSecondsAtScale0", 0, [] { return WaitRealSeconds(1); }, 4},
                      WaitCase{"RealSecondsIgnoreScale2", 2, [] { return WaitRealSeconds(1); }, 4},
                      WaitCase{"ZeroSecondsIsNextFrame", 0, [] { return WaitGameSeconds(0); }, 1},
                      WaitCase{"NextFrame", 1, [] { return NextFrame(); }, 1},
                      WaitCase{"UntilSeesUpdateOfTheSameFrame", 1,
                               [] { return WaitUntil([] { return g_flag; }); }, 3},
                      WaitCase{"WhileFlagIsDown", 1, [] { return WaitWhile([] { return !g_flag; }); }, 3},
                      WaitCase{"EndOfFrame", 0, [] { return WaitEndOfFrame(); }, 1, FramePhase::EndOfFrame}),
    [](const auto& info) { return std::string(info.param.name); });

Routine Ticker(Engine& e, double seconds, std::vector<double>& at) {
  while (true) {
    co_await WaitGameSeconds(seconds);
    at.push_back(e.Time().Time());
  }
}

TEST_F(RoutineFixture, OvershootIsDroppedNotCarried) {
  std::vector<double> at;
  box->StartRoutine(Ticker(engine, 1.0, at));
  engine.RunFrames(9, 0.4);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 1.2, 1e-9);
  EXPECT_NEAR(at[1], 2.4, 1e-9);  // carrying the 0.2 overshoot would give 2.0
  EXPECT_NEAR(at[2], 3.6, 1e-9);
}

TEST_F(RoutineFixture, OneSecondAtSixtyFramesIsSixtyFrames) {
  std::vector<double> at;
  box->StartRoutine(Ticker(engine, 1.0, at));
  engine.RunFrames(59);
  EXPECT_TRUE(at.empty());
  engine.RunFrames(1);
  EXPECT_EQ(at.size(), 1u);
  engine.RunFrames(60);
  EXPECT_EQ(at.size(), 2u);
}

Routine Counter(int& steps, double wait, std::shared_ptr<bool> freed = nullptr) {
  FrameGuard guard{freed};
  while (true) {
    ++steps;
    co_await WaitGameSeconds(wait);
  }
}

TEST_F(RoutineFixture, StartRunsAtOnceStopSuspendsRestartDropsTheWait) {
  int steps = 0;
  Routine r = box->StartRoutine(Counter(steps, 10));
  EXPECT_EQ(steps, 1);  // synchronous up to the first wait
  EXPECT_TRUE(r.IsRunning());
  engine.RunFrames(2);
  box->StopRoutine(r);
  EXPECT_TRUE(r.IsStopped());
  engine.RunFrames(20 * 60);  // far past the wait
  EXPECT_EQ(steps, 1);
  box->StartRoutine(r);
  EXPECT_EQ(steps, 2);  // resumed at once, the rest of the wait dropped
  engine.RunFrames(10 * 60 - 1);
  EXPECT_EQ(steps, 2);  // the next wait counts from the restart
  engine.RunFrames(1);
  EXPECT_EQ(steps, 3);
  // Starting a waiting routine again also resumes it at once.
  box->StartRoutine(r);
  EXPECT_EQ(steps, 4);
}

TEST_F(RoutineFixture, DisablingTheOwnerStopsAndEnablingLeavesItToTheOwner) {
  int steps = 0;
  Routine r = box->StartRoutine(Counter(steps, 1));
  box->GetGameObject()->SetActive(false);
  EXPECT_TRUE(r.IsStopped());
  box->GetGameObject()->SetActive(true);
  engine.RunFrames(120);
  EXPECT_EQ(steps, 1);
  box->StartRoutine(r);
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineFixture, InactiveOwnerCannotStartARoutine) {
  LogCapture capture;
  box->SetEnabled(false);
  int steps = 0;
  Routine r = box->StartRoutine(Counter(steps, 1));
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(r.IsStarted());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine not started: Box is inactive"));
  box->SetEnabled(true);
  box->StartRoutine(r);
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineFixture, RoutineEndsWithItsOwner) {
  int steps = 0;
  auto freed = std::make_shared<bool>(false);
  Routine r = box->StartRoutine(Counter(steps, 1, freed));
  Destroy(box->GetGameObject());
  engine.RunFrames(1);
  EXPECT_TRUE(r.IsDone());
  EXPECT_TRUE(*freed);
  engine.RunFrames(120);
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineFixture, StoppedRoutineWithoutHandlesIsFreed) {
  int steps = 0;
  auto freed = std::make_shared<bool>(false);
  box->StartRoutine(Counter(steps, 1, freed));
  box->StopAllRoutines();
  engine.RunFrames(1);
  EXPECT_TRUE(*freed);
}

Routine Child(std::vector<std::string>& log, bool fail) {
  log.push_back("child begins");
  co_await NextFrame();
  if (fail) throw std::runtime_error("child failed");
  log.push_back("child ends");
}

Routine Parent(std::vector<std::string>& log, bool fail) {
  log.push_back("parent begins");
  try {
    co_await Child(log, fail);
  } catch (const std::exception& e) {
    log.push_back(std::string("caught ") + e.what());
  }
  log.push_back("parent ends");
}

TEST_F(RoutineFixture, NestedRoutineRunsInsideItsCaller) {
  for (bool fail : {false, true}) {
    std::vector<std::string> log;
    Routine r = box->StartRoutine(Parent(log, fail));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    engine.RunFrames(1);
    std::vector<std::string> expected{"parent begins", "child begins",
                                      fail ? "caught child failed" : "child ends", "parent ends"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(r.IsDone());
  }
}

enum class BuyResult { Waiting, Fail, Success };

ValueRoutine<BuyResult> BuyCard(const bool& adWatched, int& polls) {
  while (!adWatched) {
    ++polls;
    co_yield BuyResult::Waiting;
  }
  co_yield BuyResult::Success;
}

Routine GetNow(const bool& adWatched, int& polls, std::optional<BuyResult>& result) {
  result = co_await BuyCard(adWatched, polls);
}

TEST_F(RoutineFixture, ValueRoutineHandsItsValuesToTheCaller) {
  bool watched = false;
  int polls = 0;
  std::optional<BuyResult> result;
  Routine r = box->StartRoutine(GetNow(watched, polls, result));
  engine.RunFrames(3);
  EXPECT_EQ(polls, 4);  // once at the start, then every frame
  EXPECT_FALSE(result);
  watched = true;
  engine.RunFrames(1);  // yields Success
  EXPECT_FALSE(result);
  engine.RunFrames(1);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, BuyResult::Success);
  EXPECT_TRUE(r.IsDone());

  // Polled from outside: the caller reads Value() while it runs.
  watched = false;
  ValueRoutine<BuyResult> buy = BuyCard(watched, polls);
  box->StartRoutine(buy);
  EXPECT_EQ(buy.Value(), BuyResult::Waiting);
  watched = true;
  engine.RunFrames(1);
  EXPECT_EQ(buy.Value(), BuyResult::Success);
  EXPECT_FALSE(buy.IsDone());
  engine.RunFrames(1);
  EXPECT_TRUE(buy.IsDone());
}

Routine Waiter(Routine other, bool& done) {
  co_await other;
  done = true;
}

TEST_F(RoutineFixture, AwaitingARoutineStartedOnItsOwnWaitsForItsEnd) {
  int steps = 0;
  bool done = false;
  Routine worker = box->StartRoutine([](int& s) -> Routine {
    co_await WaitGameSeconds(1);
    ++s;
  }(steps));
  box->StartRoutine(Waiter(worker, done));
  engine.RunFrames(59);
  EXPECT_FALSE(done);
  engine.RunFrames(1);
  EXPECT_EQ(steps, 1);
  engine.RunFrames(1);
  EXPECT_TRUE(done);
}

Routine Explodes(int& before) {
  ++before;
  co_await NextFrame();
  throw std::runtime_error("bad cell");
}

TEST_F(RoutineFixture, ExceptionIsLoggedWithTheOwnerAndTheGameGoesOn) {
  LogCapture capture;
  int before = 0, steps = 0;
  Routine bad = box->StartRoutine(Explodes(before));
  Routine good = box->StartRoutine(Counter(steps, 0));
  engine.RunFrames(3);
  EXPECT_TRUE(bad.IsDone());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine of Box ended by an exception: bad cell"));
  EXPECT_EQ(steps, 4);
  // Thrown before the first wait: same treatment, StartRoutine returns normally.
  Routine early = box->StartRoutine([]() -> Routine {
    throw std::runtime_error("at once");
    co_return;
  }());
  EXPECT_TRUE(early.IsDone());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "ended by an exception: at once"));
}

TEST_F(RoutineFixture, HostRunsAcrossSceneLoadsAndInactiveObjects) {
  engine.Scenes().Register("a", [](Engine&) { GameObject::Create("thing"); });
  int steps = 0;
  engine.Host().StartRoutine(Counter(steps, 0));
  box->GetGameObject()->SetActive(false);
  engine.Scenes().LoadScene("a");
  engine.RunFrames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(&RoutineHost::Global(), &engine.Host());
}

Routine Loading(int& progress, std::vector<int64_t>& frames, Engine& e) {
  progress = 1;
  co_await WaitEndOfFrame();
  while (progress < 100) {
    ++progress;
    frames.push_back(FrameOf(e));
    co_await WaitEndOfFrame();
  }
}

TEST_F(RoutineFixture, EndOfFrameLoopStepsOncePerFrame) {
  int progress = 0;
  std::vector<int64_t> frames;
  box->StartRoutine(Loading(progress, frames, engine));
  engine.RunFrames(98);
  EXPECT_EQ(progress, 99);
  engine.RunFrames(1);
  EXPECT_EQ(progress, 100);
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames.back(), 99);
}

TEST_F(RoutineFixture, RestartFromInsideItselfIsRefused) {
  LogCapture capture;
  Routine self;
  int steps = 0;
  self = box->StartRoutine([](RoutineBox* b, Routine& me, int& s) -> Routine {
    ++s;
    b->StartRoutine(me);  // me is still empty here: started below
    co_await NextFrame();
    b->StartRoutine(me);
    ++s;
  }(box, self, steps));
  engine.RunFrames(1);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "restarted from inside itself"));
}

Routine Instant(int& n) {
  ++n;
  co_return;
}

Routine ChainOfInstants(int& n, std::vector<int>& seen) {
  co_await Instant(n);
  co_await Instant(n);
  seen.push_back(n);
  co_await WaitGameSeconds(1);  // the inner wait belongs to the whole chain
  seen.push_back(n * 10);
}

TEST_F(RoutineFixture, ChildThatNeverWaitsReturnsAtOnceAndStopsWithTheChain) {
  int n = 0;
  std::vector<int> seen;
  Routine r = box->StartRoutine(ChainOfInstants(n, seen));
  EXPECT_EQ(seen, (std::vector<int>{2}));
  box->StopRoutine(r);
  engine.RunFrames(120);
  EXPECT_EQ(seen.size(), 1u);
  box->StartRoutine(r);
  EXPECT_EQ(seen, (std::vector<int>{2, 20}));
  EXPECT_TRUE(r.IsDone());
}

Routine SelfDestruct(GameObject* obj, int& after) {
  co_await NextFrame();
  Destroy(obj);
  co_await NextFrame();
  ++after;  // never: the owner is gone by then
}

TEST_F(RoutineFixture, RoutineThatDestroysItsOwnerEndsAtTheFrameEnd) {
  int after = 0;
  Routine r = box->StartRoutine(SelfDestruct(box->GetGameObject(), after));
  engine.RunFrames(1);
  EXPECT_TRUE(r.IsDone());
  engine.RunFrames(3);
  EXPECT_EQ(after, 0);
}

Routine Logger(Engine& e, std::vector<std::string>& log, std::string name, std::function<detail::Wait()> wait,
               std::function<void()> onResume = {}) {
  while (true) {
    co_await wait();
    log.push_back(name + std::to_string(FrameOf(e)));
    if (onResume) onResume();
  }
}

Routine AwaitsFreshSleepers(Engine& e, RoutineBox* box, std::vector<std::string>& log) {
  while (true) {
    co_await box->StartRoutine([]() -> Routine { co_await WaitGameSeconds(1); }());
    log.push_back("aw" + std::to_string(FrameOf(e)));
  }
}

// Routines come due in the order they were started, whatever they wait for. A
// routine awaiting one started after it sees it end only in the next frame.
TEST_F(RoutineFixture, DueRoutinesResumeInStartOrderAcrossWaitKinds) {
  std::vector<std::string> log;
  auto frameIsEven = [this] { return FrameOf(engine) % 2 == 0; };
  box->StartRoutine(Logger(engine, log, "g", [] { return WaitGameSeconds(1); }));
  box->StartRoutine(Logger(engine, log, "n", [] { return NextFrame(); }));
  box->StartRoutine(Logger(engine, log, "r", [] { return WaitRealSeconds(1); }));
  auto notThird = [this] { return FrameOf(engine) % 3 != 0; };
  box->StartRoutine(Logger(engine, log, "u", [frameIsEven] { return WaitUntil(frameIsEven); }));
  box->StartRoutine(Logger(engine, log, "w", [notThird] { return WaitGameSecondsWhile(0.5, notThird); }));
  box->StartRoutine(AwaitsFreshSleepers(engine, box, log));
  box->StartRoutine(Logger(engine, log, "h", [] { return WaitGameSeconds(0.5); }));
  engine.RunFrames(6, 0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"n1", "h1",                          //
                                           "g2", "n2", "r2", "u2", "h2",        //
                                           "n3", "w3", "aw3", "h3",             //
                                           "g4", "n4", "r4", "u4", "h4",        //
                                           "n5", "h5",                          //
                                           "g6", "n6", "r6", "u6", "w6", "aw6", "h6"}));
}

// A routine stopped and started again before the routine step keeps its
// place; one restarted in a later frame goes after those that kept running.
TEST_F(RoutineFixture, RestartKeepsThePlaceOnlyWithinTheFrameOfTheStop) {
  std::vector<std::string> log;
  auto next = [] { return NextFrame(); };
  box->StartRoutine(Logger(engine, log, "A", next));
  Routine b = box->StartRoutine(Logger(engine, log, "B", next));
  box->StartRoutine(Logger(engine, log, "C", next));
  GameObject::Create("script")->AddComponent<OnUpdate>([&](int frame) {
    if (frame == 2 || frame == 4) box->StopRoutine(b);
    if (frame == 2 || frame == 5) box->StartRoutine(b);
  });
  engine.RunFrames(6);
  EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "C1", "B2", "A2", "C2", "A3", "B3", "C3", "A4", "C4",
                                           "B5", "A5", "C5", "A6", "C6", "B6"}));
}

// Many routines stopped, restarted and left stopped over many frames, so the
// running list gathers empty places and is closed up now and then: every
// frame's step still resumes them in the order the plain rule gives (a restart
// in the frame of the stop keeps the place, a later one goes last; a restart
// resumes at once and not again in that frame's step).
TEST_F(RoutineFixture, ResumeOrderHoldsWhileManyRoutinesStopAndRestart) {
  constexpr int kRoutines = 150;
  constexpr int kFrames = 80;
  std::vector<std::string> log;
  std::vector<Routine> handles;
  for (int i = 0; i < kRoutines; ++i)
    handles.push_back(box->StartRoutine(Logger(engine, log, std::to_string(i) + "@", [] { return NextFrame(); })));
  // The plain rule, kept alongside.
  std::vector<int> places(kRoutines);
  for (int i = 0; i < kRoutines; ++i) places[i] = i;
  std::vector<bool> running(kRoutines, true);
  std::vector<int64_t> restartedAt(kRoutines, -1);
  std::vector<std::string> expected;
  uint32_t draw = 12345;
  auto next = [&draw] { return (draw = draw * 1103515245u + 12345u) >> 16; };
  GameObject::Create("script")->AddComponent<OnUpdate>([&](int frame) {
    // Bursts of stops (many places emptied at once) and a trickle of restarts.
    const int stops = frame % 10 == 3 ? 40 : 3;
    for (int k = 0; k < stops; ++k) {
      const int id = static_cast<int>(next() % kRoutines);
      box->StopRoutine(handles[id]);
      running[id] = false;
    }
    for (int k = 0; k < 6; ++k) {
      const int id = static_cast<int>(next() % kRoutines);
      if (running[id]) continue;
      box->StartRoutine(handles[id]);
      running[id] = true;
      restartedAt[id] = frame;
      if (std::find(places.begin(), places.end(), id) == places.end()) places.push_back(id);
      expected.push_back(std::to_string(id) + "@" + std::to_string(frame));
    }
    for (int id : places)
      if (running[id] && restartedAt[id] != frame) expected.push_back(std::to_string(id) + "@" + std::to_string(frame));
    std::erase_if(places, [&](int id) { return !running[id]; });
  });
  engine.RunFrames(kFrames);
  EXPECT_EQ(log, expected);
  EXPECT_EQ(engine.Routines().RunningCount(), static_cast<std::size_t>(std::count(running.begin(), running.end(), true)));
}

// A routine stopped while filed for a timed wait and restarted later waits
// anew; the place it left, taken by a routine started meanwhile, does not
// wake that one at the first routine's old time.
TEST_F(RoutineFixture, StoppedWhileFiledLeavesNoWakeBehind) {
  std::vector<std::string> log;
  Routine a = box->StartRoutine(Logger(engine, log, "A", [] { return WaitGameSeconds(1); }));
  GameObject::Create("script")->AddComponent<OnUpdate>([&](int frame) {
    if (frame == 10) box->StopRoutine(a);
    if (frame == 11) box->StartRoutine(Logger(engine, log, "B", [] { return WaitGameSeconds(1); }));
    if (frame == 20) box->StartRoutine(a);
  });
  engine.RunFrames(90);
  EXPECT_EQ(log, (std::vector<std::string>{"A20", "B71", "A80"}));
}

Routine Brief(double seconds) { co_await WaitGameSeconds(seconds); }

// Starts a varying number of short routines each frame, as a battle starts
// its hit sounds and shakes, so that waits pile up and drain.
Routine Launches(Engine& e, RoutineBox* box) {
  while (true) {
    const int frame = static_cast<int>(FrameOf(e));
    const int count = (frame % 37) < 12 ? 6 : 1;
    for (int i = 0; i < count; ++i) box->StartRoutine(Brief(0.05 * (1 + (frame + i) % 4)));
    co_await NextFrame();
  }
}

// Once warm, a repeating load of routines coming and going, with loops that
// wait anew, costs the scheduler and the owners no heap call.
TEST_F(RoutineFixture, WarmSchedulerAllocatesNothing) {
  std::vector<std::string> log;
  box->StartRoutine(Launches(engine, box));
  for (int i = 0; i < 20; ++i)
    box->StartRoutine(Logger(engine, log, "w", [this, i] {
      return WaitGameSecondsWhile(0.1, [this, i] { return (FrameOf(engine) / 7 + i) % 3 != 0; });
    }));
  engine.RunFrames(37 * 4);
#if defined(SIEGE_COUNTS_ALLOCATIONS)
  using siege::testing::AllocationCount;
  ASSERT_TRUE(AllocationCount::Installed());
  log.reserve(log.size() + 20 * 37 * 2);
  AllocationCount::Start();
#endif
  engine.RunFrames(37 * 2);
#if defined(SIEGE_COUNTS_ALLOCATIONS)
  EXPECT_EQ(AllocationCount::Stop(), 0);
#endif
  EXPECT_GT(engine.Routines().RunningCount(), 21u);
}

// Routines started or restarted by a routine during the step run at once up
// to their next wait and are not resumed again in that step.
TEST_F(RoutineFixture, RoutineStartedDuringTheStepWaitsForTheNextFrame) {
  std::vector<std::string> log;
  auto next = [] { return NextFrame(); };
  Routine s = box->StartRoutine(Logger(engine, log, "S", next));
  box->StopRoutine(s);
  box->StartRoutine(Logger(engine, log, "A", next, [&] {
    if (FrameOf(engine) == 1) box->StartRoutine(Logger(engine, log, "N", next));
    if (FrameOf(engine) == 2) box->StartRoutine(s);
  }));
  engine.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2", "S2", "N2", "A3", "N3", "S3"}));
}

// Waits of many lengths (more than get a queue of their own, the rest share a
// heap), game and real, some shorter than any pending: every routine resumes
// in the frame the plain rule gives, in start order.
struct TimedLoop {
  bool real;
  int id;
  double Length(int k) const { return 0.05 * ((id * 7 + k * 3) % 24 + 1); }
};

Routine WaitsInTurn(Engine& e, TimedLoop w, std::vector<std::pair<int64_t, int>>& log) {
  for (int k = 0;; ++k) {
    if (w.real)
      co_await WaitRealSeconds(w.Length(k));
    else
      co_await WaitGameSeconds(w.Length(k));
    log.emplace_back(FrameOf(e), w.id);
  }
}

TEST_F(RoutineFixture, TimedWaitsOfManyLengthsEndWhenThePlainRuleSays) {
  engine.Time().SetTimeScale(0.5f);
  constexpr int kRoutines = 40;
  constexpr int kFrames = 900;
  const double steps[] = {1.0 / 60, 1.0 / 30, 0.01, 0.07};
  std::vector<double> gameClock{engine.Time().Time()}, realClock{engine.Time().UnscaledTime()};
  std::vector<std::pair<int64_t, int>> log;
  for (int i = 0; i < kRoutines; ++i) box->StartRoutine(WaitsInTurn(engine, {i % 3 == 0, i}, log));
  for (int f = 1; f <= kFrames; ++f) {
    engine.Frame(steps[f % 4]);
    gameClock.push_back(engine.Time().Time());
    realClock.push_back(engine.Time().UnscaledTime());
  }
  std::vector<std::pair<int64_t, int>> expected;
  for (int i = 0; i < kRoutines; ++i) {
    const TimedLoop w{i % 3 == 0, i};
    const std::vector<double>& clock = w.real ? realClock : gameClock;
    int begun = 0;
    for (int k = 0;; ++k) {
      int end = begun + 1;
      while (end <= kFrames && clock[end] - clock[begun] + 1e-6 < w.Length(k)) ++end;
      if (end > kFrames) break;
      expected.emplace_back(end, i);
      begun = end;
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(log, expected);
}

// A loop on a 0.1 s step that acts only when there is work, and the routines
// that bring work: one started before it, one after. On a frame the step is
// due, work brought by the earlier one is done that frame, by the later one a
// step later. The plain loop is the reference.
enum class Sleeper { PlainLoop, WaitWhileIdle, WaitWhileIdleResumedAtEveryEnd };

struct Work {
  int pending = 0;
  std::vector<std::string> log;
};

Routine Brings(Engine& e, Work& w, const char* who, int every, int offset) {
  while (true) {
    co_await NextFrame();
    if ((FrameOf(e) + offset) % every == 0) {
      ++w.pending;
      w.log.push_back(std::string(who) + std::to_string(FrameOf(e)));
    }
  }
}

Routine DoesWork(Engine& e, Work& w, Sleeper kind) {
  auto idle = [&w] { return w.pending == 0; };
  while (true) {
    if (kind == Sleeper::PlainLoop)
      co_await WaitGameSeconds(0.1);
    else
      co_await WaitGameSecondsWhile(0.1, idle);
    if (w.pending > 0) {
      w.log.push_back("did" + std::to_string(w.pending) + "@" + std::to_string(FrameOf(e)));
      w.pending = 0;
    }
  }
}

std::vector<std::string> RunWorkers(Sleeper kind) {
  Engine e;
  e.Routines().ResumeAtEveryEnd(kind == Sleeper::WaitWhileIdleResumedAtEveryEnd);
  e.Time().SetTimeScale(0.75f);
  auto* host = GameObject::Create("Host")->AddComponent<RoutineBox>();
  Work w;
  host->StartRoutine(Brings(e, w, "early", 7, 0));
  Routine worker = host->StartRoutine(DoesWork(e, w, kind));
  host->StartRoutine(Brings(e, w, "late", 11, 3));
  GameObject::Create("script")->AddComponent<OnUpdate>([&](int frame) {
    // A stop and a restart: the rest of the wait is dropped either way.
    if (frame == 200) host->StopRoutine(worker);
    if (frame == 230) host->StartRoutine(worker);
  });
  const double steps[] = {1.0 / 60, 1.0 / 30, 0.01, 0.07, 0.1};
  for (int f = 1; f <= 400; ++f) e.Frame(steps[f % 5]);
  return w.log;
}

TEST(RoutineWaitWhile, DoesTheWorkOnTheFramesOfThePlainLoop) {
  const std::vector<std::string> reference = RunWorkers(Sleeper::PlainLoop);
  // The fixture shows both orders: whether work brought on a due frame is done
  // at once depends on who started first. The restart puts the worker last.
  auto doneAtOnce = [&](const char* who, int from, int to) {
    for (std::size_t i = 0; i + 1 < reference.size(); ++i) {
      const std::string& brought = reference[i];
      const std::string& next = reference[i + 1];
      if (brought.rfind(who, 0) != 0) continue;
      const std::string frame = brought.substr(std::string(who).size());
      if (std::stoi(frame) < from || std::stoi(frame) > to) continue;
      if (next.rfind("did", 0) == 0 && next.substr(next.find('@') + 1) == frame) return true;
    }
    return false;
  };
  EXPECT_TRUE(doneAtOnce("early", 0, 199));
  EXPECT_FALSE(doneAtOnce("late", 0, 199));
  EXPECT_TRUE(doneAtOnce("late", 231, 400));
  for (Sleeper kind : {Sleeper::WaitWhileIdle, Sleeper::WaitWhileIdleResumedAtEveryEnd}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(RunWorkers(kind), reference);
  }
}

// A condition that throws ends its routine as a throw inside it would.
TEST_F(RoutineFixture, WaitWhileConditionThatThrowsEndsTheRoutine) {
  LogCapture capture;
  int asked = 0;
  Routine r = box->StartRoutine([](int& n) -> Routine {
    auto third = [&n]() -> bool {
      if (++n == 3) throw std::runtime_error("bad count");
      return true;
    };
    co_await WaitGameSecondsWhile(0.1, third);
  }(asked));
  engine.RunFrames(30, 0.05);
  EXPECT_TRUE(r.IsDone());
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine of Box ended by an exception: bad count"));
}

}  // namespace
