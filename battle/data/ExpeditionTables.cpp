/*
 * Reads the battle tables into typed lists and maps, driven by one static list that gives each
 * table its file name, header line count, build function and group. Load runs through the whole
 * list and LoadGroup through one group of it; both hand each entry to LoadTable, which calls the
 * reader for the columns and then the build function for the records. The build functions go
 * through BuildList or BuildMap, and failures leave as core::ConfigError naming the table.
 * FolderReader supplies a reader that takes the tables from disk.
 */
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
  core::CsvReader::ForEachRow(columns, [&](const core::ColumnIndex& index, size_t i) {
    int dataRow = static_cast<int>(i) + 1;
    make(TableRow(index, i, file, dataRow, skip + dataRow));
  });
}

// Keeps file order and repeated rows. It appends without clearing, so building the same table
// twice into one object doubles its records. args are passed on as copies because each row uses
// them again.
template <typename Record, typename... Args>
void BuildList(std::vector<Record>& list, const ColumnTable& columns, const char* file, int skip,
               Args... args) {
  ForEachRow(columns, file, skip, [&](const TableRow& row) { list.emplace_back(row, args...); });
}

// A keyed table: a second row with a key already present fails the load.
template <typename Record, typename Key>
void BuildMap(std::map<int, Record>& map, const ColumnTable& columns, const char* file, int skip,
              const char* keyColumn, Key key) {
  // The key is taken before the record is moved from. The explicit count check matters because
  // emplace would silently keep the first record and drop the second.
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
  using G = Group;
  // List order is load order, so with several bad tables the first one here is reported. The
  // number is the count of lines skipped before the data, 3 except for the random names with 2,
  // and it also feeds the line numbers in errors.
  static const std::vector<Table> list{
      {"章节表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.chapters, c, f, s); },
       G::Story},
      {"关卡表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.mainSections, c, f, s, SectionType::Main); }},
      {"支线关卡表.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         // The level type is fixed by the table a row comes from and handed to each record, as for
         // the main and PVP levels.
         BuildList(t.branchSections, c, f, s, SectionType::Branch);
       },
       G::Branch},
      {"支线通关奖励表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.branchRewards, c, f, s); }},
      {"远征建筑表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.builds, c, f, s); }},
      {"AI表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.CsvAIData, c, f, s); }},
      {"AI攻击权重表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.csvAIAttackWeightDatas, c, f, s); }},
      {"支线剧情.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         // "ID" only names the column in the repeated-key error; the key itself comes from the
         // lambda, so the two must be kept in step.
         BuildMap(t.branchPlots, c, f, s, "ID", [](const campaign::BranchPlotData& r) { return r.ID; });
       },
       G::Story},
      {"主线章节剧情.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.mainPlots, c, f, s, "ID", [](const campaign::MainPlotData& r) { return r.ID; });
       },
       G::Story},
      {"AI技能表PVP（1v1）.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         // PVP and main skill AI go into separate maps, so the same AILevel may appear once in
         // each table.
         BuildMap(t.csvSkillAIDatasPVP, c, f, s, "AILevel",
                  [](const SkillAIDataNew& r) { return r.aiLevel; });
       },
       G::Arena},
      {"主线AI技能表.csv", 3,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.csvSkillAIDatasMain, c, f, s, "AILevel",
                  [](const SkillAIDataNew& r) { return r.aiLevel; });
       }},
      {"pvp段位对手表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.pvpEnemies, c, f, s); },
       G::Arena},
      {"pvp段位表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.dans, c, f, s); },
       G::Arena},
      {"pvp关卡表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.pvpSections, c, f, s, SectionType::PVP); },
       G::Arena},
      {"竞技场排行榜.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.rankDatas, c, f, s); },
       G::Arena},
      {"pvp匹配权重表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.matchingRules, c, f, s); },
       G::Arena},
      {"随机名称表.csv", 2,
       [](T& t, const C& c, const char* f, int s) {
         BuildMap(t.randomNames, c, f, s, "id", [](const RandomNameData& r) { return r.id; });
       },
       G::Arena},
      {"pvp奖励表.csv", 3, [](T& t, const C& c, const char* f, int s) { BuildList(t.pvpRewards, c, f, s); },
       G::Arena},
      {"通行证奖励表.csv", 3,
       [](T& t, const C& c, const char* f, int s) { BuildList(t.passCards, c, f, s); }},
  };
  return list;
}

// Rows added before a failure stay in this object, and a second try would add to them, so after a
// throw it has to be discarded, as happens to the local object in Load.
void ExpeditionTables::LoadTable(const Table& table, const TableReader& reader) {
  ColumnTable columns;
  try {
    // Reading and building have separate try blocks so that only a reader failure gets the "cannot
    // read the table" text. A ConfigError passes through unchanged in both, keeping the details it
    // was thrown with.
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

// Reads exactly the tables marked with this group; those of Always are not pulled in along with
// another group. Call it once per group on an object, since a repeat appends to the lists and
// fails on the keyed tables.
void ExpeditionTables::LoadGroup(const TableReader& reader, Group group) {
  for (const Table& table : TableList())
    if (table.group == group) LoadTable(table, reader);
}

ExpeditionTables ExpeditionTables::Load(const TableReader& reader) {
  ExpeditionTables tables;
  for (const Table& table : TableList()) tables.LoadTable(table, reader);
  return tables;
}

// The folder is captured by value, so the reader may outlive the argument. No file is opened until
// the reader is called, so a wrong folder shows up only at the first table read.
TableReader ExpeditionTables::FolderReader(const std::filesystem::path& folder) {
  return [folder](const std::string& file, int skip) {
    // The names are UTF-8 and mostly Chinese. Going through std::u8string tells the path so; from
    // a plain std::string, Windows would decode the bytes with its own code page and look for
    // another file.
    std::filesystem::path path = folder / std::filesystem::path(std::u8string(file.begin(), file.end()));
    return core::CsvReader::ReadText(engine::ReadTextFile(path), skip, file);
  };
}

}  // namespace siege::battle
