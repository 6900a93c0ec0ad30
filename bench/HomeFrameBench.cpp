#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/view/BattleScenes.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/AssetLocator.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/InMemoryServices.h"
#include "engine/PixelCanvas.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/SpritePainters.h"
#include "progression/HeroManager.h"
#include "shell/MergeMain.h"
#include "shell/ShellScenes.h"
#include "shell/heroes/HeroPages.h"
#include "shell/home/HomeSeams.h"

namespace {

using namespace siege;

// One rendered frame of the home scene, headless, as `siege --headless` runs it.
void BM_HomeSceneFrame(benchmark::State& state) {
  engine::InMemoryServices services(1, SIEGE_SOURCE_DIR "/assets", 1'700'000'000'000LL, 8 * 3600);
  const engine::AssetLocator& assets = *services.Assets();
  core::ValueControl::ResetCaches();

  engine::Engine world;
  engine::FrontEnd::Options options;
  options.headless = true;
  options.soundsDir = assets.Resolve("sounds");
  engine::FrontEnd front(world, options);
  shell::ShellScenes::Register(world);
  world.Scenes().LoadScene(shell::ShellScenes::kHome);
  for (int i = 0; i < 10; ++i) front.RunFrame(1.0 / 60.0);  // scene built, text cache warm

  for (auto _ : state) front.RunFrame(1.0 / 60.0);
  state.counters["text_rasterisations"] = double(front.GetRenderer().Texts().Rasterizations());
}
BENCHMARK(BM_HomeSceneFrame)->Unit(benchmark::kMillisecond);

// The home backdrop (sky, sun, three hill layers) at the size a 540x960
// window shows it: the largest picture painted before the first home frame.
void BM_PaintHomeBackdrop(benchmark::State& state) {
  for (auto _ : state) {
    engine::PixelCanvas canvas(576, 960);  // the texture size a 540x960 window paints it at
    engine::SpritePainters::Default().Paint("bg_home", canvas);
    benchmark::DoNotOptimize(canvas.Pixel(10, 900));
  }
}
BENCHMARK(BM_PaintHomeBackdrop)->Unit(benchmark::kMillisecond);

double MillisSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// From nothing to the first home frame a returning player can touch, as
// `siege --headless` runs it: front end, tables, the loading scene and its bar
// (one step a frame), then the home scene's first two frames, where its
// sprites are painted. start_ms: up to the end of the first frame; home_ms:
// those two home frames.
void BM_StartToFirstHomeFrame(benchmark::State& state) {
  double startMs = 0, homeMs = 0, frames = 0, paints = 0;
  for (auto _ : state) {
    // Nothing read or painted by the previous round may help this one.
    core::ValueControl::ResetForTests();
    shell::MergeMain::ResetForTests();
    progression::HeroManager::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    battle::ExpeditionConfig::ResetForTests();
    battle::BattleEntry::ResetForTests();
    shell::HomeSeams::Reset();
    const auto began = std::chrono::steady_clock::now();

    engine::InMemoryServices services(1, SIEGE_SOURCE_DIR "/assets", 1'700'000'000'000LL, 8 * 3600);
    core::ValueControl::GMGameLevel(30);  // past the first battles, so the bar ends at home
    engine::Engine world;
    engine::FrontEnd::Options options;
    options.headless = true;
    options.soundsDir = services.Assets()->Resolve("sounds");
    engine::FrontEnd front(world, options);
    shell::ShellScenes::Register(world);
    shell::InstallHeroAndMilitaryPages();
    battle::BattleScenes::Register(world);
    world.Scenes().LoadScene(shell::ShellScenes::kLoading);
    front.RunFrame(1.0 / 60.0);
    startMs += MillisSince(began);
    int n = 1;
    while (world.Scenes().ActiveSceneName() != shell::ShellScenes::kHome && n < 1000) {
      front.RunFrame(1.0 / 60.0);
      ++n;
    }
    const auto home = std::chrono::steady_clock::now();
    front.RunFrame(1.0 / 60.0);
    front.RunFrame(1.0 / 60.0);
    homeMs += MillisSince(home);
    frames += n + 2;
    paints += double(front.GetRenderer().Sprites().Paints());
    if (world.Scenes().ActiveSceneName() != shell::ShellScenes::kHome)
      state.SkipWithError("home never loaded");
  }
  const double rounds = double(state.iterations());
  state.counters["start_ms"] = startMs / rounds;
  state.counters["home_ms"] = homeMs / rounds;
  state.counters["frames"] = frames / rounds;
  state.counters["sprite_paints"] = paints / rounds;
}
BENCHMARK(BM_StartToFirstHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
