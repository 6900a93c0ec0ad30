// Game logic of one battle frame with 500 marching units on a shipped map,
// and the allocations such a frame makes once the pools are warm.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "bench/BenchBuildingStats.h"

#include <map>
#include <string>
#include <vector>

#include "battle/scene/BattleMap.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/data/ExpeditionBuildData.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/data/IBuildingStats.h"
#include "battle/routes/PathSelectionMgr.h"
#include "battle/units/TurretBuildMgr.h"
#include "battle/units/BaseSoldierPathFinding.h"
#include "battle/units/SoldierPathFinding.h"
#include "battle/units/UnitDispatchSink.h"
#include "battle/buildings/WorldTransform.h"
#include "core/TableRow.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

using namespace siege;
using battle::BuildBelong;
using battle::BuildKind;

class Battle {
 public:
  // Under arrows the towers reach three times the base range of the rows: the
  // slowed units stand near the buildings they left, and the towers must
  // reach some of them to fire at all.
  Battle(bool arrows, bool units) : stats_("1000", "1000", 0.2f, arrows ? "3" : "1") {
    engine::Services s = engine::Services::Current();
    s.random = &random_;
    scope_ = std::make_unique<engine::ScopedServices>(s);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    auto* root = engine_.CreateObject("Battle");
    registry_ = root->AddComponent<battle::ExpeditionBuildMgr>();
    registry_->SetStats(&stats_);
    paths_ = root->AddComponent<battle::PathSelectionMgr>();
    sink_ = root->AddComponent<battle::UnitDispatchSink>();
    paths_->SetSink(sink_);
    map_ = battle::BattleMap::LoadFile(std::string(SIEGE_SOURCE_DIR) + "/assets/maps/Main_118.json", root)
               ->GetComponent<battle::BattleMap>();
    engine_.RunFrames(1);
    for (auto* b : map_->Builds())
      if (auto* tower = dynamic_cast<battle::TurretBuildMgr*>(b)) {
        auto* turret = battle::ExpeditionTurretMgr::InitTurret(*tower, tower->m_TurretAttackPos);
        if (!arrows) turret->CloseTurretAttack();
        turrets_.push_back(turret);
      }
    if (units) TopUp();
  }

  // Dispatches until about 500 units march. Every soldier is slowed as soon
  // as it leaves, so that none arrives while frames are measured: what is
  // measured is marching, not the churn of arrivals and new dispatches.
  void TopUp() {
    auto builds = map_->Builds();
    std::size_t next = 0;
    int guard = 0;
    while (Marching() < 500 && guard++ < 200) {
      battle::BuildBaseMgr* start = builds[next++ % builds.size()];
      if (start->m_Kind == BuildKind::EmptyPoint) continue;
      for (auto* end : builds) {
        if (end == start || end->m_Kind == BuildKind::EmptyPoint) continue;
        start->SoldierNum = 60;
        start->buildHp = 600;
        auto op = end->m_Type == start->m_Type ? battle::OperationType::Move : battle::OperationType::Attack;
        if (paths_->SetBuildPos(start->m_Type, op, start, end, true)) break;
      }
      // Waves of three leave 0.3 s apart: run until the last one is out (a
      // second without a new unit), so measured frames see no dispatch and,
      // every unit slowed, no arrival.
      int last = -1;
      for (int frame = 0, still = 0; frame < 200 || (still < 60 && frame < 3000); ++frame) {
        engine_.RunFrames(1);
        Slow();
        const int now = Marching();
        still = now == last ? still + 1 : 0;
        last = now;
      }
    }
  }

  void Slow() {
    for (auto side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
      for (auto* u : registry_->GetSoldiersByBelong(side))
        if (auto* s = dynamic_cast<battle::SoldierPathFinding*>(u)) s->speed = 0.01f;
  }

  int Marching() const {
    int n = 0;
    for (auto side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
      n += static_cast<int>(registry_->GetSoldiersByBelong(side).size());
    return n;
  }

  // Trigger boxes of the size of a hero's defence range on the first
  // buildings: what the units' boxes cost once something listens.
  void AddTriggers(int count) {
    auto builds = map_->Builds();
    for (int i = 0; i < count && i < static_cast<int>(builds.size()); ++i) {
      auto* o = engine_.CreateObject("range", builds[static_cast<std::size_t>(i)]->GetGameObject());
      o->AddComponent<battle::WorldTransform>()->position = builds[static_cast<std::size_t>(i)]->Position();
      auto* box = o->AddComponent<engine::BoxCollider>(engine::Vec3{}, engine::Vec3{12, 4, 12});
      box->isTrigger = true;
    }
  }

  // Arrows shot so far by the map's towers.
  long long Shots() const {
    long long n = 0;
    for (auto* t : turrets_) n += t->shots;
    return n;
  }

  engine::Engine& Engine() { return engine_; }
  battle::UnitDispatchSink& Sink() { return *sink_; }
  battle::BattleMap& Map() { return *map_; }
  battle::PathSelectionMgr& Paths() { return *paths_; }

 private:
  engine::Random random_{7};
  std::unique_ptr<engine::ScopedServices> scope_;
  engine::Engine engine_;
  bench::BenchBuildingStats stats_;
  battle::ExpeditionBuildMgr* registry_ = nullptr;
  battle::PathSelectionMgr* paths_ = nullptr;
  battle::UnitDispatchSink* sink_ = nullptr;
  battle::BattleMap* map_ = nullptr;
  std::vector<battle::ExpeditionTurretMgr*> turrets_;
};

void RunFrames(benchmark::State& state, bool arrows, bool withUnits = true, int triggers = 0) {
  Battle battle(arrows, withUnits);
  battle.AddTriggers(triggers);
  long long frames = 0, units = 0, shots = 0;
  bench::ResetCountedAllocations();
  for (auto _ : state) {
    if (withUnits && battle.Marching() < 450) {
      state.PauseTiming();
      battle.TopUp();
      state.ResumeTiming();
    }
    units += battle.Marching();
    const long long shotsBefore = battle.Shots();
    bench::SetCountingAllocations(true);
    battle.Engine().Frame(1.0 / 60.0);
    bench::SetCountingAllocations(false);
    shots += battle.Shots() - shotsBefore;
    ++frames;
  }
  state.counters["units"] = static_cast<double>(units) / static_cast<double>(frames);
  // The towers' target polls run every 0.1 s whether or not a unit is in range.
  state.counters["shots_per_frame"] = static_cast<double>(shots) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::CountedAllocations()) / static_cast<double>(frames);
}

// The map alone: what the engine and the buildings cost without units.
void BM_FrameMapOnly(benchmark::State& state) { RunFrames(state, false, false); }
BENCHMARK(BM_FrameMapOnly)->Unit(benchmark::kMicrosecond);

void BM_Frame500Marching(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Frame500Marching)->Unit(benchmark::kMicrosecond);

// With eight trigger volumes (garrison ranges, an aimed skill) over the map.
void BM_Frame500MarchingWithTriggers(benchmark::State& state) { RunFrames(state, false, true, 8); }
BENCHMARK(BM_Frame500MarchingWithTriggers)->Unit(benchmark::kMicrosecond);

// The same with the map's towers shooting (each shot takes a pooled arrow
// and adds a fresh arrow component).
void BM_Frame500MarchingUnderArrows(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_Frame500MarchingUnderArrows)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One soldier released from a warm pool, walking one frame, then ended: what
// a dispatch costs per soldier (its fresh component, its event listeners,
// its team id).
void BM_ReleaseOneSoldier(benchmark::State& state) {
  Battle battle(false, false);
  auto builds = battle.Map().Builds();
  battle::BuildBaseMgr* start = builds.front();
  battle::BuildBaseMgr* end = nullptr;
  for (auto* b : builds)
    if (b != start &&
        battle.Paths().SetBuildPos(start->m_Type, battle::OperationType::Move, start, b, false)) {
      end = b;
      break;
    }
  if (!end) {
    state.SkipWithError("no route on the map");
    return;
  }
  battle::DispatchInfo info;
  info.teamId = "0f8fad5b-d9cb-469f-a165-70867728950e";
  info.start = start;
  info.target = end;
  info.lanes = battle.Paths().lanes;
  info.side = start->m_Type;
  info.op = battle::OperationType::Move;
  info.num = 1;
  info.power = 10;
  constexpr int kWarm = 20;
  battle.Sink().Warm(start->m_Type, kWarm);
  auto releaseOne = [&] {
    battle.Sink().OnReleaseSoldier(info, 0, 0);
    auto* unit = battle.Sink().lastSoldier;
    battle.Engine().Frame(1.0 / 60.0);
    unit->OnApplyDamage(100, true);
    unit->OnDeadEvent();
    battle.Engine().Frame(1.0 / 60.0);
  };
  // Counted once warm, as in a battle past its first waves: every warm object
  // has served (a first use adds its box and the soldier kept for reuse), and
  // the event lists, which drop their removed entries in batches, have grown
  // to the size they keep.
  for (int i = 0; i < 10 * kWarm; ++i) releaseOne();
  long long releases = 0;
  bench::ResetCountedAllocations();
  for (auto _ : state) {
    bench::SetCountingAllocations(true);
    releaseOne();
    bench::SetCountingAllocations(false);
    ++releases;
  }
  state.counters["allocs_per_soldier"] =
      static_cast<double>(bench::CountedAllocations()) / static_cast<double>(releases);
}
BENCHMARK(BM_ReleaseOneSoldier)->Unit(benchmark::kMicrosecond);

}  // namespace
