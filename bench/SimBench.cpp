#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "engine/Log.h"

namespace {

// Game seconds the run reached: the "t" of its last line (the result).
double LastEventSeconds(const std::string& out) {
  const size_t key = out.rfind("{\"t\":");
  if (key == std::string::npos) return 0;
  return std::stod(out.substr(key + 5));
}

// Battles end at different times (a lost battle stops early), so the figure to
// compare is ms_per_180_game_s: wall time scaled to 180 game seconds.
void RunLargestMapBot(benchmark::State& state, double maxSeconds, uint64_t seed) {
  siege::engine::Log::SetEchoToStderr(false);
  siege::battle_heroes::InstallIntoBattleScene();
  siege::battle::SimOptions options;
  options.level = 118;
  options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
  options.bot = true;
  options.maxSeconds = maxSeconds;
  options.seed = seed;
  double gameSeconds = 0;
  double wallMs = 0;
  for (auto _ : state) {
    std::ostringstream out;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (siege::battle::BattleSim::Run(options, out, error) != 0) state.SkipWithError(error.c_str());
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += LastEventSeconds(out.str());
    benchmark::DoNotOptimize(out);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["game_seconds"] = runs > 0 ? gameSeconds / runs : 0;
  state.counters["ms_per_180_game_s"] = gameSeconds > 0 ? wallMs * 180.0 / gameSeconds : 0;
}

// A whole battle on the largest shipped map, the reference bot playing, for
// range(0) game seconds at most; 1 s shows the cost of loading the tables and map.
void BM_SimLargestMapBot(benchmark::State& state) {
  RunLargestMapBot(state, static_cast<double>(state.range(0)), 1);
}
BENCHMARK(BM_SimLargestMapBot)->Arg(1)->Arg(180)->Unit(benchmark::kMillisecond);

// The same over other seeds (range(0)), whose battles last differently long.
void BM_SimLargestMapBotSeed(benchmark::State& state) {
  RunLargestMapBot(state, 180, static_cast<uint64_t>(state.range(0)));
}
BENCHMARK(BM_SimLargestMapBotSeed)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
