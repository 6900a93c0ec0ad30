#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CsvTokenizer.h"

namespace siege::core {

// Column key -> the cells of that column, in data-row order. Both maps find
// keys by string_view, so a lookup by a literal builds no string.
using ColumnTable = std::map<std::string, std::vector<std::string>, std::less<>>;
// Column key -> cell text of one data row.
using RowMap = std::map<std::string, std::string, std::less<>>;

// The columns of one read table found by key: records read some thirty cells
// of each row by key, and a walk down the column map for every cell was a
// quarter of a battle's start. A record reads the same keys in the same order
// on every row, so the index remembers that order and checks the next key
// against it before hashing. Holds on to table; not for several threads.
class ColumnIndex {
 public:
  explicit ColumnIndex(const ColumnTable& table);
  // The cells of column key, or nullptr when the table has no such column.
  // row is the data row asking: its first look-up starts the remembered order.
  const std::vector<std::string>* Find(std::string_view key, size_t row) const;
  const ColumnTable& Table() const { return table_; }
  // Row index as a map, as Flat gives it; one map refilled for each call, so
  // it holds until the next one.
  const RowMap& Row(size_t index) const;
  // As Flat counts them: the cells of the first column.
  size_t RowCount() const { return table_.empty() ? 0 : table_.begin()->second.size(); }

 private:
  struct Step {
    std::string key;  // owned: a key asked for may be a passing string
    const std::vector<std::string>* column;
  };

  const ColumnTable& table_;
  std::unordered_map<std::string_view, const std::vector<std::string>*> columns_;
  mutable std::vector<Step> order_;
  mutable size_t next_ = 0;
  mutable size_t row_ = 0;
  mutable RowMap rowMap_;
  bool even_ = true;  // every column as long as the first
};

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
  // Calls visit(columns, index) for each data row Flat would give, with one
  // index of the table's columns (a map per row was a tenth of a tool's
  // start); a row of index i holds the cells of the columns longer than i.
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
  const ColumnIndex columns(table);
  for (size_t i = 0; i < columns.RowCount(); ++i) visit(static_cast<const ColumnIndex&>(columns), i);
}

}  // namespace siege::core
