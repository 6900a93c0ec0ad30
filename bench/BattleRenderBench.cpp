// One rendered battle frame on the largest shipped map with about 300 units
// marching: the real battle scene (map, buildings, heroes, view) in a headless
// front end, drawn by the software renderer as `siege --headless` draws it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/data/BattleEntry.h"
#include "battle/scene/BattleMap.h"
#include "battle/view/BattleScenes.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/units/SoldierPathFinding.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "core/ValueControl.h"
#include "engine/AssetLocator.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/InMemoryServices.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace {

using namespace siege;
using battle::BuildBelong;
using battle::BuildKind;

constexpr double kStep = 1.0 / 60.0;
constexpr int kLargestMapLevel = 118;

class RenderedBattle {
 public:
  RenderedBattle() {
    engine::Log::SetEchoToStderr(false);
    // After the services: the engine puts its event bus and clock into them.
    world_ = std::make_unique<engine::Engine>();
    battle::BattleEntry::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
    battle::ExpeditionConfig::LoadFromAssets(assets_.Root());

    engine::FrontEnd::Options options;
    options.headless = true;
    options.soundsDir = assets_.Resolve("sounds");
    front_ = std::make_unique<engine::FrontEnd>(*world_, options);
    battle::BattleScenes::Register(*world_);
    world_->Scenes().Register(battle::ExpeditionSceneMgr::kHomeScene,
                              [](engine::Engine& e) { e.CreateObject("Home"); });
    battle_heroes::InstallIntoBattleScene();
    battle::BattleEntry::SetLevelID(kLargestMapLevel, battle::SectionType::Main);
    ok_ = world_->Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName);
    for (int frame = 0; ok_ && frame < 60 * 30 && !Started(); ++frame) front_->RunFrame(kStep);
    ok_ = ok_ && Started();
    if (ok_) TopUp(300);
  }

  ~RenderedBattle() {
    front_.reset();
    world_.reset();
    battle::BattleEntry::ResetForTests();
    core::ValueControl::ResetForTests();
  }

  bool Ok() const { return ok_; }
  engine::FrontEnd& Front() { return *front_; }

  static bool Started() {
    auto* scene = battle::ExpeditionSceneMgr::Instance;
    return scene && scene->started && scene->map && battle::ExpeditionBuildMgr::Instance;
  }

  static int Marching() {
    int n = 0;
    for (auto side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
      n += static_cast<int>(battle::ExpeditionBuildMgr::Instance->GetSoldiersByBelong(side).size());
    return n;
  }

  // Sends from every side's buildings, through the one dispatch path, until
  // about `want` units march. Each unit walks for a second or two and is then
  // all but stopped, so the lanes fill and none arrives while frames are
  // timed: the frame shows marching, not captures.
  void TopUp(int want) {
    auto builds = battle::ExpeditionSceneMgr::Instance->map->Builds();
    for (int guard = 0; Marching() < want && guard < 200; ++guard) {
      battle::BuildBaseMgr* from = builds[next_++ % builds.size()];
      if (from->m_Kind == BuildKind::EmptyPoint || from->m_Type == BuildBelong::Neutrality) continue;
      if (from->SoldierNum < 30) {
        // Count and strength together, as growth would leave them.
        from->SoldierNum = 30;
        from->buildHp = 30 * from->soldierPower();
      }
      for (std::size_t k = 1; k < builds.size(); ++k) {
        battle::BuildBaseMgr* to = builds[(next_ + k * 7) % builds.size()];
        if (to == from || to->m_Kind == BuildKind::EmptyPoint) continue;
        if (battle::DispatchCommand::Send(*from, *to, from->m_Type)) break;
      }
      for (int frame = 0; frame < 30 && Marching() < want; ++frame) {
        front_->RunFrame(kStep);
        Slow();
      }
    }
  }

  void Slow() {
    for (auto side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
      for (auto* u : battle::ExpeditionBuildMgr::Instance->GetSoldiersByBelong(side))
        if (auto* s = dynamic_cast<battle::SoldierPathFinding*>(u)) {
          // The walk is set by the order units are first seen: the same every run.
          auto [it, fresh] = walks_.try_emplace(s, Walk{0, 30 + static_cast<int>(walks_.size() * 37 % 90)});
          (void)fresh;
          if (++it->second.age > it->second.frames) s->speed = 0.02f;
        }
  }

  // What the front end draws each frame, without the game logic before it.
  void RenderOnly() {
    engine::Renderer& r = front_->GetRenderer();
    r.BeginFrame();
    r.Clear(engine::Color::Rgb(0x1B1626));
    front_->Ui().Render(r, front_->drawWorld);
    r.Present();
    r.Flush();
  }

 private:
  engine::InMemoryServices services_{7, SIEGE_SOURCE_DIR "/assets", 1'700'000'000'000LL, 8 * 3600};
  const engine::AssetLocator& assets_ = *services_.Assets();
  std::unique_ptr<engine::Engine> world_;
  std::unique_ptr<engine::FrontEnd> front_;
  bool ok_ = false;
  std::size_t next_ = 0;
  struct Walk {
    int age, frames;  // frames marched, frames to march at full speed
  };
  std::unordered_map<const void*, Walk> walks_;
};

void Report(benchmark::State& state, RenderedBattle& battle, long long units, long long frames) {
  engine::Renderer& r = battle.Front().GetRenderer();
  state.counters["units"] = frames ? static_cast<double>(units) / static_cast<double>(frames) : 0;
  state.counters["text_rasterisations"] = static_cast<double>(r.Texts().Rasterizations());
  state.counters["sprite_paints"] = static_cast<double>(r.Sprites().Paints());
  state.counters["stamps_made"] = static_cast<double>(r.StampsMade());
  state.counters["layer_paints"] = static_cast<double>(r.LayerPaints());
  // SIEGE_BENCH_SHOT=file.png keeps the last measured frame, to look at.
  if (const char* shot = std::getenv("SIEGE_BENCH_SHOT")) r.SavePng(shot);
}

// The view pass and the rasterisation into the headless frame.
void BM_BattleRenderFrame300(benchmark::State& state) {
  RenderedBattle battle;
  if (!battle.Ok()) {
    state.SkipWithError("the battle on the largest map did not start");
    return;
  }
  for (int i = 0; i < 5; ++i) battle.RenderOnly();  // caches warm
  long long units = 0, frames = 0;
  for (auto _ : state) {
    if (RenderedBattle::Marching() < 270) {
      state.PauseTiming();
      battle.TopUp(300);
      state.ResumeTiming();
    }
    units += RenderedBattle::Marching();
    battle.RenderOnly();
    ++frames;
  }
  Report(state, battle, units, frames);
}
BENCHMARK(BM_BattleRenderFrame300)->Unit(benchmark::kMillisecond);

// The whole front-end frame: game logic, tweens and the same drawing.
void BM_BattleFullFrame300(benchmark::State& state) {
  RenderedBattle battle;
  if (!battle.Ok()) {
    state.SkipWithError("the battle on the largest map did not start");
    return;
  }
  long long units = 0, frames = 0;
  for (auto _ : state) {
    if (RenderedBattle::Marching() < 270) {
      state.PauseTiming();
      battle.TopUp(300);
      state.ResumeTiming();
    }
    units += RenderedBattle::Marching();
    battle.Front().RunFrame(kStep);
    battle.Front().GetRenderer().Flush();
    battle.Slow();
    ++frames;
  }
  Report(state, battle, units, frames);
}
BENCHMARK(BM_BattleFullFrame300)->Unit(benchmark::kMillisecond);

}  // namespace
