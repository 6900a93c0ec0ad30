/*
 * Follows text from markup to pixels: TextMarkup::Parse turns tags into styled runs,
 * TextLayout::Lay breaks runs into lines using a measure function from the caller, and the
 * rasteriser and its cache produce and reuse the result. The layout tests invent character widths
 * so that every break can be counted by hand; the later tests use real fonts.
 */
#include <gtest/gtest.h>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/Renderer.h"
#include "engine/TextLayout.h"
#include "engine/TextMarkup.h"

namespace siege::engine {
namespace {

TEST(TextMarkup, ParsesColourBoldNestingAndStrike) {
  const Color gold = Color::Rgb(0xFFD700), red = Color::Rgb(0xFF0000);
  // A run lists text, colour, bold and strike. In an eight-digit colour the last two are alpha: 80
  // hex is 128. U+0336 strikes the character before it, so a leading one has nothing to strike and
  // is dropped. Malformed or unmatched tags stay in the text as written.
  struct Case {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", "攻城", {{"攻城"}}},
      {"colour", "<color=#FFD700>金币</color> x", {{"金币", gold}, {" x"}}},
      {"bold", "a<b>b</b>c", {{"a"}, {"b", std::nullopt, true}, {"c"}}},
      {"nested",
       "<color=#FFD700>a<b>b<color=#FF0000>c</color></b></color>",
       {{"a", gold}, {"b", gold, true}, {"c", red, true}}},
      {"alpha", "<color=#FF000080>x</color>", {{"x", Color(255, 0, 0, 128)}}},
      {"strike", "1\u03362\u0336 0", {{"12", std::nullopt, false, true}, {" 0"}}},
      {"leading strike ignored", "\u0336a", {{"a"}}},
      {"unknown tag kept", "<i>x</i>", {{"<i>x</i>"}}},
      {"bad colour kept", "<color=#GGG000>x</color>", {{"<color=#GGG000>x</color>"}}},
      {"stray close kept", "a</b>", {{"a</b>"}}},
      {"unclosed runs to end", "<b>ab", {{"ab", std::nullopt, true}}},
      {"lone bracket", "3 < 4", {{"3 < 4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto runs = TextMarkup::Parse(c.text);
    // Runs that differ only in being split are the same text: merge for comparison.
    std::string joined, expected;
    for (auto& r : runs) joined += r.text;
    for (auto& r : c.runs) expected += r.text;
    EXPECT_EQ(joined, expected);
    // Run boundaries count too: neighbours of equal style must come out as one run, as the struck
    // "12" does.
    EXPECT_EQ(runs, c.runs);
  }
  EXPECT_EQ(TextMarkup::StripTags("<color=#FFD700>金币</color> <b>攻城</b>"), "金币 攻城");
}

TEST(TextLayout, WrapsBetweenCjkCharactersAndAtLatinSpaces) {
  // Every character one unit wide.
  auto measure = [](char32_t, bool) { return 1.0f; };
  // "the big" fills 7 exactly and the space at the break vanishes. In the comma case two
  // characters would fit, but the second moves down to keep the comma company. Width 0 turns
  // wrapping off.
  struct Case {
    const char* text;
    float width;
    const char* lines;
  } cases[] = {
      {"占领所有敌方建筑", 3, "占领所\n有敌方\n建筑"},
      {"拖动，派兵", 2, "拖\n动，\n派兵"},  // a line never starts with the comma
      {"the big army", 7, "the big\narmy"},
      {"go 攻城", 4, "go 攻\n城"},
      {"abcdefgh", 3, "abc\ndef\ngh"},  // a word wider than the line breaks inside
      {"一\n二", 10, "一\n二"},
      {"no wrap at all", 0, "no wrap at all"},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = TextLayout::Lay(TextMarkup::Parse(c.text), measure, c.width);
    EXPECT_EQ(TextLayout::Joined(lines), c.lines);
    for (auto& l : lines) EXPECT_LE(l.width, c.width > 0 ? c.width : 1e9f);
  }
}

TEST(TextLayout, KeepsRunsApartAcrossALine) {
  auto measure = [](char32_t, bool bold) { return bold ? 2.0f : 1.0f; };
  auto lines = TextLayout::Lay(TextMarkup::Parse("a<b>bc</b>d"), measure, 0);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].segments.size(), 3u);
  EXPECT_EQ(lines[0].segments[1].text, "bc");
  EXPECT_FLOAT_EQ(lines[0].segments[1].x, 1);
  // "a" takes 1 and the bold "bc" 2 * 2 = 4, so "d" starts at 5 and the line ends at 6.
  EXPECT_FLOAT_EQ(lines[0].segments[2].x, 5);
  EXPECT_FLOAT_EQ(lines[0].width, 6);
}

TEST(TextCache, StaticLabelIsRasterisedOnce) {
  auto r = Renderer::CreateHeadless(540, 960);
  TextStyle style;
  r->BeginFrame();
  for (int frame = 0; frame < 3; ++frame)
    r->DrawText("<color=#FFD700>金币</color> <b>攻城</b>", style, {0, 0, 500, 80});
  EXPECT_EQ(r->Texts().Rasterizations(), 1);
  TextStyle other = style;
  other.fontSize = 60;
  r->DrawText("<color=#FFD700>金币</color> <b>攻城</b>", other, {0, 0, 500, 80});
  r->DrawText("金币", style, {0, 0, 500, 80});
  // One for the three equal draws, one for the new font size and one for the new text.
  EXPECT_EQ(r->Texts().Rasterizations(), 3);
}

TEST(TextCache, DropsLeastRecentlyUsedPastItsBound) {
  auto r = Renderer::CreateHeadless(540, 960);
  TextCache cache(r->Sdl(), r->Rasterizer(), 2);
  TextStyle s;
  cache.Get("一", s, 0.5f);
  cache.Get("二", s, 0.5f);
  cache.Get("一", s, 0.5f);  // now the most recent
  cache.Get("三", s, 0.5f);  // evicts 二
  EXPECT_EQ(cache.Size(), 2u);
  // Still cached, so the count stays at 3, one for each distinct text; fetching 二 again then makes
  // 4.
  cache.Get("一", s, 0.5f);
  EXPECT_EQ(cache.Rasterizations(), 3);
  cache.Get("二", s, 0.5f);
  EXPECT_EQ(cache.Rasterizations(), 4);
}

TEST(TextRasterizer, BoldWrapAndOutlineChangeTheSize) {
  FontLibrary fonts;
  TextRasterizer text(fonts);
  TextStyle s;
  s.fontSize = 40;
  Vec2 one = text.Measure("攻城略地", s);
  EXPECT_NEAR(one.x, 160, 8);  // CJK glyphs are one em wide
  // Room for two glyphs of 40 but not three, so four glyphs make two lines.
  s.wrapWidth = 90;
  Vec2 wrapped = text.Measure("攻城略地", s);
  EXPECT_LT(wrapped.x, 91);
  EXPECT_NEAR(wrapped.y, one.y * 2, 2);
  s.wrapWidth = 0;
  s.outline = colors::Black;
  s.outlineWidth = 4;
  // Wrapping is off again, so this compares with the first measurement: an outline of 4 on both
  // sides adds 8.
  EXPECT_NEAR(text.Measure("攻城略地", s).x, one.x + 8, 1);
}

}  // namespace
}  // namespace siege::engine
