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
  TableRow(const RowMap& cells, std::string file, int dataRow, int line)
      : cells_(cells), file_(std::move(file)), dataRow_(dataRow), line_(line) {}
  // A row without a file, for records built in code and in tests.
  explicit TableRow(const RowMap& cells) : TableRow(cells, "<row>", 1, 1) {}

  bool Has(std::string_view key) const { return cells_.count(key) != 0; }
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

  [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

  const RowMap& Cells() const { return cells_; }
  const std::string& File() const { return file_; }
  int DataRow() const { return dataRow_; }
  int Line() const { return line_; }

 private:
  const RowMap& cells_;
  std::string file_;
  int dataRow_;
  int line_;
};

}  // namespace siege::core
