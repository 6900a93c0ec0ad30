#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "battle/sim/BattleSim.h"
#include "bench/AllocCounter.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "engine/Log.h"

namespace {

// Game seconds the run reached: the "t" of its last line (the result).
double LastEventSeconds(const std::string& out) {
  const size_t key = out.rfind("{\"t\":");
  if (key == std::string::npos) return 0;
  return std::stod(out.substr(key + 5));
}

// Counts what the game allocates in its frames once warm (from game second
// kWarmSeconds on), leaving out the simulator's own report lines.
class FrameAllocations : public siege::battle::ISimProbe {
 public:
  static constexpr double kWarmSeconds = 5;
  void OnFrame(bool begin, double gameSeconds) override {
    if (begin) {
      counting_ = gameSeconds >= kWarmSeconds;
      if (counting_) ++frames;
    } else {
      counting_ = false;
    }
    Apply();
  }
  void OnReport(bool begin) override {
    reporting_ += begin ? 1 : -1;
    Apply();
  }
  long long frames = 0;

 private:
  void Apply() { siege::bench::SetCountingAllocations(counting_ && reporting_ == 0); }
  bool counting_ = false;
  int reporting_ = 0;
};

// Battles end at different times (a lost battle stops early), so the figure to
// compare is ms_per_180_game_s: wall time scaled to 180 game seconds.
void RunLargestMapBot(benchmark::State& state, double maxSeconds, uint64_t seed,
                      const std::filesystem::path& assets = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets") {
  siege::engine::Log::SetEchoToStderr(false);
  siege::battle_heroes::InstallIntoBattleScene();
  siege::battle::SimOptions options;
  options.level = 118;
  options.assets = assets;
  options.bot = true;
  FrameAllocations allocations;
  options.probe = &allocations;
  siege::bench::ResetCountedAllocations();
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
  state.counters["allocs_per_frame"] =
      allocations.frames > 0
          ? static_cast<double>(siege::bench::CountedAllocations()) / static_cast<double>(allocations.frames)
          : 0;
}

// A copy of the shipped assets where the largest map's battle lasts the whole
// 180 s with the bot: its goal (hold a building for 900 s) cannot be met in
// time and its computer side acts every 40 s instead of every 2.5 s.
std::filesystem::path FullBattleAssets() {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(SIEGE_SOURCE_DIR) / "assets";
  const fs::path copy = fs::temp_directory_path() / "siege_bench_full_battle_assets";
  fs::remove_all(copy);
  fs::copy(source, copy, fs::copy_options::recursive);
  const fs::path table = copy / "tables" / "关卡表.csv";
  std::ifstream in(table);
  std::ostringstream text;
  for (std::string line; std::getline(in, line);) {
    const std::string level = "118,Main_118,";
    if (line.rfind(level, 0) == 0) {
      const std::string goal = ",成功占领建筑{0}秒,40,";
      const std::string pace = ",35|25|25|15,2.5,";
      const auto g = line.find(goal), p = line.find(pace);
      if (g == std::string::npos || p == std::string::npos)
        throw std::runtime_error("level 118's row is not the one this benchmark changes");
      line.replace(g, goal.size(), ",成功占领建筑{0}秒,900,");
      line.replace(line.find(pace), pace.size(), ",35|25|25|15,40,");
    }
    text << line << '\n';
  }
  in.close();
  std::ofstream(table) << text.str();
  return copy;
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

// The largest map over a battle that lasts the full 180 game seconds.
void BM_SimLargestMapBotFullBattle(benchmark::State& state) {
  static const std::filesystem::path assets = FullBattleAssets();
  RunLargestMapBot(state, 180, static_cast<uint64_t>(state.range(0)), assets);
}
BENCHMARK(BM_SimLargestMapBotFullBattle)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
