/*
 * Reads the offline income table and answers the hourly rates for a level. The game and the
 * validation share Load: Rows passes no problem list and keeps whatever rows are usable, while
 * Validate collects each problem. Rows caches its result in Slot until ResetForTests; Validate
 * parses a table of its own and leaves that cache alone.
 */
#include "economy/offline/OfflineConfig.h"

#include <memory>
#include <optional>

#include "core/CsvReader.h"
#include "core/DictionaryUtils.h"
#include "core/NumberParse.h"
#include "core/TableRow.h"
#include "engine/AssetLocator.h"
#include "engine/Log.h"

namespace siege::economy {

namespace {

// A null pointer means not read yet, which differs from a table that was read and came out empty.
std::unique_ptr<std::vector<OfflineConfig::OfflineReward>>& Slot() {
  static std::unique_ptr<std::vector<OfflineConfig::OfflineReward>> rows;
  return rows;
}

// "min,max"; nullopt when it is not two whole numbers.
std::optional<std::pair<int, int>> StageRange(const std::string& text) {
  // "1,10" gives 1 and 10, while "5" has one part and gives nullopt. The order of the two is left
  // to the caller to check.
  const std::vector<std::string> parts = core::SplitText(text, ',');
  if (parts.size() != 2) return std::nullopt;
  const auto lo = core::NumberParse::Int32(parts[0]);
  const auto hi = core::NumberParse::Int32(parts[1]);
  if (!lo || !hi) return std::nullopt;
  return std::make_pair(*lo, *hi);
}

// A row with a bad stage range is dropped, one with a bad rate is kept. problems may be null, and
// then only the stage errors are reported, through the log.
std::vector<OfflineConfig::OfflineReward> Load(const core::CsvTable& table, core::Problems* problems,
                                               const std::string& file) {
  std::vector<OfflineConfig::OfflineReward> rows;
  const std::vector<core::RowMap> maps = core::CsvReader::Flat(table.columns);
  for (size_t i = 0; i < maps.size(); ++i) {
    // 0 stands for an unknown line.
    const int line = i < table.rowLines.size() ? table.rowLines[i] : 0;
    auto problem = [&](const char* column, const std::string& message) {
      if (problems) problems->push_back({file, line, column, message});
    };
    OfflineConfig::OfflineReward row;
    row.line = line;
    const std::string stage = core::DictionaryUtils::String(maps[i], "stage_id", "");
    if (const auto range = StageRange(stage); range && range->first <= range->second) {
      row.stageMin = range->first;
      row.stageMax = range->second;
    } else {
      engine::Log::Error(std::string(OfflineConfig::TableName) + " line " + std::to_string(line) +
                         ": stage_id is not \"min,max\": " + stage);
      problem("stage_id", "stage_id must be two levels \"min,max\" with min <= max, not \"" + stage + "\"");
      // Without a range the row could match no level properly, so it is left out; in Validate its
      // levels then also show up as a gap.
      continue;
    }
    row.coinSpeed = core::DictionaryUtils::Int(maps[i], "coin_speed", 0);
    row.diamondSpeed = core::DictionaryUtils::Int(maps[i], "diamonds_speed", 0);
    // The reads above turn a bad cell into 0, which looks like a real 0, so the raw text is parsed
    // again to tell them apart. A negative rate is reported but stays in the row;
    // OfflineRewardView::Earned makes it 0.
    for (const char* column : {"coin_speed", "diamonds_speed"}) {
      const auto cell = maps[i].find(column);
      const auto value = cell == maps[i].end() ? std::nullopt : core::NumberParse::Int32(cell->second);
      if (!value || *value < 0)
        problem(column, std::string(column) + " must be a whole number of at least 0");
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

const std::vector<OfflineConfig::OfflineReward>& OfflineConfig::Rows() {
  auto& slot = Slot();
  if (!slot) {
    // The slot is filled before reading, so a failed read leaves an empty table and is neither
    // retried nor logged again on each call.
    slot = std::make_unique<std::vector<OfflineReward>>();
    try {
      *slot = Load(core::CsvReader::ReadTable(TableName, SkipLines), nullptr, TableName);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("读取错误：") + TableName + ": " + e.what());
    }
  }
  return *slot;
}

// Both ends of a range count. With rows 1 to 10 and 11 to 20, level 10 gets the first and 11 the
// second; 25 gets the second as the last row, and so does 0. Where ranges overlap the earlier row
// wins.
const OfflineConfig::OfflineReward* OfflineConfig::GetData(int level) {
  const auto& rows = Rows();
  for (const OfflineReward& row : rows)
    if (row.stageMin <= level && level <= row.stageMax) return &row;
  return rows.empty() ? nullptr : &rows.back();
}

int OfflineConfig::GetCoinSpeed(int level) {
  const OfflineReward* row = GetData(level);
  return row ? row->coinSpeed : 0;
}

int OfflineConfig::GetDiamondSpeed(int level) {
  const OfflineReward* row = GetData(level);
  return row ? row->diamondSpeed : 0;
}

core::Problems OfflineConfig::Validate(const std::filesystem::path& assetsRoot) {
  const std::string file = std::string("tables/") + TableName;
  core::Problems problems;
  core::CsvTable table;
  try {
    table = core::CsvReader::ReadTableText(engine::ReadTextFile(assetsRoot / "tables" / TableName), SkipLines,
                                           file);
  } catch (const std::exception& e) {
    return {{file, 0, "", std::string("cannot be read: ") + e.what()}};
  }
  for (const char* key : {"stage_id", "coin_speed", "diamonds_speed"})
    if (table.columns.find(key) == table.columns.end()) problems.push_back({file, 1, key, "column missing"});
  // Stops here because a missing column would otherwise be reported again for each row.
  if (!problems.empty()) return problems;
  const std::vector<OfflineReward> rows = Load(table, &problems, file);
  if (rows.empty()) problems.push_back({file, 0, "", "no rows: offline income would be 0 at every level"});
  // The lowest level not yet covered. After "1,10" it is 11, so a row starting at 12 reports
  // levels 11 to 11, and one starting at 10 reports an overlap.
  int next = 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].stageMin != next)
      problems.push_back({file, rows[i].line, "stage_id",
                          "levels " + std::to_string(next) + " to " + std::to_string(rows[i].stageMin - 1) +
                              " are missing or overlap (this row starts at " +
                              std::to_string(rows[i].stageMin) + ")"});
    // Continues from this row even after a mismatch, so one gap does not make the following rows
    // fail too.
    next = rows[i].stageMax + 1;
  }
  return problems;
}

void OfflineConfig::ResetForTests() { Slot().reset(); }

}  // namespace siege::economy
