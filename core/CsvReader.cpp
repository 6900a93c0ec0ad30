#include "core/CsvReader.h"

#include <algorithm>
#include <type_traits>

#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace siege::core {

using engine::Log;

namespace {

[[noreturn]] void Fail(const std::string& message) {
  Log::Error("读取错误：" + message);
  throw TableError(message);
}

// Tables sit in their own folder of the packaged assets.
std::string ReadAsset(const std::string& name) {
  engine::AssetLocator* assets = engine::Services::Current().assets;
  if (assets == nullptr) Fail(name + ": no packaged-assets folder");
  std::string text;
  try {
    text = engine::ReadTextFile(assets->Resolve("tables/" + name));
  } catch (const std::exception& e) {
    Fail(name + ": " + e.what());
  }
  return text;
}

CsvRecords Tokenize(std::string_view text, const std::string& source) {
  try {
    return CsvTokenizer::Tokenize(text);
  } catch (const CsvFormatError& e) {
    Fail(source + ": " + e.what());
  }
}

// FillDic's work; Records is const (cells copied) or not (cells moved out).
template <typename Records>
void FillColumns(ColumnTable& table, Records& records, int skipLine, const std::string& source) {
  if (records.empty()) return;
  const std::vector<std::string>& header = records.front().fields;
  size_t first = static_cast<size_t>(std::max(skipLine, 0));
  // Build aside so a rejected table leaves the caller's table as it was.
  ColumnTable built;
  for (size_t col = 0; col < header.size(); ++col) {
    const std::string& key = header[col];
    if (CsvReader::IsIgnoredKey(key)) continue;
    std::vector<std::string> cells;
    cells.reserve(records.size() > first ? records.size() - first : 0);
    for (size_t r = first; r < records.size(); ++r) {
      auto& row = records[r];
      if (col >= row.fields.size()) {
        Fail(source + ": row " + std::to_string(r + 1) + " (line " + std::to_string(row.line) + ") has " +
             std::to_string(row.fields.size()) + " fields, column \"" + key + "\" is field " +
             std::to_string(col + 1));
      }
      // A data row's field belongs to one column, so it can be moved out;
      // the header's fields stay (skipLine 0 reads the header as data too).
      if constexpr (std::is_const_v<Records>)
        cells.push_back(row.fields[col]);
      else
        cells.push_back(r == 0 ? row.fields[col] : std::move(row.fields[col]));
    }
    built[key] = std::move(cells);  // a repeated key: the later column wins
  }
  for (auto& [key, cells] : built) table[key] = std::move(cells);
}

}  // namespace

ColumnTable CsvReader::Read(const std::string& name, int skipLine) {
  ColumnTable table;
  ReadToDic(ReadAsset(name), table, skipLine, name);
  return table;
}

CsvTable CsvReader::ReadTable(const std::string& name, int skipLine) {
  return ReadTableText(ReadAsset(name), skipLine, name);
}

CsvTable CsvReader::ReadTableText(std::string_view text, int skipLine, const std::string& source) {
  CsvRecords records = Tokenize(text, source);
  CsvTable table;
  FillColumns(table.columns, records, skipLine, source);
  table.keys = KeptKeys(records);
  for (size_t r = static_cast<size_t>(std::max(skipLine, 0)); r < records.size(); ++r)
    table.rowLines.push_back(records[r].line);
  return table;
}

ColumnTable CsvReader::ReadText(std::string_view text, int skipLine, const std::string& source) {
  ColumnTable table;
  ReadToDic(text, table, skipLine, source);
  return table;
}

void CsvReader::ReadToDic(std::string_view text, ColumnTable& table, int skipLine,
                          const std::string& source) {
  CsvRecords records = Tokenize(text, source);
  FillColumns(table, records, skipLine, source);
}

void CsvReader::FillDic(ColumnTable& table, const CsvRecords& records, int skipLine,
                        const std::string& source) {
  FillColumns(table, records, skipLine, source);
}

std::vector<std::string> CsvReader::KeptKeys(const CsvRecords& records) {
  std::vector<std::string> keys;
  if (records.empty()) return keys;
  for (const std::string& key : records.front().fields) {
    if (IsIgnoredKey(key)) continue;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

ColumnIndex::ColumnIndex(const ColumnTable& table) : table_(table) {
  columns_.reserve(table.size());
  for (const auto& [key, cells] : table) {
    columns_.emplace(key, &cells);
    even_ = even_ && cells.size() == table.begin()->second.size();
  }
}

const RowMap& ColumnIndex::Row(size_t index) const {
  if (!even_) {  // only a hand-made table is ragged: the row lacks the short columns
    RowMap row;
    for (const auto& [key, cells] : table_)
      if (index < cells.size()) row.emplace_hint(row.end(), key, cells[index]);
    // Kept when it already holds this row, so asking twice keeps the first answer.
    if (row != rowMap_) rowMap_ = std::move(row);
    return rowMap_;
  }
  if (rowMap_.size() != table_.size()) {
    rowMap_.clear();
    for (const auto& [key, cells] : table_) rowMap_.emplace_hint(rowMap_.end(), key, std::string());
  }
  auto cell = rowMap_.begin();
  for (const auto& [key, cells] : table_) (cell++)->second = cells[index];
  return rowMap_;
}

const std::vector<std::string>* ColumnIndex::Find(std::string_view key, size_t row) const {
  if (row != row_) {
    row_ = row;
    next_ = 0;
  }
  if (next_ < order_.size()) {
    const Step& step = order_[next_];
    if (step.key == key) {
      ++next_;
      return step.column;
    }
    order_.resize(next_);  // this row reads another order from here on
  }
  auto it = columns_.find(key);
  const std::vector<std::string>* column = it == columns_.end() ? nullptr : it->second;
  order_.push_back({std::string(key), column});
  ++next_;
  return column;
}

std::vector<RowMap> CsvReader::Flat(const ColumnTable& table) {
  if (table.empty()) return {};
  std::vector<RowMap> rows(table.begin()->second.size());
  for (const auto& [key, cells] : table) {
    // Keys arrive in map order, so each one goes at the end of every row map.
    for (size_t i = 0; i < cells.size() && i < rows.size(); ++i)
      rows[i].emplace_hint(rows[i].end(), key, cells[i]);
  }
  return rows;
}

}  // namespace siege::core
