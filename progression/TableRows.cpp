#include "progression/TableRows.h"

#include "core/CsvReader.h"

namespace siege::progression {

namespace {

void Visit(const core::ColumnTable& table, const std::string& name, int skipLine,
           const std::function<void(const core::TableRow&)>& onRow) {
  const std::vector<core::RowMap> rows = core::CsvReader::Flat(table);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Line 1 is the key row; the first data row follows the skipped rows.
    const int line = skipLine + 1 + static_cast<int>(i);
    onRow(core::TableRow(rows[i], name, static_cast<int>(i) + 1, line));
  }
}

}  // namespace

void ForEachTableRow(const std::string& name, int skipLine,
                     const std::function<void(const core::TableRow&)>& onRow) {
  Visit(core::CsvReader::Read(name, skipLine), name, skipLine, onRow);
}

void ForEachTableRowOfText(const std::string& text, const std::string& name, int skipLine,
                           const std::function<void(const core::TableRow&)>& onRow) {
  Visit(core::CsvReader::ReadText(text, skipLine, name), name, skipLine, onRow);
}

}  // namespace siege::progression
