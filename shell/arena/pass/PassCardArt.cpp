/*
 * Paints the pass card's sprites in code, to fit whatever canvas is asked for. Register ties
 * sprite names to painters, and a painter receives the canvas with the requested name. The row and
 * badge painters read their reached state from the end of that name, while the others have one
 * look. Shapes go from back to front, with a dark shape left showing around a smaller bright one
 * as the outline.
 */
#include "shell/arena/pass/PassCardArt.h"

#include <algorithm>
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

// "passcard_row_on" gives the reached look; a name with another ending, such as
// "passcard_row_off", gives the other one.
bool On(std::string_view name) { return name.ends_with("_on"); }

// A tier's strip: warm while reached, cool slate before.
void PaintRow(PixelCanvas& c, std::string_view name) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // Corners and borders scale with the shorter side, so a wide strip does not get oversized ones:
  // at 600 by 200, s is 2 and the outer radius 28.
  const float s = std::min(w, h) / 100;
  const bool on = On(name);
  c.FillRoundRect(0, 0, w, h, 14 * s, Paint::Solid(kInk));
  c.FillRoundRect(2 * s, 2 * s, w - 4 * s, h - 4 * s, 12 * s,
                  on ? Paint::Vertical(Color::Rgb(0x6B4A2A), Color::Rgb(0x4A321D), 0, h)
                     : Paint::Vertical(Color::Rgb(0x3C3A52), Color::Rgb(0x2B2A3D), 0, h));
  c.StrokeRoundRect(6 * s, 6 * s, w - 12 * s, h - 12 * s, 9 * s, 2 * s,
                    Paint::Solid(on ? kGold.Shade(0.85f) : Color::Rgb(0x5C5A78)));
}

// The tier's badge: a shield, gold once reached.
void PaintLevel(PixelCanvas& c, std::string_view name) {
  Box b(c);
  const bool on = On(name);
  const Color base = on ? kGold : Color::Rgb(0x8A8AA0);
  // Points are given on a grid of about 100 units that b maps to the canvas. Line widths are
  // multiplied by b.u to scale along with them.
  auto shield = b.Poly({{14, 10}, {86, 10}, {86, 52}, {50, 92}, {14, 52}});
  engine::art::OutlinedPoly(c, shield, Paint::Vertical(base.Shade(1.3f), base.Shade(0.75f), b.Y(10), b.Y(92)),
                            4 * b.u);
  c.StrokePolygon(b.Poly({{22, 17}, {78, 17}, {78, 49}, {50, 81}, {22, 49}}), 2.5f * b.u,
                  Paint::Solid(on ? Color::Rgb(0xFFF1B8) : Color::Rgb(0xC4C4D4)));
}

// Claimed: a green seal with a tick.
void PaintClaimed(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The dark disc is 4 units larger than the green one drawn next, and that ring is the outline.
  c.FillCircle(b.P(50, 50), 44 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 40 * b.u,
               Paint::Vertical(Color::Rgb(0x7FD36B), Color::Rgb(0x2E8B3E), b.Y(10), b.Y(90)));
  c.StrokeCircle(b.P(50, 50), 32 * b.u, 3 * b.u, Paint::Solid(Color::Rgb(0xE8FFD8)));
  // The tick is two strokes sharing the point (45, 64); move that point in both or the tick breaks
  // apart.
  c.Line(b.P(32, 51), b.P(45, 64), 8 * b.u, Paint::Solid(Color::Rgb(0xFFFFFF)));
  c.Line(b.P(45, 64), b.P(70, 36), 8 * b.u, Paint::Solid(Color::Rgb(0xFFFFFF)));
}

// Not reached yet: a dark plate with a padlock.
void PaintLocked(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 100;
  // The plate fills the canvas from edge to edge and is partly transparent, so the reward under it
  // stays visible.
  c.FillRoundRect(0, 0, w, h, 20 * s, Paint::Solid(Color(18, 14, 30, 170)));
  Box b(c);
  // The shackle is a full ring reaching down to 38 + 14 = 52. The body starts at 42 and is drawn
  // afterwards, hiding the lower part.
  c.StrokeCircle(b.P(50, 38), 14 * b.u, 9 * b.u, Paint::Solid(kInk));
  c.StrokeCircle(b.P(50, 38), 14 * b.u, 4.5f * b.u, Paint::Solid(Color::Rgb(0xB7C0CC)));
  engine::art::OutlinedRoundRect(
      c, b, 28, 42, 44, 36, 7, Paint::Vertical(Color::Rgb(0xD0D4DC), Color::Rgb(0x80879A), b.Y(42), b.Y(78)),
      2);
  c.FillCircle(b.P(50, 57), 5 * b.u, Paint::Solid(kInk));
  c.Line(b.P(50, 57), b.P(50, 69), 4 * b.u, Paint::Solid(kInk));
}

// The popup's emblem: a war banner over a golden medal.
void PaintEmblem(PixelCanvas& c, std::string_view) {
  Box b(c);
  c.Line(b.P(22, 6), b.P(22, 94), 6 * b.u, Paint::Solid(kInk));
  engine::art::OutlinedPoly(c, b.Poly({{25, 8}, {80, 8}, {70, 24}, {80, 40}, {25, 40}}),
                            Paint::Vertical(Color::Rgb(0xE0483A), Color::Rgb(0x8E1F1A), b.Y(8), b.Y(40)),
                            3 * b.u);
  c.FillCircle(b.P(56, 66), 28 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(56, 66), 25 * b.u,
               Paint::Vertical(kGold.Shade(1.3f), kGold.Shade(0.7f), b.Y(41), b.Y(91)));
  std::vector<Vec2> star;
  // Ten points, 36 degrees apart, alternate between radius 16 and 7, which makes a star with five
  // tips. The first lies straight up, at (56, 51), since y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const float a = -engine::art::kPi / 2 + static_cast<float>(i) * engine::art::kPi / 5;
    const float r = (i % 2 == 0 ? 16.0f : 7.0f);
    star.push_back(b.P(56 + r * std::cos(a), 67 + r * std::sin(a)));
  }
  engine::art::OutlinedPoly(c, star, Paint::Solid(Color::Rgb(0xFFF4C0)), 2 * b.u);
}

}  // namespace

void PassCardArt::Register() {
  engine::SpritePainters& p = engine::SpritePainters::Default();
  // The emblem is registered last, so finding it means the whole set is in place and repeated
  // calls can stop here.
  if (p.Has("passcard_emblem")) return;
  p.Register("passcard_row_*", PaintRow);
  p.Register("passcard_level_*", PaintLevel);
  p.Register("passcard_claimed", PaintClaimed);
  p.Register("passcard_locked", PaintLocked);
  p.Register("passcard_emblem", PaintEmblem);
}

}  // namespace siege::shell
