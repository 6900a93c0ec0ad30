/*
 * Pins down how CSV text is cut into records and fields. A table of inputs and expected fields
 * runs through one parameterized test, while separate tests cover what that table leaves out: the
 * line number a record carries, the length limit and the error for a record beyond it. The
 * tokenizer is called statically on a whole text, so the tests share no fixture state.
 */
#include "core/CsvTokenizer.h"

#include <gtest/gtest.h>

namespace siege::core {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct TokenCase {
  const char* name;
  std::string input;
  Records expected;
};

// GoogleTest prints a failing parameter through this operator, so a report shows the case name and
// not a dump of the struct. Argument-dependent lookup finds it, so it has to stay in the namespace
// of TokenCase.
std::ostream& operator<<(std::ostream& os, const TokenCase& c) { return os << c.name; }

class TokenizerRules : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerRules, GivesExpectedRecords) {
  Records got;
  // Copies the fields alone, so a wrong line number would not show up here; RecordsKnowTheirLine
  // compares those.
  for (auto& r : CsvTokenizer::Tokenize(GetParam().input)) got.push_back(r.fields);
  EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, TokenizerRules,
    ::testing::Values(TokenCase{"LfBreaks", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
                      TokenCase{"CrLfBreaks", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                      TokenCase{"LoneCrBreaks", "a\rb\rc", {{"a"}, {"b"}, {"c"}}},
                      TokenCase{"NoFinalBreak", "a,b", {{"a", "b"}}},
                      TokenCase{"SpacesTrimmedInnerKept", "  a b  ,  c\n", {{"a b", "c"}}},
                      TokenCase{"OnlyU0020Trimmed",
                                "\ta\t, \xE3\x80\x80x\xE3\x80\x80 \n",
                                {{"\ta\t", "\xE3\x80\x80x\xE3\x80\x80"}}},
                      TokenCase{"QuotedComma", "id,\"1,2\"\n", {{"id", "1,2"}}},
                      TokenCase{"DoubledQuote", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
                      TokenCase{"QuotedLineBreaks", "\"a\r\nb\nc\",d\n", {{"a\r\nb\nc", "d"}}},
                      TokenCase{"QuotedAfterSpaces", "  \"12\"  ,x\n", {{"12", "x"}}},
                      TokenCase{"QuotedKeepsInnerSpaces", "\"  a  \"\n", {{"  a  "}}},
                      TokenCase{"TextAfterClosingQuote", "\"ab\"c,d\n", {{"\"ab\"c", "d"}}},
                      TokenCase{"TextAfterQuoteIsPlainFromOpening", "\"a,b\"x,y\n", {{"\"a", "b\"x", "y"}}},
                      TokenCase{"QuoteInsidePlainField", "a\"b,c\"\n", {{"a\"b", "c\""}}},
                      TokenCase{"TrailingComma", "a,b,\n", {{"a", "b", ""}}},
                      TokenCase{"EmptyLineSkipped", "a\n\nb\n", {{"a"}, {"b"}}},
                      TokenCase{"SpaceLineSkipped", "a\n   \nb\n", {{"a"}, {"b"}}},
                      TokenCase{"DelimiterLineIsRecord", "a\n,,\nb\n", {{"a"}, {"", "", ""}, {"b"}}},
                      TokenCase{"QuotedEmptyLineIsRecord", "a\n\"\"\nb\n", {{"a"}, {""}, {"b"}}},
                      TokenCase{"UnclosedQuoteTakesRest", "a,\"b\nc,d", {{"a", "b\nc,d"}}},
                      TokenCase{"ChineseText", "名称,\"攻击,防御\"\n", {{"名称", "攻击,防御"}}},
                      TokenCase{"EmptyText", "", {}}));

TEST(CsvTokenizer, RecordsKnowTheirLine) {
  auto records = CsvTokenizer::Tokenize("h\n\n\"x\ny\"\nz\r\nw");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].line, 1);
  EXPECT_EQ(records[1].line, 3);
  EXPECT_EQ(records[2].line, 5);
  EXPECT_EQ(records[3].line, 6);
}

TEST(CsvTokenizer, BufferLimitCountsCharactersNotBytes) {
  // 32,768 Chinese characters (3 bytes each) still fit.
  std::string fits;
  // The text grows to 98,304 bytes, so a limit measured in bytes would reject it. Comparing the
  // whole field also shows that nothing was cut off.
  for (int i = 0; i < CsvTokenizer::BufferSize; ++i) fits += "字";
  EXPECT_EQ(CsvTokenizer::Tokenize(fits + "\n").at(0).fields.at(0), fits);
}

TEST(CsvTokenizer, OverlongRecordFailsWithRecordsReadSoFar) {
  // The run of x is one character over the limit, the shortest length that has to fail, since
  // exactly BufferSize characters pass in the test above.
  std::string text = "a\n\nb\n" + std::string(CsvTokenizer::BufferSize + 1, 'x') + "\n";
  try {
    CsvTokenizer::Tokenize(text);
    // The check of the message sits in the catch block, so without this line a call that throws
    // nothing would pass.
    FAIL() << "no error";
  } catch (const CsvFormatError& e) {
    // Three records before it, the blank one included.
    EXPECT_STREQ(e.what(), "CSV line #3 length exceedes buffer size (32768)");
  }
}

}  // namespace
}  // namespace siege::core
