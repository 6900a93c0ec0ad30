#pragma once

#include <string>

#include "core/CsvReader.h"

namespace siege::core {

// Typed reads of one cell of a table row; a missing key or a cell that does not
// parse logs a warning and gives the default.
class DictionaryUtils {
 public:
  static int Int(const RowMap& row, const std::string& key, int defaultValue);
  static float Float(const RowMap& row, const std::string& key, float defaultValue);
  // An empty cell gives the empty text, not the default.
  static std::string String(const RowMap& row, const std::string& key, const std::string& defaultValue);
};

}  // namespace siege::core
