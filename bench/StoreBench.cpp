/*
 * Compares the cost of settings writes under two durability levels of the SQLite store, running
 * one identical workload for each in a fresh temporary directory.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/SqliteSettingsStore.h"

using namespace siege::engine;
namespace fs = std::filesystem;

namespace {

// 10,000 settings writes, each its own committed transaction, over 200 keys
// as the game rewrites the same progress keys again and again.
void StoreWrites(benchmark::State& state, StoreDurability durability) {
  // mkdtemp overwrites the six X characters in place, so the template must be a writable string.
  std::string tmpl = (fs::temp_directory_path() / "siege-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const fs::path dir = tmpl;
  std::vector<std::string> keys;
  for (int i = 0; i < 200; ++i) keys.push_back("HeroFragment" + std::to_string(1000 + i));
  {
    // Opened once outside the timing; the block drops it before the directory is removed.
    auto store = SqliteSettingsStore::Open(dir / "settings.sqlite", durability);
    for (auto _ : state) {
      // Each key is written 50 times per iteration, with i = 200 returning to the first.
      for (int i = 0; i < 10000; ++i) store->SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
  }
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK_CAPTURE(StoreWrites, ProcessCrashSafe, StoreDurability::ProcessCrash)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StoreWrites, PowerLossSafe, StoreDurability::PowerLoss)->Unit(benchmark::kMillisecond);
