#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CsvTokenizer.h"

namespace siege::core {

// Column key -> the cells of that column, in data-row order. Both maps find
// keys by string_view, so a lookup by a literal builds no string.
using ColumnTable = std::map<std::string, std::vector<std::string>, std::less<>>;
// Column key -> cell text of one data row.
using RowMap = std::map<std::string, std::string, std::less<>>;

// A table that could not be read or tokenised; what() names the file.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read table with what the column map loses: the kept keys in file order
// and the 1-based file line each data row starts on.
struct CsvTable {
  ColumnTable columns;
  std::vector<std::string> keys;
  std::vector<int> rowLines;
};

class CsvReader {
 public:
  // Reads <packaged assets>/tables/<name>; throws TableError.
  static ColumnTable Read(const std::string& name, int skipLine);
  // The same for a text already in memory; source names it in errors.
  static ColumnTable ReadText(std::string_view text, int skipLine, const std::string& source = "<text>");
  // Read / ReadText that also keep key order and row lines (for error reports).
  static CsvTable ReadTable(const std::string& name, int skipLine);
  static CsvTable ReadTableText(std::string_view text, int skipLine, const std::string& source = "<text>");
  // One row map per data row; an empty table gives no rows.
  static std::vector<RowMap> Flat(const ColumnTable& table);
  // Calls visit(row, index) for each data row, as Flat would give them, but
  // with one row map whose cells are overwritten row by row (a map per row
  // was a tenth of a tool's start): visit must not keep the row.
  template <typename Visit>
  static void ForEachRow(const ColumnTable& table, Visit&& visit);

  // Tokenises text and fills table from it; throws TableError.
  static void ReadToDic(std::string_view text, ColumnTable& table, int skipLine, const std::string& source);
  // Record 0 is the header; data rows start at record skipLine. Throws TableError
  // (naming source and the row) when a data row is shorter than a kept column.
  static void FillDic(ColumnTable& table, const CsvRecords& records, int skipLine, const std::string& source);
  // The kept column keys in the order of their first column in the header.
  static std::vector<std::string> KeptKeys(const CsvRecords& records);

  static bool IsIgnoredKey(std::string_view key) { return key.empty() || key.front() == '#'; }
};

template <typename Visit>
void CsvReader::ForEachRow(const ColumnTable& table, Visit&& visit) {
  if (table.empty()) return;
  const size_t count = table.begin()->second.size();
  bool even = true;
  for (const auto& [key, cells] : table) even = even && cells.size() == count;
  if (!even) {  // only a hand-made table has ragged columns
    const std::vector<RowMap> rows = Flat(table);
    for (size_t i = 0; i < rows.size(); ++i) visit(rows[i], i);
    return;
  }
  RowMap row;
  for (const auto& [key, cells] : table) row.emplace_hint(row.end(), key, std::string());
  for (size_t i = 0; i < count; ++i) {
    auto cell = row.begin();
    for (const auto& [key, cells] : table) (cell++)->second = cells[i];
    visit(static_cast<const RowMap&>(row), i);
  }
}

}  // namespace siege::core
