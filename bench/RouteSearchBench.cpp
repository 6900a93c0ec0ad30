#include <benchmark/benchmark.h>

#include "bench/BenchBuildingStats.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "battle/scene/BattleMap.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/routes/PathSelectionMgr.h"
#include "core/CsvReader.h"
#include "core/TableRow.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace siege;
using namespace siege::battle;

namespace {

// The computer's nearest-target search on the largest shipped map: one route
// search per player building, as every AI attack decision runs it.
void BM_EnemyAttackAI(benchmark::State& state) {
  engine::Engine engine;
  bench::BenchBuildingStats stats{"1", "0.5", 0};
  auto* root = engine.CreateObject("Battle");
  auto* registry = root->AddComponent<ExpeditionBuildMgr>();
  registry->SetStats(&stats);
  auto* paths = root->AddComponent<PathSelectionMgr>();
  auto* map =
      BattleMap::LoadFile(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets/maps/Main_118.json", root);
  engine.RunFrames(1);
  BuildBaseMgr* start = nullptr;
  for (auto* b : map->GetComponent<BattleMap>()->Builds())
    if (b->m_Type == BuildBelong::Enemy) start = b;
  // Every neutral building is a candidate, so the search runs for each.
  for (auto _ : state) benchmark::DoNotOptimize(paths->OnEnemyAttackAI(BuildBelong::Neutrality, start));
  state.SetItemsProcessed(
      state.iterations() *
      static_cast<int64_t>(registry->OnGetBuildsByType(BuildBelong::Neutrality, false).size()));
}
BENCHMARK(BM_EnemyAttackAI);

// A 10 x 20 grid of buildings 24 apart with lanes to the neighbours (as
// tools/gen_grid_map.py writes it); the player holds the left half.
constexpr int kRows = 10, kCols = 20;
constexpr float kSpacing = 24;

nlohmann::json GridMap() {
  using nlohmann::json;
  json builds = json::array(), lanes = json::array();
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      const float x = static_cast<float>(col) * kSpacing, z = static_cast<float>(row) * kSpacing;
      builds.push_back({{"name", "Build_" + std::to_string(row * kCols + col)},
                        {"components",
                         {{{"type", "Transform"}, {"position", {x, 0, z}}},
                          {{"type", "BuildBaseMgr"},
                           {"m_Kind", 1},
                           {"m_Type", col < kCols / 2 ? "Player" : "Neutrality"}}}}});
      auto lane = [&](int to, float tx, float tz) {
        const int from = row * kCols + col;
        lanes.push_back({{"name", "Lane_" + std::to_string(from) + "_" + std::to_string(to)},
                         {"components",
                          {{{"type", "Lane"},
                            {"from", from},
                            {"to", to},
                            {"points",
                             {{x, z}, {x + (tx - x) / 3, z + (tz - z) / 3},
                              {x + 2 * (tx - x) / 3, z + 2 * (tz - z) / 3}, {tx, tz}}}}}}});
      };
      if (col + 1 < kCols) lane(row * kCols + col + 1, x + kSpacing, z);
      if (row + 1 < kRows) lane((row + 1) * kCols + col, x, z + kSpacing);
    }
  return {{"name", "Grid"},
          {"components", {{{"type", "BattleMap"}, {"prefab", "Grid"}, {"sides", {"Player", "Enemy"}}}}},
          {"children", {{{"name", "Builds"}, {"children", builds}}, {{"name", "Lanes"}, {"children", lanes}}}}};
}

class Grid {
 public:
  Grid() {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    auto* root = engine_.CreateObject("Battle");
    root->AddComponent<ExpeditionBuildMgr>()->SetStats(&stats_);
    paths_ = root->AddComponent<PathSelectionMgr>();
    auto* map = BattleMap::Load(GridMap(), "grid", root);
    engine_.RunFrames(1);
    builds_ = map->GetComponent<BattleMap>()->Builds();
    // The pairs the bot weighs: every own building against every building.
    for (auto* from : builds_)
      if (from->m_Type == BuildBelong::Player)
        for (auto* to : builds_)
          if (to != from) pairs_.push_back({from, to});
    // Spread the questions over the sources as the bot and the AI do.
    for (std::size_t i = pairs_.size() - 1; i > 0; --i) {
      seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
      std::swap(pairs_[i], pairs_[static_cast<std::size_t>(seed_ >> 33) % (i + 1)]);
    }
  }
  // Asks the next count pairs; returns how many have a route.
  int Ask(int count) {
    int found = 0;
    for (int k = 0; k < count; ++k) {
      const auto& [from, to] = pairs_[next_];
      next_ = (next_ + 1) % pairs_.size();
      const OperationType order = to->m_Type == BuildBelong::Player ? OperationType::Move : OperationType::Occupy;
      found += paths_->SetBuildPos(BuildBelong::Player, order, from, to, false) ? 1 : 0;
    }
    return found;
  }
  // A building in the middle changes hands, and back the next time.
  void Capture() {
    BuildBaseMgr* b = builds_[static_cast<std::size_t>(kRows / 2 * kCols + kCols / 2)];
    b->SetBuildBelong(b->m_Type == BuildBelong::Player ? BuildBelong::Neutrality : BuildBelong::Player);
  }
  std::size_t PairCount() const { return pairs_.size(); }

 private:
  engine::Engine engine_;
  bench::BenchBuildingStats stats_{"1", "0.5", 0};
  PathSelectionMgr* paths_ = nullptr;
  std::vector<BuildBaseMgr*> builds_;
  std::vector<std::pair<BuildBaseMgr*, BuildBaseMgr*>> pairs_;
  std::size_t next_ = 0;
  std::uint64_t seed_ = 12;
};

// Route questions on the 200-building grid while nothing changes hands: the
// time per pair should not depend on how many pairs are asked.
void BM_RoutePairs(benchmark::State& state) {
  Grid grid;
  const int pairs = static_cast<int>(state.range(0));
  grid.Ask(static_cast<int>(grid.PairCount()));  // every search once
  for (auto _ : state) benchmark::DoNotOptimize(grid.Ask(pairs));
  state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_RoutePairs)->Arg(100)->Arg(1000)->Arg(10000);

// The same after every capture (all that was known is void): the searches are
// one per source, so the time per pair falls as more pairs share them.
void BM_RoutePairsAfterCapture(benchmark::State& state) {
  Grid grid;
  const int pairs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    grid.Capture();
    benchmark::DoNotOptimize(grid.Ask(pairs));
  }
  state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_RoutePairsAfterCapture)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
