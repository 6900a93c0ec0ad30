#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ConfigError.h"
#include "core/CsvReader.h"

namespace siege::core {

// Splits text on sep; an empty text gives one empty piece, as the tables expect.
std::vector<std::string> SplitText(std::string_view text, char sep);
// The same pieces as views into text, for readers that only parse them.
std::vector<std::string_view> SplitView(std::string_view text, char sep);

// One data row of a table together with where it came from, so that record
// constructors can read cells strictly and name the cell that is wrong.
class TableRow {
 public:
  // file names the table in errors; like the cells it must outlive the row.
  TableRow(const RowMap& cells, std::string_view file, int dataRow, int line)
      : cells_(&cells), file_(file), dataRow_(dataRow), line_(line) {}
  // A row without a file, for records built in code and in tests.
  explicit TableRow(const RowMap& cells) : TableRow(cells, "<row>", 1, 1) {}
  // Data row index of an indexed table: the cells stay in their columns.
  TableRow(const ColumnIndex& columns, size_t index, std::string_view file, int dataRow, int line)
      : columns_(&columns), index_(index), file_(file), dataRow_(dataRow), line_(line) {}

  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The cell text; a missing column fails.
  const std::string& Text(std::string_view key) const;
  // Whole 32-bit number (spaces and a sign allowed); anything else fails.
  int Int(std::string_view key) const;
  float Float(std::string_view key) const;
  // Pieces of a cell split on "|", each read as Int / Float.
  std::vector<int> IntList(std::string_view key, char sep = '|') const;

  // Reads the cell with parse; any exception it throws becomes a ConfigError
  // naming this cell.
  template <typename Fn>
  auto Parse(std::string_view key, Fn&& parse) const -> decltype(parse(std::string())) {
    const std::string& cell = Text(key);
    try {
      return parse(cell);
    } catch (const ConfigError&) {
      throw;
    } catch (const std::exception& e) {
      Fail(key, std::string(e.what()) + " in \"" + cell + "\"");
    }
  }

  // Calls visit(key, cell) for every cell of the row in key order.
  template <typename Visit>
  void ForEachCell(Visit&& visit) const;

  [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

  // The row as a map; for a row of an indexed table it holds until the next
  // Cells of a row of that table.
  const RowMap& Cells() const;
  std::string_view File() const { return file_; }
  int DataRow() const { return dataRow_; }
  int Line() const { return line_; }

 private:
  // The cell of key, or nullptr.
  const std::string* Find(std::string_view key) const;

  // One of the two is set.
  const RowMap* cells_ = nullptr;
  const ColumnIndex* columns_ = nullptr;
  size_t index_ = 0;
  std::string_view file_;
  int dataRow_;
  int line_;
};

template <typename Visit>
void TableRow::ForEachCell(Visit&& visit) const {
  if (cells_ != nullptr) {
    for (const auto& [key, cell] : *cells_) visit(key, cell);
    return;
  }
  for (const auto& [key, cells] : columns_->Table())
    if (index_ < cells.size()) visit(key, cells[index_]);
}

}  // namespace siege::core
