#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "battle/sim/BattleSim.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "engine/Log.h"

namespace {

// A whole battle on the largest shipped map, the reference bot playing, for
// range(0) game seconds at most; 1 s shows the cost of loading the tables and map.
void BM_SimLargestMapBot(benchmark::State& state) {
  siege::engine::Log::SetEchoToStderr(false);
  siege::battle_heroes::InstallIntoBattleScene();
  siege::battle::SimOptions options;
  options.level = 118;
  options.assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets";
  options.bot = true;
  options.maxSeconds = static_cast<double>(state.range(0));
  for (auto _ : state) {
    std::ostringstream out;
    std::string error;
    if (siege::battle::BattleSim::Run(options, out, error) != 0) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SimLargestMapBot)->Arg(1)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace
