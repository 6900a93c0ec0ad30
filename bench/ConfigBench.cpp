/*
 * Times a full load of the battle tables from disk, ending with one section lookup.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "battle/data/ExpeditionConfig.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace {

// First use of the battle configuration: all 19 tables read and built.
void BM_ConfigFirstUse(benchmark::State& state) {
  siege::engine::Random random(1);
  // Starts from the current services and replaces just the random source, for the length of this
  // function.
  siege::engine::Services services = siege::engine::Services::Current();
  services.random = &random;
  siege::engine::ScopedServices scoped(services);
  const std::filesystem::path tables = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "tables";
  for (auto _ : state) {
    // Sits inside the timed loop, so the reset's own cost is part of the result.
    siege::battle::ExpeditionConfig::ResetForTests();
    siege::battle::ExpeditionConfig::LoadFrom(tables);
    benchmark::DoNotOptimize(
        siege::battle::ExpeditionConfig::GetSection(1, siege::battle::SectionType::Main));
  }
  siege::battle::ExpeditionConfig::ResetForTests();
  state.SetLabel("19 tables");
}
BENCHMARK(BM_ConfigFirstUse)->Unit(benchmark::kMillisecond);

}  // namespace
