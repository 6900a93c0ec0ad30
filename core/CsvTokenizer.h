#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace siege::core {

// One record of a CSV text and the 1-based line it starts on.
struct CsvRecord {
  std::vector<std::string> fields;
  int line = 0;
};
using CsvRecords = std::vector<CsvRecord>;

// A record longer than the tokenizer's buffer; what() is the tokenizer's own text.
class CsvFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tables' CSV dialect: "," between fields, CR LF / LF / CR between records,
// U+0020 trimmed around fields, double-quoted fields with "" for a quote.
class CsvTokenizer {
 public:
  // Longest record, in characters (code points), the tables may hold.
  static constexpr int BufferSize = 32768;

  // Throws CsvFormatError when a record is longer than BufferSize.
  static CsvRecords Tokenize(std::string_view text);
};

}  // namespace siege::core
