/*
 * Builds the two dialogue lines of a row by weaving coloured keywords in at the "@" marks.
 */
#include "campaign/MainPlotData.h"

namespace siege::campaign {

MainPlotData::MainPlotData(const core::TableRow& row) : ID(row.Int("ID")), name(row.Text("name")) {
  plots.push_back(Highlight(row.Text("plot1"), row.Text("plot1_key")));
  plots.push_back(Highlight(row.Text("plot2"), row.Text("plot2_key")));
}

std::string MainPlotData::Highlight(const std::string& line, const std::string& keys) {
  // Without keywords the line is returned unsplit, with any "@" still in it.
  if (keys.empty()) return line;
  std::vector<std::string> words = core::SplitText(keys, '|');
  std::vector<std::string> pieces = core::SplitText(line, '@');
  std::string out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    out += pieces[k];
    // "a@b" with the key "X" gives a, a red X, then b.
    if (k < words.size()) out += "<color=#FF3131>" + words[k] + "</color>";
  }
  return out;
}

}  // namespace siege::campaign
