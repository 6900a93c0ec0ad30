#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "battle/BattleMap.h"
#include "battle/BuildBaseMgr.h"
#include "battle/ExpeditionBuildData.h"
#include "battle/ExpeditionBuildMgr.h"
#include "battle/IBuildingStats.h"
#include "battle/PathSelectionMgr.h"
#include "core/CsvReader.h"
#include "core/TableRow.h"
#include "engine/Engine.h"

using namespace siege;
using namespace siege::battle;

namespace {

// One row per kind and level; powers fixed, so the bench needs no stored progress.
class BenchStats : public IBuildingStats {
 public:
  BenchStats() {
    for (int kind = 1; kind <= 5; ++kind)
      for (int level = 1; level <= 5; ++level) {
        core::RowMap cells{{"buildid", std::to_string(kind)},
                           {"level", std::to_string(level)},
                           {"cost", "10"},
                           {"Upgrade time", "2"},
                           {"recoveryspeed", "1"},
                           {"limit", "20"},
                           {"debuff", "0.5"},
                           {"attackradius", "1"},
                           {"bulletspeed", "1"}};
        rows_.insert_or_assign({kind, level}, ExpeditionBuildData(core::TableRow(cells)));
      }
  }
  const ExpeditionBuildData* GetBuild(BuildKind kind, int level) const override {
    auto it = rows_.find({static_cast<int>(kind), level});
    return it == rows_.end() ? nullptr : &it->second;
  }
  int GetBuildMaxLevel(BuildKind) const override { return 5; }
  float SoldierPower(BuildKind, BuildBelong, const SectionData*) const override { return 10; }
  progression::HeroPropertyData HeroExtra(BuildBelong, const SectionData*) const override { return {}; }
  float BuildExtra(BuildBelong, const SectionData*, BuildKind) const override { return 0; }

 private:
  std::map<std::pair<int, int>, ExpeditionBuildData> rows_;
};

// The computer's nearest-target search on the largest shipped map: one route
// search per player building, as every AI attack decision runs it.
void BM_EnemyAttackAI(benchmark::State& state) {
  engine::Engine engine;
  BenchStats stats;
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
