#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace siege::core {

// One problem a content check found: printed as FILE:ROW:COLUMN: message.
// row is the 1-based line of the file (0 when the problem is the file as a
// whole); column is the column key, or a path inside a non-table file.
struct Problem {
  std::string file;
  int row = 0;
  std::string column;
  std::string message;
};

using Problems = std::vector<Problem>;

// Control characters written as escapes, so a cell or key holding a line
// break still gives one line per problem.
inline std::string EscapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

inline std::string FormatProblem(const Problem& p) {
  return EscapeControls(p.file) + ":" + std::to_string(p.row) + ":" + EscapeControls(p.column) + ": " +
         EscapeControls(p.message);
}

}  // namespace siege::core
