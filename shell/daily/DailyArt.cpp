/*
 * Draws sprites from shapes and gradients and binds each painter to a sprite name or name pattern
 * in the default SpritePainters table. A painter gets a canvas and the requested name, and several
 * read their variant out of that name: an "_on" ending, the word "first", or a trailing number.
 * Tiles, banners and the camp scale from the canvas width and height, while the icons place their
 * shapes through Box. The painters keep no state between calls, and shapes are laid down back to
 * front, so the order of the draw calls decides what covers what.
 */
#include "shell/daily/DailyArt.h"

#include <cmath>
#include <string_view>

#include "engine/ArtBox.h"
#include "engine/PixelCanvas.h"
#include "engine/SpritePainters.h"

namespace siege::shell {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Vec2;
using engine::art::Box;
using engine::art::kInk;

const Color kGold = Color::Rgb(0xFFC83D);
const Color kParchment = Color::Rgb(0xF3E2BE);

// The gradient runs between y0 and y1, given in Box units, so callers pass the top and bottom of
// the shape being filled. The fragment card passes 10 and 92, the extent of its own outline.
Paint Shaded(const Box& b, Color base, float y0, float y1) {
  return Paint::Vertical(base.Shade(1.25f), base.Shade(0.78f), b.Y(y0), b.Y(y1));
}

// A frame over the whole canvas, whatever its shape: the tiles and banners.
void Frame(PixelCanvas& c, Color top, Color bottom, Color rim, float radius) {
  // Sizes hang on one hundredth of the shorter side, so a wide banner gets a border as even as a
  // square tile's. On a 260 by 330 canvas s is 2.6 and the ink edge is 5.2 pixels thick. The
  // corner radius shrinks with each inset to keep the nested corners roughly parallel, so radius
  // has to stay above 4; the callers pass 16 and 14.
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 100;
  c.FillRoundRect(0, 0, w, h, radius * s, Paint::Solid(kInk));
  c.FillRoundRect(2 * s, 2 * s, w - 4 * s, h - 4 * s, (radius - 2) * s, Paint::Vertical(top, bottom, 0, h));
  c.StrokeRoundRect(5 * s, 5 * s, w - 10 * s, h - 10 * s, (radius - 4) * s, 2.5f * s, Paint::Solid(rim));
}

// A day's tile: dim parchment until today, warm and gold-rimmed when it can be taken.
void PaintCell(PixelCanvas& c, std::string_view name) {
  // Only the ending counts: "signin_cell_on" gives the warm tile, and any other name that reaches
  // this painter gives the dim one.
  const bool on = name.ends_with("_on");
  if (on)
    Frame(c, Color::Rgb(0xFFE9B0), Color::Rgb(0xE8A94A), kGold, 16);
  else
    Frame(c, kParchment, Color::Rgb(0xC9B38A), Color::Rgb(0x9C7E52), 16);
}

// The ribbon the count sits on.
void PaintCount(PixelCanvas& c, std::string_view name) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Color base = name.ends_with("_on") ? Color::Rgb(0xC8361F) : Color::Rgb(0x6F5A44);
  // Depth of the notch cut into both ends. On a 220 by 64 canvas it is 22.4, so the left notch
  // points at (22.4, 32) and the right one at (197.6, 32). The canvas must be wider than twice
  // this depth, or the two points would cross.
  const float n = h * 0.35f;
  c.FillPolygon({{0, 0}, {w, 0}, {w - n, h / 2}, {w, h}, {0, h}, {n, h / 2}},
                Paint::Vertical(base.Shade(1.2f), base.Shade(0.8f), 0, h));
  // Repeats the point list of the fill, so a change to one has to be made in both. The line width
  // is in plain pixels and doesn't grow with the canvas.
  c.StrokePolygon({{0, 0}, {w, 0}, {w - n, h / 2}, {w, h}, {0, h}, {n, h / 2}}, 2, Paint::Solid(kInk));
}

// A soft golden halo around today's cell.
void PaintGlow(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 100;
  // Six rings step inward by 2.2 units with a stroke of 2.4, so neighbours overlap slightly and
  // leave no gaps. Alpha falls from 200 on the outermost ring to 40 on the innermost. At k = 7 the
  // sum would be negative and wrap in the uint8_t cast, so more than seven rings need a smaller
  // step than 32.
  for (int k = 0; k < 6; ++k) {
    const float in = static_cast<float>(k) * 2.2f * s;
    c.StrokeRoundRect(in, in, w - 2 * in, h - 2 * in, (20 - k) * s, 2.4f * s,
                      Paint::Solid(Color(255, 214, 90, static_cast<uint8_t>(200 - k * 32))));
  }
}

// Taken: the tile darkens and a red seal with a tick is stamped on it.
void PaintTaken(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 100;
  // The veil is translucent, so the tile and its reward still show through when this picture is
  // laid over a cell.
  c.FillRoundRect(0, 0, w, h, 16 * s, Paint::Solid(Color(20, 12, 30, 150)));
  Box b(c);
  c.FillCircle(b.P(50, 50), 30 * b.u, Paint::Solid(Color(200, 40, 30, 220)));
  c.StrokeCircle(b.P(50, 50), 30 * b.u, 4 * b.u, Paint::Solid(Color::Rgb(0xFFE2B0)));
  // The two strokes of the tick share the point (47, 62); move it in both lines or the tick breaks
  // apart.
  c.Line(b.P(36, 50), b.P(47, 62), 7 * b.u, Paint::Solid(Color::Rgb(0xFFF6E0)));
  c.Line(b.P(47, 62), b.P(66, 38), 7 * b.u, Paint::Solid(Color::Rgb(0xFFF6E0)));
}

// The darker disc goes first, a quarter radius lower, so only its bottom edge stays visible and
// reads as the coin's thickness. For r = 16 that is 4 units. The radial highlight sits a third of
// the radius up and to the left.
void Coin(PixelCanvas& c, const Box& b, float x, float y, float r) {
  c.FillCircle(b.P(x, y + r * 0.25f), r * b.u, Paint::Solid(kGold.Shade(0.6f)));
  c.FillCircle(b.P(x, y), r * b.u,
               Paint::Radial(Color::Rgb(0xFFF3A8), kGold, b.P(x - r / 3, y - r / 3), r * b.u));
  c.StrokeCircle(b.P(x, y), r * b.u, 2.2f * b.u, Paint::Solid(kInk));
  c.StrokeCircle(b.P(x, y), r * 0.62f * b.u, 1.6f * b.u, Paint::Solid(kGold.Shade(0.7f)));
}

// A heap of gold coins.
void PaintGold(PixelCanvas& c, std::string_view) {
  Box b(c);
  c.FillEllipse(b.P(50, 86), 38 * b.u, 7 * b.u, Paint::Solid(Color(0, 0, 0, 60)));
  // Listed from the bottom row up: three coins, then two, then one. Each later coin overlaps those
  // beneath it, so reordering the pairs changes how the heap stacks.
  for (auto [x, y] :
       {std::pair{30.f, 70.f}, {52.f, 74.f}, {72.f, 68.f}, {40.f, 54.f}, {62.f, 52.f}, {51.f, 34.f}})
    Coin(c, b, x, y, 16);
}

// The point (x, y) is an anchor inside the stone, not its exact middle: the shape reaches 14 * s
// to each side, 14 * s up and 16 * s down. With s = 1.5 at (50, 46) it spans 29 to 71 across and
// 25 to 70 down. Line widths ignore s, so a bigger gem keeps the same outline.
void Gem(PixelCanvas& c, const Box& b, float x, float y, float s, Color tint) {
  const auto pts = b.Poly({{x - 14 * s, y - 6 * s},
                           {x - 7 * s, y - 14 * s},
                           {x + 7 * s, y - 14 * s},
                           {x + 14 * s, y - 6 * s},
                           {x, y + 16 * s}});
  engine::art::OutlinedPoly(
      c, pts, Paint::Vertical(tint.Shade(1.5f), tint.Shade(0.8f), b.Y(y - 14 * s), b.Y(y + 16 * s)),
      2.4f * b.u);
  c.Line(b.P(x - 14 * s, y - 6 * s), b.P(x + 14 * s, y - 6 * s), 1.6f * b.u,
         Paint::Solid(Color(255, 255, 255, 160)));
  c.Line(b.P(x - 4 * s, y - 13 * s), b.P(x - 8 * s, y - 7 * s), 2 * b.u,
         Paint::Solid(Color(255, 255, 255, 200)));
}

// Blue gems in a small cluster.
void PaintDiamond(PixelCanvas& c, std::string_view) {
  Box b(c);
  c.FillEllipse(b.P(50, 86), 34 * b.u, 6 * b.u, Paint::Solid(Color(0, 0, 0, 60)));
  Gem(c, b, 32, 62, 1.0f, Color::Rgb(0x3D8BFF));
  Gem(c, b, 68, 62, 1.0f, Color::Rgb(0x3D8BFF));
  // Drawn last so that the large gem lies in front of the two small ones, which it overlaps on
  // both sides.
  Gem(c, b, 50, 46, 1.5f, Color::Rgb(0x58B6FF));
}

// A hero fragment: a torn card in the rarity's colour with a helmet on it.
void PaintFragment(PixelCanvas& c, std::string_view name) {
  Box b(c);
  static const Color kRarity[] = {Color::Rgb(0x4FB34A), Color::Rgb(0x3D8BFF), Color::Rgb(0xA24DE0),
                                  Color::Rgb(0xFF9A1F)};
  // The clamp keeps the index inside the four colours whatever number the name carries: a trailing
  // 7 is treated as 4, a 0 as 1. The same value sets the number of gold dots below.
  const int r = std::clamp(engine::art::TrailingNumber(name, 1), 1, 4);
  const Color tint = kRarity[r - 1];
  engine::art::OutlinedPoly(
      c, b.Poly({{22, 10}, {78, 10}, {80, 52}, {70, 60}, {82, 72}, {76, 92}, {24, 92}, {18, 60}}),
      Shaded(b, tint, 10, 92), 3 * b.u);
  engine::art::OutlinedRoundRect(c, b, 30, 18, 40, 44, 6, Paint::Solid(kParchment), 2);
  // The helmet: dome, plume and visor.
  c.FillCircle(b.P(50, 42), 13 * b.u, Shaded(b, Color::Rgb(0x8E9AAE), 29, 55));
  c.StrokeCircle(b.P(50, 42), 13 * b.u, 2 * b.u, Paint::Solid(kInk));
  c.Line(b.P(50, 29), b.P(58, 20), 4 * b.u, Paint::Solid(Color::Rgb(0xD9382C)));
  engine::art::OutlinedRoundRect(c, b, 38, 44, 24, 6, 2, Paint::Solid(kInk), 0);
  // One dot per rarity step, 8 units apart from x = 38. Four dots land on 38, 46, 54 and 62,
  // centred on the card; fewer stay left-aligned.
  for (int k = 0; k < r; ++k)
    c.FillCircle(b.P(38 + 8 * static_cast<float>(k), 76), 3.2f * b.u, Paint::Solid(kGold));
}

// The seventh day's wide tile: a standing hero on a banner, rose-pink in the
// first week, crimson and gold after; brighter when it is today's.
void PaintDaySeven(PixelCanvas& c, std::string_view name) {
  // Searched for anywhere in the name, because "first" may be followed by "_on", as in
  // "signin_day7_first_on". Week and brightness are independent, which gives four pictures.
  const bool first = name.find("first") != std::string_view::npos;
  const bool on = name.ends_with("_on");
  const Color tint = first ? Color::Rgb(0xE46FA0) : Color::Rgb(0xB8262C);
  Frame(c, tint.Shade(on ? 1.35f : 1.0f), tint.Shade(on ? 0.8f : 0.55f), on ? kGold : Color::Rgb(0x8A6A4A),
        14);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // Rays behind the hero, on the right half.
  const Vec2 m{w * 0.72f, h * 0.5f};
  // Ten wedges, 36 degrees apart and about 15 degrees wide. They are 0.6 of the height long and
  // start at mid-height, so the steepest run past the canvas edge, while the gradient fades them
  // to nothing at that same distance.
  for (int i = 0; i < 10; ++i) {
    const float a = engine::art::kPi * 2 * static_cast<float>(i) / 10;
    c.FillPolygon({m,
                   {m.x + std::cos(a - 0.13f) * h * 0.6f, m.y + std::sin(a - 0.13f) * h * 0.6f},
                   {m.x + std::cos(a + 0.13f) * h * 0.6f, m.y + std::sin(a + 0.13f) * h * 0.6f}},
                  Paint::Radial(Color(255, 240, 200, on ? 150 : 70), Color(255, 240, 200, 0), m, h * 0.6f));
  }
  // The hero: a robed figure with a headdress (first week) or a plumed helmet and halberd.
  const float s = h / 100;
  // Maps figure coordinates to the canvas: x = 50 falls on the centre of the rays and both axes
  // scale by height, so a wider banner doesn't stretch the hero. On an 880 by 300 canvas, P(66,
  // 50) becomes (681.6, 150).
  auto P = [&](float x, float y) { return Vec2{m.x + (x - 50) * s, y * s}; };
  const Color robe = first ? Color::Rgb(0xFFD1E3) : Color::Rgb(0x3A2B4A);
  c.FillPolygon({P(50, 40), P(66, 50), P(72, 92), P(28, 92), P(34, 50)},
                Paint::Vertical(robe.Shade(1.2f), robe.Shade(0.8f), 40 * s, 92 * s));
  c.StrokePolygon({P(50, 40), P(66, 50), P(72, 92), P(28, 92), P(34, 50)}, 2.5f * s, Paint::Solid(kInk));
  c.FillCircle(P(50, 30), 11 * s, Paint::Solid(Color::Rgb(0xFFE0C4)));
  c.StrokeCircle(P(50, 30), 11 * s, 2.2f * s, Paint::Solid(kInk));
  if (first) {
    c.FillEllipse(P(50, 20), 13 * s, 6 * s, Paint::Solid(Color::Rgb(0x2B2238)));
    c.FillCircle(P(61, 18), 3 * s, Paint::Solid(kGold));
    c.Line(P(61, 18), P(66, 28), 1.6f * s, Paint::Solid(kGold));
  } else {
    c.FillEllipse(P(50, 22), 13 * s, 8 * s, Paint::Solid(kGold.Shade(0.85f)));
    c.Line(P(44, 16), P(34, 4), 3 * s, Paint::Solid(Color::Rgb(0xD9382C)));
    c.Line(P(56, 16), P(66, 4), 3 * s, Paint::Solid(Color::Rgb(0xD9382C)));
    c.Line(P(80, 10), P(78, 94), 3 * s, Paint::Solid(Color::Rgb(0x6B4A2A)));
    c.FillPolygon({P(80, 6), P(88, 16), P(80, 24), P(74, 14)}, Paint::Solid(Color::Rgb(0xC9D2DE)));
  }
}

// The offline popup's picture: a camp under the moon, tents and a banner, coins by the fire.
void PaintCamp(PixelCanvas& c, std::string_view) {
  // Positions are fractions of the width and height, while object sizes use s. The scene spreads
  // with the canvas but the moon and tents keep their proportions.
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 100;
  c.FillRoundRect(0, 0, w, h, 12 * s, Paint::Vertical(Color::Rgb(0x1D2550), Color::Rgb(0x4A3B6B), 0, h));
  c.FillCircle({w * 0.82f, h * 0.22f}, 10 * s,
               Paint::Radial(Color::Rgb(0xFFF8DA), Color::Rgb(0xF2D98A), {w * 0.8f, h * 0.2f}, 10 * s));
  for (auto [x, y] : {std::pair{0.12f, 0.15f}, {0.3f, 0.3f}, {0.5f, 0.12f}, {0.64f, 0.34f}, {0.93f, 0.45f}})
    c.FillCircle({w * x, h * y}, 1.4f * s, Paint::Solid(Color(255, 255, 230, 220)));
  // The hill is an ellipse centred below the bottom edge and wider than the canvas. Its crest is
  // at 0.71 of the height in the middle and drops to about 0.81 at the sides.
  c.FillEllipse({w * 0.5f, h * 1.05f}, w * 0.7f, h * 0.34f,
                Paint::Vertical(Color::Rgb(0x4E6B3A), Color::Rgb(0x2C3E22), h * 0.7f, h));
  // Here cx and base mark the middle of the tent's foot, and size is its height; the foot is 1.8
  // times as wide. On an 800 by 330 canvas the first tent is 85.8 pixels tall and stands on y =
  // 264.
  auto tent = [&](float cx, float base, float size, Color cloth) {
    const std::vector<Vec2> pts{{cx, base - size}, {cx + size * 0.9f, base}, {cx - size * 0.9f, base}};
    c.FillPolygon(pts, Paint::Vertical(cloth.Shade(1.2f), cloth.Shade(0.75f), base - size, base));
    c.StrokePolygon(pts, 2 * s, Paint::Solid(kInk));
    c.FillPolygon({{cx, base - size * 0.55f}, {cx + size * 0.18f, base}, {cx - size * 0.18f, base}},
                  Paint::Solid(Color::Rgb(0x2B1A12)));
  };
  tent(w * 0.24f, h * 0.8f, 26 * s, Color::Rgb(0xD8C39A));
  tent(w * 0.7f, h * 0.84f, 22 * s, Color::Rgb(0xC9A978));
  c.Line({w * 0.46f, h * 0.82f}, {w * 0.46f, h * 0.3f}, 2 * s, Paint::Solid(Color::Rgb(0x5A3A1E)));
  c.FillPolygon({{w * 0.46f, h * 0.3f}, {w * 0.6f, h * 0.35f}, {w * 0.46f, h * 0.42f}},
                Paint::Solid(Color::Rgb(0xD9382C)));
  c.FillCircle({w * 0.5f, h * 0.86f}, 5 * s,
               Paint::Radial(Color::Rgb(0xFFF1A0), Color(255, 120, 30, 0), {w * 0.5f, h * 0.86f}, 9 * s));
}

}  // namespace

// Repeat calls return at the flag, so the patterns are entered once however many callers ask.
void DailyArt::Register() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SpritePainters& p = engine::SpritePainters::Default();
  // The star lets "signin_cell" and "signin_cell_on" share a painter, which then reads the ending
  // itself. Painters entered under a plain name ignore the name they are given.
  p.Register("signin_cell*", PaintCell);
  p.Register("signin_count*", PaintCount);
  p.Register("signin_glow", PaintGlow);
  p.Register("signin_taken", PaintTaken);
  p.Register("signin_gold", PaintGold);
  p.Register("signin_diamond", PaintDiamond);
  p.Register("signin_fragment_*", PaintFragment);
  p.Register("signin_day7_*", PaintDaySeven);
  p.Register("offline_camp", PaintCamp);
}

}  // namespace siege::shell
