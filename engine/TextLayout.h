#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/TextMarkup.h"

namespace siege::engine {

// A piece of one line drawn with one run's style.
struct LaidSegment {
  size_t run = 0;  // index into the runs laid out
  std::string text;
  float x = 0, width = 0;
};

struct LaidLine {
  std::vector<LaidSegment> segments;
  float width = 0;
};

// Greedy line breaking: between any two CJK characters (never before
// closing punctuation), at spaces for Latin text, and inside a word only
// when it alone is wider than the line. "\n" always breaks.
class TextLayout {
 public:
  // Advance width of one character drawn bold or not.
  using Measure = std::function<float(char32_t cp, bool bold)>;

  static std::vector<LaidLine> Lay(const std::vector<TextRun>& runs, const Measure& measure, float maxWidth);
  // The lines' text joined by "\n" (for tests and logs).
  static std::string Joined(const std::vector<LaidLine>& lines);
};

}  // namespace siege::engine
