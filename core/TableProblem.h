#pragma once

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

inline std::string FormatProblem(const Problem& p) {
  return p.file + ":" + std::to_string(p.row) + ":" + p.column + ": " + p.message;
}

}  // namespace siege::core
