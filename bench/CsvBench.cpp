/*
 * Times CSV reading on one generated table, first from a string in memory and then from a file
 * found through the asset service. Both runs parse the same text and flatten the result, so the
 * gap between them is roughly the cost of locating and reading the file. The table is built once
 * and shared.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CsvReader.h"
#include "engine/AssetLocator.h"
#include "engine/Services.h"

namespace {

// A table shaped like the game's: header, two descriptive rows, then 5,000
// rows of 15 columns with Chinese names, "|" lists and quoted pairs.
std::string MakeTable(int rows) {
  std::string t =
      "id,name,rarity,skill_id,icon,camp,sex,skill_time,enable,hp,atk,def,reward,desc,tags\r\n"
      "编号,名字,稀有度,技能,图标,阵营,性别,技能时间,启用,生命,攻击,防御,奖励,描述,标签\r\n"
      "int,string,int,int,string,int,int,float,int,int,int,int,string,string,string\r\n";
  const char* names[] = {"关羽", "张飞", "赵云", "诸葛亮", "曹操", "孙权", "吕布", "貂蝉"};
  for (int i = 0; i < rows; ++i) {
    std::string id = std::to_string(1000 + i);
    // Row i = 9 begins 1009,张飞9,3,1010,hero_1009,0,1,2.5,1,109,29,5. The reward and description
    // cells hold commas and doubled quotes, so splitting on commas alone would give too many
    // columns.
    t += id + "," + names[i % 8] + std::to_string(i) + "," + std::to_string(i % 6) + "," +
         std::to_string(1001 + i % 40) + ",hero_" + id + "," + std::to_string(i % 3) + "," +
         std::to_string(i % 2) + "," + std::to_string(i % 7) + ".5,1," + std::to_string(100 + i) + "," +
         std::to_string(20 + i % 50) + "," + std::to_string(5 + i % 9) +
         ",\"1,500|2,20\",\"他说：\"\"冲锋！\"\" 然后离开了战场, 留下一地烟尘\"," + "前锋|骑兵|蜀\r\n";
  }
  return t;
}

const std::string& Table() {
  // Built on the first call, which both benchmarks make before their timed loops.
  static const std::string table = MakeTable(5000);
  return table;
}

void BM_CsvReadTextFlat5000(benchmark::State& state) {
  const std::string& text = Table();
  for (auto _ : state) {
    auto rows = siege::core::CsvReader::Flat(siege::core::CsvReader::ReadText(text, 3, "bench.csv"));
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CsvReadTextFlat5000)->Unit(benchmark::kMillisecond);

void BM_CsvReadFileFlat5000(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id keeps two runs at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("siege_csv_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "tables");
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // first read.
  std::ofstream(dir / "tables" / "武将说明.csv", std::ios::binary) << Table();
  siege::engine::AssetLocator assets(dir);
  siege::engine::Services services;
  services.assets = &assets;
  {
    // Ends with the block, before the directory is deleted.
    siege::engine::ScopedServices scope(services);
    for (auto _ : state) {
      auto rows = siege::core::CsvReader::Flat(siege::core::CsvReader::Read("武将说明.csv", 3));
      benchmark::DoNotOptimize(rows.data());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Table().size()));
  fs::remove_all(dir);
}
BENCHMARK(BM_CsvReadFileFlat5000)->Unit(benchmark::kMillisecond);

}  // namespace
