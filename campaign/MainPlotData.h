#pragma once

#include <string>
#include <vector>

#include "core/TableRow.h"

namespace siege::campaign {

// One row of "主线章节剧情.csv": the two lines shown on reaching a chapter.
// Keywords of "plotN_key" are put in red after each "@"-separated piece.
class MainPlotData {
 public:
  explicit MainPlotData(const core::TableRow& row);

  static std::string Highlight(const std::string& line, const std::string& keys);

  int ID = 0;
  std::string name;
  std::vector<std::string> plots;
};

}  // namespace siege::campaign
