/*
 * Splits each plot cell at its first bar into a speaker and a line, so further bars stay in the
 * line.
 */
#include "campaign/BranchPlotData.h"

namespace siege::campaign {

BranchPlotData::BranchPlotData(const core::TableRow& row) : ID(row.Int("ID")), name(row.Text("name")) {
  for (const char* key : {"plot1", "plot2"}) {
    const std::string& cell = row.Text(key);
    if (cell.empty()) {
      // heroTypes gets no entry here: with only plot2 filled, heroTypes[0] belongs to plots[1].
      plots.emplace_back();
      continue;
    }
    size_t bar = cell.find('|');
    if (bar == std::string::npos) row.Fail(key, "expected \"hero|line\", got \"" + cell + "\"");
    auto type = ParseHeroType(cell.substr(0, bar));
    if (!type) row.Fail(key, "unknown hero type \"" + cell.substr(0, bar) + "\"");
    heroTypes.push_back(*type);
    plots.push_back(cell.substr(bar + 1));
  }
}

}  // namespace siege::campaign
