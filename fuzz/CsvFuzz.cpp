// The table reader: any text, as a shipped table or `siege-tool csv` would read it.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/ConfigError.h"
#include "core/CsvReader.h"
#include "core/TableRow.h"

using namespace siege;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::CsvTable table;
  try {
    table = core::CsvReader::ReadTableText(fuzz::AsText(data, size), 3, "fuzz.csv");
  } catch (const core::TableError&) {
    return 0;
  }
  for (const auto& [key, cells] : table.columns) {
    fuzz::Expect(cells.size() == table.rowLines.size(), "a column and the row lines differ in length");
    fuzz::Expect(std::find(table.keys.begin(), table.keys.end(), key) != table.keys.end(),
                 "a column missing from the kept keys");
  }
  fuzz::Expect(table.keys.size() == table.columns.size(), "kept keys and columns differ");
  const std::vector<core::RowMap> rows = core::CsvReader::Flat(table.columns);
  // A table without a kept column has no rows to give.
  fuzz::Expect(rows.size() == (table.columns.empty() ? 0 : table.rowLines.size()), "Flat lost or made rows");
  // The typed cell reads every record constructor uses (a few rows: each
  // refused cell is an exception, and those are slow).
  for (size_t r = 0; r < rows.size() && r < 8; ++r) {
    core::TableRow row(rows[r], "fuzz.csv", static_cast<int>(r + 1), table.rowLines[r]);
    for (const auto& [key, cell] : rows[r]) {
      try {
        row.Int(key);
      } catch (const core::ConfigError&) {
      }
      try {
        row.Float(key);
      } catch (const core::ConfigError&) {
      }
      try {
        row.IntList(key);
      } catch (const core::ConfigError&) {
      }
    }
  }
  return 0;
}
