#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege::core {

// Column key -> the cells of that column, in data-row order.
using ColumnTable = std::map<std::string, std::vector<std::string>>;
// Column key -> cell text of one data row.
using RowMap = std::map<std::string, std::string>;

// A table that could not be read or tokenised; what() names the file.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvReader {
 public:
  // Reads name from the packaged-assets folder; throws TableError.
  static ColumnTable Read(const std::string& name, int skipLine);
  static std::vector<RowMap> Flat(const ColumnTable& table);
};

}  // namespace siege::core
