/*
 * Covers two readers with different rules: OpenFile loads a file into rows keyed by their first
 * field, and readcsv splits text into rows with quotes and escapes.
 */
#include "core/ReadFile.h"

#include <gtest/gtest.h>

#include "CoreServices.h"
#include "engine/Log.h"

namespace siege::core {
namespace {

TEST(ReadFile, OpenFileKeysRowsByFirstFieldSkippingHeaderBlanksAndRepeats) {
  testing::TempDir dir;
  // The empty field between a and b is dropped, and the spaces around 2 and c are trimmed before 2
  // becomes a key. The second row with key 1 is logged and the first one kept.
  dir.Write("t.csv", "id,name\r\n1,a,,b\r\n\r\n  2,c  \r\n1,dup\r\n");
  testing::CoreServices services(dir.path);
  engine::LogCapture log;
  auto rows = ReadFile::OpenFile("t.csv");
  EXPECT_EQ(rows, (ReadFile::Rows{{"1", {"1", "a", "b"}}, {"2", {"2", "c"}}}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "repeated key 1"));
}

TEST(ReadFile, OpenFileOfMissingFileIsLoggedAndEmpty) {
  testing::TempDir dir;
  testing::CoreServices services(dir.path);
  engine::LogCapture log;
  EXPECT_TRUE(ReadFile::OpenFile("none.csv").empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "none.csv"));
}

TEST(ReadFile, ReadcsvSplitAndMakefield) {
  // The byte order mark, the comment line and the blank line leave no trace, but the header stays
  // as row 0. Written escapes are converted: \t to a tab and \n to a newline, while \r disappears.
  auto rows = ReadFile::readcsv(
      "\xEF\xBB\xBFid,v\r\n#comment\r\n\r\n1,\"a,b\"\n2,x\\ty\\rz\\n\n3,\"say \"\"hi\"\"\",q\"q\n");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"id", "v"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "a,b"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "x\tyz\n"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "say \"hi\"", "qq"}));
  EXPECT_EQ(ReadFile::split("a,"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(ReadFile::makefield("\""), "");
}

}  // namespace
}  // namespace siege::core
