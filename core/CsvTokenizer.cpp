#include "core/CsvTokenizer.h"

namespace siege::core {

namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Counts code points so Chinese text is measured like any other text.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  CsvRecords Run() {
    CsvRecords records;
    int recordsRead = 0;  // blank records included, as the buffer error counts them
    while (pos_ < text_.size()) {
      size_t start = pos_;
      int line = line_;
      bool blank = false;
      CsvRecord record = ReadRecord(blank);
      record.line = line;
      // A record within the limit in bytes is within it in code points.
      if (recordEnd_ - start > static_cast<size_t>(CsvTokenizer::BufferSize) &&
          CodePoints(start, recordEnd_) > CsvTokenizer::BufferSize) {
        throw CsvFormatError("CSV line #" + std::to_string(recordsRead) + " length exceedes buffer size (" +
                             std::to_string(CsvTokenizer::BufferSize) + ")");
      }
      ++recordsRead;
      if (!blank) records.push_back(std::move(record));
    }
    return records;
  }

 private:
  size_t CodePoints(size_t from, size_t to) const {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
      if (!IsContinuationByte(text_[i])) ++n;
    return n;
  }

  // Consumes one line break (CR LF counts as one) if there is one.
  void EatLineBreak() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      ++line_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
      ++line_;
    }
  }

  CsvRecord ReadRecord(bool& blank) {
    CsvRecord record;
    // Records of a table are as wide as the one before: one allocation each.
    record.fields.reserve(lastWidth_);
    bool onlyUnquotedEmpty = true;
    while (true) {
      bool quoted = false;
      record.fields.push_back(ReadField(quoted));
      if (quoted || !record.fields.back().empty()) onlyUnquotedEmpty = false;
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      recordEnd_ = pos_;
      EatLineBreak();
      break;
    }
    // An empty line or a line of spaces is no record; ",," is a record of empty fields.
    blank = record.fields.size() == 1 && onlyUnquotedEmpty;
    if (!blank) lastWidth_ = record.fields.size();
    return record;
  }

  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  // Plain field: runs to the next delimiter or line break; trailing spaces dropped.
  std::string ReadPlainFrom(size_t from) {
    pos_ = from;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineBreak(text_[pos_])) ++pos_;
    size_t end = pos_;
    while (end > from && text_[end - 1] == ' ') --end;
    return std::string(text_.substr(from, end - from));
  }

  std::string ReadField(bool& quoted) {
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != '"') return ReadPlainFrom(pos_);

    size_t open = pos_;
    int lineAtOpen = line_;
    ++pos_;
    std::string value;
    while (true) {
      if (pos_ >= text_.size()) {
        // Still open at the end of the text: it takes the rest.
        quoted = true;
        return value;
      }
      char c = text_[pos_];
      if (c == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          value.push_back('"');
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      if (c == '\r') {
        // CR LF inside quotes is one line break of the value.
        if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n') ++line_;
      } else if (c == '\n') {
        ++line_;
      }
      value.push_back(c);
      ++pos_;
    }
    SkipSpaces();
    if (pos_ >= text_.size() || text_[pos_] == ',' || IsLineBreak(text_[pos_])) {
      quoted = true;
      return value;
    }
    // Text after the closing quote: the field is plain text from its opening quote on.
    line_ = lineAtOpen;
    return ReadPlainFrom(open);
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t recordEnd_ = 0;
  size_t lastWidth_ = 0;
  int line_ = 1;
};

}  // namespace

CsvRecords CsvTokenizer::Tokenize(std::string_view text) { return Scanner(text).Run(); }

}  // namespace siege::core
