#include <benchmark/benchmark.h>

#include "engine/Engine.h"

using namespace siege::engine;

namespace {

Routine Sleeper(int& wakes) {
  while (true) {
    co_await WaitGameSeconds(1);
    ++wakes;
  }
}

// One frame that resumes every one of n routines waiting 1 game second.
void BM_RoutineResumeAll(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  int wakes = 0;
  for (int i = 0; i < n; ++i) engine.Host().StartRoutine(Sleeper(wakes));
  for (auto _ : state) engine.Frame(1.0);  // each frame ends every wait
  if (wakes != n * static_cast<int>(state.iterations())) state.SkipWithError("not every routine woke");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResumeAll)->Arg(10000);

// The same routines in a frame that ends none of their waits.
void BM_RoutineIdleFrame(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  int wakes = 0;
  for (int i = 0; i < n; ++i) engine.Host().StartRoutine(Sleeper(wakes));
  for (auto _ : state) engine.Frame(1e-6);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineIdleFrame)->Arg(10000);

}  // namespace
