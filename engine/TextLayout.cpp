/*
 * Turns styled runs into lines. Lay decodes each run into one flat list of measured glyphs, and
 * its flush step breaks that list into lines at every newline and once more at the end. Whether a
 * line may break depends only on the two characters on either side, while Build regroups a line's
 * glyphs by run index so that each segment still leads back to its style.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace siege::engine {

namespace {

struct Glyph {
  char32_t cp;
  size_t run;
  float width;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Characters a line must not start with.
bool IsClosingPunct(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。！？；：、）》」』】〕…,.!?;:)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool IsOpeningPunct(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（《「『【〔([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// May a line break between a and b?
bool CanBreakBetween(char32_t a, char32_t b) {
  // Punctuation is tested first because it overrides both later rules: a space followed by "!"
  // gives no break, nor does a CJK character followed by "。".
  if (IsClosingPunct(b) || IsOpeningPunct(a)) return false;
  if (IsSpace(a)) return true;
  return utf8::IsCjk(a) || utf8::IsCjk(b);
}

// Lay uses this for a paragraph's last line too, so trailing spaces never add width; a line of
// spaces alone has no segments.
LaidLine Build(const std::vector<Glyph>& glyphs, size_t from, size_t to) {
  // Trailing spaces do not count at a wrap.
  while (to > from && IsSpace(glyphs[to - 1].cp)) --to;
  LaidLine line;
  float x = 0;
  for (size_t i = from; i < to; ++i) {
    const Glyph& g = glyphs[i];
    if (line.segments.empty() || line.segments.back().run != g.run)
      line.segments.push_back({g.run, "", x, 0});
    utf8::Append(line.segments.back().text, g.cp);
    line.segments.back().width += g.width;
    x += g.width;
  }
  line.width = x;
  return line;
}

}  // namespace

std::vector<LaidLine> TextLayout::Lay(const std::vector<TextRun>& runs, const Measure& measure,
                                      float maxWidth) {
  std::vector<LaidLine> lines;
  std::vector<Glyph> glyphs;
  auto flush = [&] {
    size_t start = 0;
    // The second condition lets an empty paragraph through once, so "a\n\nb" gives three lines and
    // empty input gives one.
    while (start < glyphs.size() || (start == 0 && glyphs.empty())) {
      if (glyphs.empty()) {
        lines.push_back({});
        break;
      }
      float width = 0;
      size_t i = start, lastBreak = start;
      for (; i < glyphs.size(); ++i) {
        // Noted before the overflow test, so a break right before the glyph that overflows still
        // counts. With glyphs 10 wide and maxWidth 50, "ab cdef" overflows at "e" and is cut
        // before "c".
        if (i > start && CanBreakBetween(glyphs[i - 1].cp, glyphs[i].cp)) lastBreak = i;
        // Requiring i > start puts at least one glyph on each line, so a glyph wider than maxWidth
        // cannot stall the loop. Spaces may hang over the edge because Build trims them.
        bool overflow =
            maxWidth > 0 && width + glyphs[i].width > maxWidth && i > start && !IsSpace(glyphs[i].cp);
        if (overflow) break;
        width += glyphs[i].width;
      }
      if (i >= glyphs.size()) {
        lines.push_back(Build(glyphs, start, glyphs.size()));
        break;
      }
      size_t cut = lastBreak > start ? lastBreak : i;
      lines.push_back(Build(glyphs, start, cut));
      start = cut;
      while (start < glyphs.size() && IsSpace(glyphs[start].cp)) ++start;
      if (start >= glyphs.size()) break;
    }
    glyphs.clear();
  };

  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& text = runs[r].text;
    for (size_t i = 0; i < text.size();) {
      char32_t cp = utf8::Next(text, i);
      if (cp == '\r') continue;
      if (cp == '\n') {
        flush();
        continue;
      }
      glyphs.push_back({cp, r, measure(cp, runs[r].bold)});
    }
  }
  flush();
  return lines;
}

std::string TextLayout::Joined(const std::vector<LaidLine>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    for (const LaidSegment& s : lines[i].segments) out += s.text;
  }
  return out;
}

}  // namespace siege::engine
