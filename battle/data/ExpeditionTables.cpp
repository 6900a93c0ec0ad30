#include "battle/data/ExpeditionTables.h"

#include <filesystem>

#include "engine/AssetLocator.h"

namespace siege::battle {

namespace {

using core::ColumnTable;
using core::TableRow;

// Calls make for each data row; the file line assumes one line per row, as
// the shipped tables are written.
template <typename Make>
void ForEachRow(const ColumnTable& columns, const char* file, int skip, Make&& make) {
  if (columns.empty()) return;
  const size_t count = columns.begin()->second.size();
  bool even = true;
  for (const auto& [key, cells] : columns) even = even && cells.size() == count;
  if (!even) {  // only a hand-made reader gives ragged columns
    std::vector<core::RowMap> rows = core::CsvReader::Flat(columns);
    for (size_t i = 0; i < rows.size(); ++i) {
      int dataRow = static_cast<int>(i) + 1;
      make(TableRow(rows[i], file, dataRow, skip + dataRow));
    }
    return;
  }
  // One row map for all rows, its cells overwritten: a map per row was a
  // tenth of the simulator's start.
  core::RowMap row;
  for (const auto& [key, cells] : columns) row.emplace_hint(row.end(), key, std::string());
  for (size_t i = 0; i < count; ++i) {
    auto cell = row.begin();
    for (const auto& [key, cells] : columns) (cell++)->second = cells[i];
    int dataRow = static_cast<int>(i) + 1;
    make(TableRow(row, file, dataRow, skip + dataRow));
  }
}

template <typename Record, typename... Args>
void BuildList(std::vector<Record>& list, const ColumnTable& columns, const char* file, int skip,
               Args... args) {
  ForEachRow(columns, file, skip, [&](const TableRow& row) { list.emplace_back(row, args...); });
}

// A keyed table: a second row with a key already present fails the load.
template <typename Record, typename Key>
void BuildMap(std::map<int, Record>& map, const ColumnTable& columns, const char* file, int skip,
              const char* keyColumn, Key key) {
  ForEachRow(columns, file, skip, [&](const TableRow& row) {
    Record record(row);
    int k = key(record);
    if (map.count(k)) row.Fail(keyColumn, "repeated key " + std::to_string(k));
    map.emplace(k, std::move(record));
  });
}

}  // namespace

const std::vector<ExpeditionTables::Table>& ExpeditionTables::TableList() {
  using T = ExpeditionTables;
  using C = ColumnTable;
  static const std::vector<Table> list{
      {"章节表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.chapters, c, f, s); }},
      {"关卡表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.mainSections, c, f, s, SectionType::Main); }},
      {"支线关卡表.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildList(t.branchSections, c, f, s, SectionType::Branch);
       }},
      {"支线通关奖励表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.branchRewards, c, f, s); }},
      {"远征建筑表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.builds, c, f, s); }},
      {"AI表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.CsvAIData, c, f, s); }},
      {"AI攻击权重表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.csvAIAttackWeightDatas, c, f, s); }},
      {"支线剧情.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.branchPlots, c, f, s, "ID", [](const campaign::BranchPlotData& r) { return r.ID; });
       }},
      {"主线章节剧情.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.mainPlots, c, f, s, "ID", [](const campaign::MainPlotData& r) { return r.ID; });
       }},
      {"AI技能表PVP（1v1）.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.csvSkillAIDatasPVP, c, f, s, "AILevel",
                  [](const SkillAIDataNew& r) { return r.aiLevel; });
       },
       true},
      {"主线AI技能表.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.csvSkillAIDatasMain, c, f, s, "AILevel",
                  [](const SkillAIDataNew& r) { return r.aiLevel; });
       }},
      {"pvp段位对手表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.pvpEnemies, c, f, s); },
       true},
      {"pvp段位表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.dans, c, f, s); },
       true},
      {"pvp关卡表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.pvpSections, c, f, s, SectionType::PVP); },
       true},
      {"竞技场排行榜.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.rankDatas, c, f, s); },
       true},
      {"pvp匹配权重表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.matchingRules, c, f, s); },
       true},
      {"随机名称表.csv", 2,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.randomNames, c, f, s, "id", [](const RandomNameData& r) { return r.id; });
       },
       true},
      {"pvp奖励表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.pvpRewards, c, f, s); },
       true},
      {"通行证奖励表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.passCards, c, f, s); }},
  };
  return list;
}

void ExpeditionTables::LoadTable(const Table& table, const TableReader& reader) {
  ColumnTable columns;
  try {
    columns = reader(table.file, table.skip);
  } catch (const core::ConfigError&) {
    throw;
  } catch (const std::exception& e) {
    throw core::ConfigError(table.file, 0, 0, "", std::string("cannot read the table: ") + e.what());
  }
  try {
    table.build(*this, columns, table.file, table.skip);
  } catch (const core::ConfigError&) {
    throw;
  } catch (const std::exception& e) {
    throw core::ConfigError(table.file, 0, 0, "", e.what());
  }
}

void ExpeditionTables::LoadGroup(const TableReader& reader, bool arena) {
  for (const Table& table : TableList())
    if (table.arena == arena) LoadTable(table, reader);
}

ExpeditionTables ExpeditionTables::Load(const TableReader& reader) {
  ExpeditionTables tables;
  for (const Table& table : TableList()) tables.LoadTable(table, reader);
  return tables;
}

TableReader ExpeditionTables::FolderReader(const std::filesystem::path& folder) {
  return [folder](const std::string& file, int skip) {
    std::filesystem::path path = folder / std::filesystem::path(std::u8string(file.begin(), file.end()));
    return core::CsvReader::ReadText(engine::ReadTextFile(path), skip, file);
  };
}

}  // namespace siege::battle
