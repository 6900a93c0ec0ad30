#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace siege::core {

// An older, row-keyed table loader: each row under its first field.
class ReadFile {
 public:
  using Rows = std::map<std::string, std::vector<std::string>>;

  // Reads name from the packaged-assets folder; skips the header line, blank
  // lines and rows whose first field repeats (logged). An unreadable file is
  // logged and gives an empty map.
  static Rows OpenFile(const std::string& name);
  // Rows of a text: CRs removed, split on LF, BOM dropped, empty and "#" lines skipped.
  static std::vector<std::vector<std::string>> readcsv(std::string_view text);
  // Fields of one line: quotes guard ",", \t and \n are escapes, \r is dropped.
  static std::vector<std::string> split(std::string_view line);
  // One field: enclosing quotes removed, "" becomes ", any other quote removed.
  static std::string makefield(std::string_view bytes);
};

}  // namespace siege::core
