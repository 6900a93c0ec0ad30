/*
 * Lays out styled text and draws it into a transparent surface. Measure and Rasterize both take
 * whole-pixel metrics from MetricsFor and lines from Layout, so size and picture follow the same
 * rules. Rasterize then draws shadow, outline and fill in separate passes, blending every piece
 * through CompositeOver. Layout works in window pixels, while Measure converts back to reference
 * pixels.
 */
#include "engine/sdl/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace siege::engine {

namespace {

// Straight-alpha "over" of src (ARGB8888) onto dst (ARGB8888), optionally
// recoloured: SDL's own blit darkens edges on a transparent target.
void CompositeOver(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
  SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? src
                       : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  SDL_LockSurface(s);
  SDL_LockSurface(dst);
  for (int y = 0; y < s->h; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= dst->h) continue;
    auto* srow =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
    auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(ty) * dst->pitch);
    for (int x = 0; x < s->w; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= dst->w) continue;
      uint32_t sp = srow[x];
      float sa = (sp >> 24) / 255.0f;
      // Besides saving work, this keeps oa above zero for the division below.
      if (sa <= 0) continue;
      uint32_t dp = drow[tx];
      float da = (dp >> 24) / 255.0f;
      float oa = sa + da * (1 - sa);
      auto ch = [&](int shift) {
        float sc = ((sp >> shift) & 0xFF), dc = ((dp >> shift) & 0xFF);
        // Over a transparent pixel the source colour survives whole: 200 at alpha 0.5 gives 100 /
        // 0.5 = 200. Over an opaque 100 it gives (100 + 50) / 1 = 150.
        return uint32_t(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) & 0xFF;
      };
      drow[tx] = (uint32_t(std::lround(oa * 255)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(s);
  if (s != src) SDL_FreeSurface(s);
}

// Goes through CompositeOver instead of filling dst directly, so a translucent bar blends with
// what is already there.
void FillRect(SDL_Surface* dst, int x, int y, int w, int h, Color c) {
  SDL_Rect r{x, y, w, h};
  SDL_Surface* bar =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(bar, nullptr, (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
  CompositeOver(bar, dst, r.x, r.y);
  SDL_FreeSurface(bar);
}

SDL_Color ToSdl(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

}  // namespace

TextRasterizer::Metrics TextRasterizer::MetricsFor(const TextStyle& style, float scale) {
  Metrics m{};
  m.pixelSize = std::max(1, int(std::lround(style.fontSize * scale)));
  // A requested outline never rounds away: width 2 at scale 0.2 is 0.4, which is raised to 1.
  m.outline = style.outline ? std::max(1, int(std::lround(style.outlineWidth * scale))) : 0;
  m.shadowX = style.shadow ? int(std::lround(style.shadowOffset.x * scale)) : 0;
  m.shadowY = style.shadow ? int(std::lround(style.shadowOffset.y * scale)) : 0;
  m.lineHeight = int(std::lround(fonts_.LineSkip(m.pixelSize, style.bold) * style.lineSpacing));
  return m;
}

std::vector<LaidLine> TextRasterizer::Layout(std::string_view text, const TextStyle& style, float scale,
                                             std::vector<TextRun>* runsOut) {
  Metrics m = MetricsFor(style, scale);
  std::vector<TextRun> runs = style.markup ? TextMarkup::Parse(text) : TextMarkup::Plain(text);
  // The outline takes room on both sides: a wrap width of 200 at scale 1.5 with outline 3 leaves
  // 294 for the text.
  float wrap = style.wrapWidth > 0 ? std::max(1.0f, style.wrapWidth * scale - 2 * m.outline) : 0;
  auto lines = TextLayout::Lay(
      runs, [&](char32_t cp, bool bold) { return fonts_.Advance(cp, m.pixelSize, bold || style.bold); },
      wrap);
  // Segments refer to runs by index, so a caller that draws them needs this very list.
  if (runsOut) *runsOut = std::move(runs);
  return lines;
}

Vec2 TextRasterizer::Measure(std::string_view text, const TextStyle& style, float scale) {
  Metrics m = MetricsFor(style, scale);
  auto lines = Layout(text, style, scale);
  float w = 0;
  for (const LaidLine& l : lines) w = std::max(w, l.width);
  // The shadow widens the label by its distance, whichever way it falls.
  float width = w + 2 * m.outline + std::abs(m.shadowX);
  float height = float(lines.size() * m.lineHeight + 2 * m.outline + std::abs(m.shadowY));
  return {width / scale, height / scale};
}

SDL_Surface* TextRasterizer::Rasterize(std::string_view text, const TextStyle& style, float scale) {
  Metrics m = MetricsFor(style, scale);
  std::vector<TextRun> runs;
  auto lines = Layout(text, style, scale, &runs);
  float contentW = 0;
  for (const LaidLine& l : lines) contentW = std::max(contentW, l.width);
  int width = std::max(1, int(std::ceil(contentW)) + 2 * m.outline + std::abs(m.shadowX));
  int height = std::max(1, int(lines.size()) * m.lineHeight + 2 * m.outline + std::abs(m.shadowY));
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // CompositeOver reads the destination alpha, so the surface has to start fully transparent.
  SDL_FillRect(out, nullptr, 0);

  // A shadow to the left or above pushes the text away from that edge. With outline 2 and shadowX
  // -3 the origin is 5: the outline starts at 3 and the shadow at 0.
  int originX = m.outline + std::max(0, -m.shadowX), originY = m.outline + std::max(0, -m.shadowY);
  auto lineX = [&](const LaidLine& l) {
    // With content 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
    float spare = contentW - l.width;
    return style.align == TextAlign::Center ? spare / 2 : style.align == TextAlign::Right ? spare : 0.0f;
  };
  // Pass 0: shadow, 1: outline, 2: glyphs and strikes.
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 0 && !style.shadow) continue;
    if (pass == 1 && !style.outline) continue;
    // A pass covers all lines before the next begins, so the shadow of a lower line cannot darken
    // the glyphs above it.
    for (size_t li = 0; li < lines.size(); ++li) {
      const LaidLine& line = lines[li];
      int y = originY + int(li) * m.lineHeight;
      float lx = lineX(line);
      for (const LaidSegment& seg : line.segments) {
        const TextRun& run = runs[seg.run];
        bool bold = run.bold || style.bold;
        int x = originX + int(std::lround(lx + seg.x));
        // Run and style alpha multiply: 128 and 128 give 64. Shadow and outline keep their own
        // alpha.
        Color fill =
            run.color ? run.color->WithAlpha(uint8_t(run.color->a * style.color.a / 255)) : style.color;
        Color color = pass == 0 ? *style.shadow : pass == 1 ? *style.outline : fill;
        // The shadow uses the outlined shape as well, so it matches the full silhouette.
        int outline = pass == 2 ? 0 : m.outline;
        TTF_Font* font = fonts_.Get(m.pixelSize, bold, outline);
        if (!seg.text.empty()) {
          if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, seg.text.c_str(), ToSdl(color))) {
            // An outlined glyph surface is larger by the outline on each side, hence the shift
            // back.
            int ox = x - outline + (pass == 0 ? m.shadowX : 0),
                oy = y - outline + (pass == 0 ? m.shadowY : 0);
            CompositeOver(glyphs, out, ox, oy);
            SDL_FreeSurface(glyphs);
          }
        }
        if (run.strike) {
          // At pixel size 28 the bar is 2 thick, or 6 with an outline of 2.
          int thick = std::max(1, m.pixelSize / 14) + 2 * outline;
          // The bar is centred 62% of the ascent below the line top: ascent 20 and thickness 6 put
          // its upper edge at y + 9.
          int midY = y + int(fonts_.Ascent(m.pixelSize, bold) * 0.62f) - thick / 2;
          int sx = pass == 0 ? m.shadowX : 0, sy = pass == 0 ? m.shadowY : 0;
          FillRect(out, x - outline + sx, midY + sy, int(std::ceil(seg.width)) + 2 * outline, thick, color);
        }
      }
    }
  }
  return out;
}

}  // namespace siege::engine
