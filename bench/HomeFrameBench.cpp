#include <benchmark/benchmark.h>

#include "core/ValueControl.h"
#include "engine/AssetLocator.h"
#include "engine/Engine.h"
#include "engine/FrontEnd.h"
#include "engine/InMemoryServices.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "shell/ShellScenes.h"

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

}  // namespace
