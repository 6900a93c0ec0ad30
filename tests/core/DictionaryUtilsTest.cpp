/*
 * Checks how text cells become numbers and strings, at two levels. NumberParse reports failure as
 * an empty optional, whereas DictionaryUtils looks a key up in a row, falls back to the caller's
 * default and logs a warning. The log is captured around the DictionaryUtils calls, so silence on
 * good cells is tested as well as the exact warning on bad ones.
 */
#include "core/DictionaryUtils.h"

#include <gtest/gtest.h>

#include "core/NumberParse.h"
#include "engine/Log.h"

namespace siege::core {
namespace {

TEST(DictionaryUtils, IntOfQuotedCellWithSpaces) {
  // Three lines come before the data: the column name n and two lines of d. Row 0 is then the
  // quoted cell, whose two leading spaces must not stop it from reading as 12; a result of -1
  // would mean the default was used.
  auto rows = CsvReader::Flat(CsvReader::ReadText("n\nd\nd\n\"  12\"\n", 3));
  engine::LogCapture log;
  EXPECT_EQ(DictionaryUtils::Int(rows.at(0), "n", -1), 12);
  EXPECT_TRUE(log.Records().empty());
}

struct IntCase {
  const char* cell;
  std::optional<int32_t> expected;
};

TEST(NumberParse, Int32LikeTheTablesExpect) {
  // Range is judged by value and not by digit count, so a long run of leading zeros still parses
  // while 2147483648, one past the maximum, does not. Whitespace is accepted around the number but
  // not inside it, and full-width digits do not count as digits.
  const IntCase cases[] = {
      {"12", 12},
      {"  12  ", 12},
      {"-7", -7},
      {"+3", 3},
      {"\t5\r\n", 5},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967306", std::nullopt},  // 2^32 + 10: must not wrap to 10
      {"99999999999999999999999", std::nullopt},
      {"007", 7},
      {"-0", 0},
      {"000000000002147483647", 2147483647},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+-1", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"１２", std::nullopt},
  };
  // Comparing optionals keeps a failed parse apart from a parsed zero: the empty cell must give
  // nullopt, while -0 must give 0.
  for (const auto& c : cases) EXPECT_EQ(NumberParse::Int32(c.cell), c.expected) << "cell '" << c.cell << "'";
}

TEST(NumberParse, Int64KeepsItsWholeRange) {
  EXPECT_EQ(NumberParse::Int64("9223372036854775807"), INT64_MAX);
  // The magnitude of this value is one more than INT64_MAX, so parsing it as a positive int64_t
  // and negating afterwards would overflow.
  EXPECT_EQ(NumberParse::Int64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(NumberParse::Int64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(NumberParse::Int64("18446744073709551626"), std::nullopt);  // 2^64 + 10
  EXPECT_EQ(NumberParse::Int64(" 4294967306 "), 4294967306LL);
}

struct FloatCase {
  const char* cell;
  std::optional<float> expected;
};

TEST(NumberParse, FloatLikeTheTablesExpect) {
  // Too small and too large are treated differently: 1e-50 becomes 0, but 1e39 lies above the
  // largest float, about 3.4e38, and gives nullopt. One side of the point may be empty, as in .5
  // and 5., but not both. The words inf and nan are refused although strtof accepts them.
  const FloatCase cases[] = {
      {"1.5", 1.5f},          {" .5 ", 0.5f},        {"5.", 5.0f},          {"1e3", 1000.0f},
      {"-2.5E-1", -0.25f},    {"+2", 2.0f},          {"0.1", 0.1f},         {"1e-50", 0.0f},
      {"1e39", std::nullopt}, {"1,5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {".", std::nullopt},    {"e3", std::nullopt},  {"1e", std::nullopt},  {"", std::nullopt},
      {"+.5", 0.5f},          {"-0.0", -0.0f},       {"+-1", std::nullopt}, {"1.5x", std::nullopt},
  };
  // Equality is exact, so 0.1 must give the same float as the literal 0.1f. Since -0.0f equals
  // 0.0f, the sign of a zero is not part of the comparison.
  for (const auto& c : cases) EXPECT_EQ(NumberParse::Float(c.cell), c.expected) << "cell '" << c.cell << "'";
}

TEST(DictionaryUtils, WarningsAndDefaults) {
  RowMap row{{"i", "1.5"}, {"f", "abc"}, {"s", ""}, {"ok", "3"}};
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* warning;
  };
  // The lambdas write their results here by reference. The checks after the loop see the last
  // write, so gotInt shows the default from IntBad. The starting values differ from the defaults,
  // so a result that was never assigned would be noticed.
  int gotInt = 0;
  float gotFloat = 0;
  std::string gotString;
  const Case cases[] = {
      {"IntMissing", [&] { gotInt = DictionaryUtils::Int(row, "x", 7); }, "没有key: x"},
      {"IntBad", [&] { gotInt = DictionaryUtils::Int(row, "i", 7); }, "读取int失败. i"},
      {"FloatMissing", [&] { gotFloat = DictionaryUtils::Float(row, "x", 2.5f); }, "没有key: x"},
      {"FloatBad", [&] { gotFloat = DictionaryUtils::Float(row, "f", 2.5f); }, "读取float失败. f"},
      {"StringMissing", [&] { gotString = DictionaryUtils::String(row, "x", "def"); }, "没有key: x"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that the count of one record covers this call and not the
    // earlier ones.
    engine::LogCapture log;
    c.call();
    // An ASSERT, because the next lines index the first record and must not run on an empty list.
    ASSERT_EQ(log.Records().size(), 1u) << c.name;
    EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning) << c.name;
    EXPECT_EQ(log.Records()[0].text, c.warning) << c.name;
  }
  EXPECT_EQ(gotInt, 7);
  EXPECT_EQ(gotFloat, 2.5f);
  EXPECT_EQ(gotString, "def");
}

TEST(DictionaryUtils, GoodCellsAndEmptyString) {
  RowMap row{{"s", ""}, {"i", "-3"}, {"f", "0.25"}};
  engine::LogCapture log;
  // An empty string is a present value: it is returned as it stands, without the default and
  // without a warning.
  EXPECT_EQ(DictionaryUtils::String(row, "s", "def"), "");
  EXPECT_EQ(DictionaryUtils::Int(row, "i", 0), -3);
  EXPECT_EQ(DictionaryUtils::Float(row, "f", 0), 0.25f);
  EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace siege::core
