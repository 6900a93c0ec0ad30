#include <benchmark/benchmark.h>

#include "bench/BenchBuildingStats.h"

#include <filesystem>
#include <map>

#include "battle/scene/BattleMap.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/routes/PathSelectionMgr.h"
#include "core/CsvReader.h"
#include "core/TableRow.h"
#include "engine/Engine.h"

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

}  // namespace
