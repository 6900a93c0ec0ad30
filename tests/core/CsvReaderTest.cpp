/*
 * Follows CSV text on its way to rows. CsvTokenizer cuts the text into records, FillDic turns them
 * into a table of columns named by the header, and Flat or ForEachRow gives that table back row by
 * row. A bad table throws TableError with the file name in its message, and ErrorOf catches it for
 * the tests. Tests that read files put a temporary folder in place through CoreServices.
 */
#include "core/CsvReader.h"

#include <gtest/gtest.h>

#include "CoreServices.h"
#include "core/TableRow.h"
#include "engine/Log.h"

namespace siege::core {
namespace {

using testing::CoreServices;
using testing::TempDir;

struct HeaderCase {
  const char* name;
  std::string text;
  // Counts the leading records left out of the data, header included: 3 skips the header and two
  // descriptive rows, 1 skips the header alone. The header names the columns whatever the value.
  int skipLine;
  ColumnTable expected;
};

// Lets a failing case print its name in the test output.
std::ostream& operator<<(std::ostream& os, const HeaderCase& c) { return os << c.name; }

class FillDicRules : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(FillDicRules, BuildsColumns) {
  EXPECT_EQ(CsvReader::ReadText(GetParam().text, GetParam().skipLine), GetParam().expected);
}

// Of two columns with the same key the later one supplies the cells, so id,name,id over 1,a,9
// gives id 9. A line of spaces is dropped, but a line of bare commas is a row of empty cells. A
// header without data still yields its columns, each empty.
INSTANTIATE_TEST_SUITE_P(
    Csv, FillDicRules,
    ::testing::Values(
        HeaderCase{"SkipsDescriptiveRows",
                   "id,name\n编号,名称\nint,string\n1,a\n2,b\n",
                   3,
                   {{"id", {"1", "2"}}, {"name", {"a", "b"}}}},
        HeaderCase{"IgnoresHashAndEmptyKeys",
                   "id,#note,,name\nx,x,x,x\nx,x,x,x\n1,n,e,a\n",
                   3,
                   {{"id", {"1"}}, {"name", {"a"}}}},
        HeaderCase{
            "RepeatedKeyLaterWins", "id,name,id\nd,d,d\nd,d,d\n1,a,9\n", 3, {{"id", {"9"}}, {"name", {"a"}}}},
        HeaderCase{"HeaderOnlyGivesEmptyColumns", "id,name\nd,d\nd,d\n", 3, {{"id", {}}, {"name", {}}}},
        HeaderCase{"ExtraFieldsIgnored", "id\nd\nd\n1,2,3\n", 3, {{"id", {"1"}}}},
        HeaderCase{"SkipLineOne", "id\n1\n2\n", 1, {{"id", {"1", "2"}}}},
        HeaderCase{"SkipLineTwo", "id\nd\n1\n", 2, {{"id", {"1"}}}},
        // The header row is data too and keeps naming its columns.
        HeaderCase{"SkipLineZero",
                   "a_long_column_key,b,a_long_column_key\nx_long_cell_text_x,y,z_long_cell_text_z\n",
                   0,
                   {{"a_long_column_key", {"a_long_column_key", "z_long_cell_text_z"}}, {"b", {"b", "y"}}}},
        HeaderCase{"BlankLinesAreNotRows",
                   "id,v\nd,d\nd,d\n1,a\n   \n\n2,b\n",
                   3,
                   {{"id", {"1", "2"}}, {"v", {"a", "b"}}}},
        HeaderCase{
            "DelimiterLineIsARow", "a,b,c\nd,d,d\nd,d,d\n,,\n", 3, {{"a", {""}}, {"b", {""}}, {"c", {""}}}},
        HeaderCase{"KeysAreTrimmedAndCaseSensitive",
                   " Id , id \nd,d\nd,d\n1,2\n",
                   3,
                   {{"Id", {"1"}}, {"id", {"2"}}}},
        HeaderCase{"EmptyTextIsEmptyTable", "", 3, {}}));

TEST(CsvReader, FlatGivesOneRowPerDataRowInFileOrder) {
  // The quoted comma belongs to the cell, and the row with id 2 stays first because rows keep the
  // file's order and are not sorted.
  auto rows = CsvReader::Flat(CsvReader::ReadText("id,name\nd,d\nd,d\n2,b\n1,\"a,c\"\n", 3));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (RowMap{{"id", "2"}, {"name", "b"}}));
  EXPECT_EQ(rows[1], (RowMap{{"id", "1"}, {"name", "a,c"}}));
}

TEST(CsvReader, FlatOfEmptyTableIsEmptyList) {
  // Covers a table with no columns, then one with a column but no rows; neither may give an empty
  // row.
  EXPECT_TRUE(CsvReader::Flat(ColumnTable{}).empty());
  EXPECT_TRUE(CsvReader::Flat(CsvReader::ReadText("id\nd\nd\n", 3)).empty());
}

// A row of the column index must read as the row Flat gives: a long cell
// after a short one and a short after a long included, and ragged hand-made
// columns (the shorter column is missing from the later rows).
TEST(CsvReader, ForEachRowVisitsTheRowsFlatGives) {
  // In the ragged table, a has three cells and b one, so the first row holds both and the later
  // two hold only a.
  const ColumnTable tables[] = {
      CsvReader::ReadText("id,text\nd,d\nd,d\n1,short\n2,a cell far longer than the short string buffer\n3,\n", 3),
      ColumnTable{{"a", {"1", "2", "3"}}, {"b", {"x"}}},
      ColumnTable{{"a", {}}},
      ColumnTable{},
  };
  for (const ColumnTable& table : tables) {
    std::vector<RowMap> seen;
    std::vector<size_t> indexes;
    CsvReader::ForEachRow(table, [&](const ColumnIndex& columns, size_t i) {
      TableRow row(columns, i, "t.csv", 1, 1);
      RowMap visited;
      // Gathers what the visitor sees, to compare it with Cells on the same row and with Flat
      // afterwards.
      row.ForEachCell([&](const std::string& key, const std::string& cell) { visited.emplace(key, cell); });
      EXPECT_EQ(visited, row.Cells());
      seen.push_back(visited);
      indexes.push_back(i);
    });
    EXPECT_EQ(seen, CsvReader::Flat(table));
    for (size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], i);
  }
}

// Returns the message of a TableError, or a fixed text when nothing is thrown, so that a missing
// error fails on the message checks. Other exception types pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const TableError& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(CsvReader, ShortRowRejectsTableNamingFileAndRow) {
  engine::LogCapture log;
  // The fifth record (line 6: the blank line is no record) stops one field short.
  std::string message =
      ErrorOf([] { CsvReader::ReadText("id,name,hp\nd,d,d\nd,d,d\n\n1,a,3\n2,b\n", 3, "武将说明.csv"); });
  EXPECT_NE(message.find("武将说明.csv"), std::string::npos) << message;
  EXPECT_NE(message.find("row 5"), std::string::npos) << message;
  EXPECT_NE(message.find("line 6"), std::string::npos) << message;
  // The record 2,b has no third field, so the message names the third column, hp.
  EXPECT_NE(message.find("\"hp\""), std::string::npos) << message;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取错误：武将说明.csv"));
}

TEST(CsvReader, RejectedTableLeavesCallerTableUntouched) {
  ColumnTable table{{"old", {"x"}}};
  CsvRecords records = CsvTokenizer::Tokenize("id,name\n1\n");
  // Skipping one record leaves "1", which is short of its name field. The caller's table must not
  // change before the whole input has been accepted.
  EXPECT_THROW(CsvReader::FillDic(table, records, 1, "t.csv"), TableError);
  EXPECT_EQ(table, (ColumnTable{{"old", {"x"}}}));
}

TEST(CsvReader, OverlongRecordNamesFile) {
  std::string text = "id\n" + std::string(40000, 'x') + "\n";
  std::string message = ErrorOf([&] { CsvReader::ReadText(text, 1, "关卡表.csv"); });
  // The record of 40000 characters is on the second line but reported as #1, so this count starts
  // at 0. The file name is put in front of the tokenizer's own message.
  EXPECT_EQ(message, "关卡表.csv: CSV line #1 length exceedes buffer size (32768)");
}

TEST(CsvReader, ReadsFromAssetsFolderAndDropsBom) {
  TempDir dir;
  // A byte-order mark left in place would become part of the first key, and a kept carriage return
  // part of the last, so the lookups of levelid and main_map below would fail. Read is given the
  // bare name and finds the file under tables.
  dir.Write("tables/关卡表.csv", "\xEF\xBB\xBFlevelid,main_map\r\n关卡,地图\r\nint,string\r\n1,map_1\r\n");
  CoreServices services(dir.path);
  auto rows = CsvReader::Flat(CsvReader::Read("关卡表.csv", 3));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("levelid"), "1");
  EXPECT_EQ(rows[0].at("main_map"), "map_1");
}

TEST(CsvReader, MissingFileThrowsNamingIt) {
  TempDir dir;
  CoreServices services(dir.path);
  engine::LogCapture log;
  std::string message = ErrorOf([] { CsvReader::Read("没有的表.csv", 3); });
  EXPECT_NE(message.find("没有的表.csv"), std::string::npos) << message;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取错误："));
}

TEST(CsvReader, KeptKeysFollowHeaderOrder) {
  auto records = CsvTokenizer::Tokenize("zeta,#c,alpha,,zeta,mid\n");
  // A repeated key keeps its first position, although its cells come from the later column. Keys
  // that are empty or start with # are dropped.
  EXPECT_EQ(CsvReader::KeptKeys(records), (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

}  // namespace
}  // namespace siege::core

namespace siege::core {
namespace {

TEST(CsvReader, ReadTableKeepsKeyOrderAndRowLines) {
  CsvTable t = CsvReader::ReadTableText("b,#x,a\nd,d,d\nd,d,d\n1,x,\"two\nlines\"\n\n3,y,z\n", 3, "t.csv");
  EXPECT_EQ(t.keys, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(t.rowLines, (std::vector<int>{4, 7}));
  EXPECT_EQ(t.columns.at("a"), (std::vector<std::string>{"two\nlines", "z"}));
}

}  // namespace
}  // namespace siege::core
