#pragma once

#include <stdexcept>
#include <string>

namespace siege::core {

// A configuration table that cannot be used: a table that could not be read, a
// cell that does not parse, a repeated key, or a lookup for a key the tables do
// not hold. file/dataRow/line/column are set when the fault sits in one cell.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const std::string& message) : std::runtime_error(message) {}
  ConfigError(std::string file, int dataRow, int line, std::string column, const std::string& message)
      : std::runtime_error(Describe(file, dataRow, line, column, message)),
        file_(std::move(file)),
        dataRow_(dataRow),
        line_(line),
        column_(std::move(column)),
        detail_(message) {}

  const std::string& File() const { return file_; }
  // 1-based data row (0 when the fault is not in a row).
  int DataRow() const { return dataRow_; }
  // 1-based line of the file (0 when unknown).
  int Line() const { return line_; }
  const std::string& Column() const { return column_; }
  // The message without the location.
  const std::string& Detail() const { return detail_; }

 private:
  static std::string Describe(const std::string& file, int dataRow, int line, const std::string& column,
                              const std::string& message) {
    std::string text = file;
    if (dataRow > 0) text += ": row " + std::to_string(dataRow) + " (line " + std::to_string(line) + ")";
    if (!column.empty()) text += ", column \"" + column + "\"";
    return text + ": " + message;
  }

  std::string file_;
  int dataRow_ = 0;
  int line_ = 0;
  std::string column_;
  std::string detail_;
};

}  // namespace siege::core
