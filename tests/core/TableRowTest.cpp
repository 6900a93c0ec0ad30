#include "core/TableRow.h"

#include <gtest/gtest.h>

#include <functional>

namespace siege::core {
namespace {

// Each reading of a row, given the same way to a row of a map and to the
// same row of an indexed table: both must agree, errors included.
struct ReadCase {
  const char* name;
  std::function<std::string(const TableRow&)> read;
};

std::string Outcome(const TableRow& row, const ReadCase& c) {
  try {
    return c.read(row);
  } catch (const ConfigError& e) {
    return std::string("error: ") + e.what() + " | " + e.File() + " " + std::to_string(e.DataRow()) + " " +
           std::to_string(e.Line()) + " " + e.Column();
  }
}

TEST(TableRow, IndexedRowReadsAsItsRowMap) {
  // Column "c" is shorter than the others: rows past it lack that cell.
  const ColumnTable table{{"id", {"1", "2", " -3 "}},
                          {"hp", {"2.5", "x", "7"}},
                          {"list", {"1|2", "3|y", ""}},
                          {"c", {"only"}}};
  const std::vector<RowMap> maps = CsvReader::Flat(table);
  const ReadCase cases[] = {
      {"Text", [](const TableRow& r) { return r.Text("id"); }},
      {"Int", [](const TableRow& r) { return std::to_string(r.Int("id")); }},
      {"Float", [](const TableRow& r) { return std::to_string(r.Float("hp")); }},
      {"IntList",
       [](const TableRow& r) {
         std::string out;
         for (int v : r.IntList("list")) out += std::to_string(v) + ";";
         return out;
       }},
      {"Has", [](const TableRow& r) { return std::to_string(r.Has("c")) + std::to_string(r.Has("none")); }},
      {"MissingColumn", [](const TableRow& r) { return r.Text("none"); }},
      {"ShortColumn", [](const TableRow& r) { return r.Text("c"); }},
      {"Parse", [](const TableRow& r) { return r.Parse("hp", [](const std::string&) -> std::string { throw std::invalid_argument("bad"); }); }},
      {"Cells", [](const TableRow& r) { return std::to_string(r.Cells().size()) + r.Cells().begin()->first; }},
  };
  ColumnIndex columns(table);
  ASSERT_EQ(columns.RowCount(), maps.size());
  for (size_t i = 0; i < maps.size(); ++i) {
    const int dataRow = static_cast<int>(i) + 1;
    const TableRow fromMap(maps[i], "表.csv", dataRow, dataRow + 3);
    const TableRow indexed(columns, i, "表.csv", dataRow, dataRow + 3);
    for (const ReadCase& c : cases) EXPECT_EQ(Outcome(indexed, c), Outcome(fromMap, c)) << c.name << " row " << i;
  }
  // The error names the table, row, line and column.
  EXPECT_EQ(Outcome(TableRow(columns, 1, "表.csv", 2, 5), cases[2]),
            "error: 表.csv: row 2 (line 5), column \"hp\": not a number: \"x\" | 表.csv 2 5 hp");
}

// The index remembers the order the previous row read its keys in; rows that
// read in another order, read a key twice, ask for missing columns, build the
// key in a passing string or come back to an earlier row must still get their
// own cells.
TEST(TableRow, IndexedRowsReadInAnyOrder) {
  const ColumnTable table{{"a", {"a0", "a1", "a2"}}, {"b", {"b0", "b1", "b2"}}, {"c", {"c0", "c1", "c2"}}};
  const ColumnIndex columns(table);
  auto read = [&](size_t i, std::vector<std::string> keys) {
    TableRow row(columns, i, "t.csv", 1, 1);
    std::string out;
    for (const std::string& key : keys) out += row.Has(key) ? row.Text(std::string(key)) + " " : "- ";
    return out;
  };
  EXPECT_EQ(read(0, {"a", "b", "c"}), "a0 b0 c0 ");
  EXPECT_EQ(read(1, {"a", "b", "c"}), "a1 b1 c1 ");
  EXPECT_EQ(read(2, {"c", "x", "a", "a"}), "c2 - a2 a2 ");
  EXPECT_EQ(read(0, {"b", "x", "c"}), "b0 - c0 ");
  EXPECT_EQ(read(1, {"a", "b"}), "a1 b1 ");
  EXPECT_EQ(read(1, {"c", "a"}), "c1 a1 ");
  // A row asking for keys built in one reused buffer.
  TableRow row(columns, 2, "t.csv", 1, 1);
  std::string out;
  for (char k : std::string("abca")) {
    std::string key(1, k);
    out += row.Text(key);
  }
  EXPECT_EQ(out, "a2b2c2a2");
}

}  // namespace
}  // namespace siege::core
