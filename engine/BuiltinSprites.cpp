// The game's procedural art: one flat-cartoon style, thick dark outlines,
// soft vertical gradients and a drop shadow, readable at phone size.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ArtBox.h"
#include "engine/SpritePainters.h"

namespace siege::engine {

namespace {

using art::Box;
using art::kInk;
using art::kPi;
using art::OutlinedPoly;
using art::TrailingNumber;

// FNV-1a over the bytes, wrapping in 32 bits. The result depends on the name alone, so art picked
// from it is the same on each run; changing a constant here gives heroes, buffs, skills and battle
// grounds a new look.
uint32_t Hash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  // Finaliser, so names differing only in their last bytes spread over all bits.
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

const Color kStoneLight = Color::Rgb(0xEDE3CF), kStoneDark = Color::Rgb(0xB8A98E);
const Color kWood = Color::Rgb(0x9A6232), kWoodDark = Color::Rgb(0x5E3A1C);
const Color kGold = Color::Rgb(0xFFD23F), kGoldDark = Color::Rgb(0xC98A00);

// Shades from light at y0 to dark at y1. Callers pass the heights of the shape's own top and
// bottom, so the gradient spans it exactly, as Roof does with y - height and y.
Paint Side(const Box& b, Color base, float y0, float y1) {
  return Paint::Vertical(base.Shade(1.25f), base.Shade(0.8f), b.P(0, y0).y, b.P(0, y1).y);
}

Paint Stone(const Box& b, float y0, float y1) {
  return Paint::Vertical(kStoneLight, kStoneDark, b.P(0, y0).y, b.P(0, y1).y);
}

// The cloth hangs 10 units down from top whatever bottom is, so the pole needs at least that
// length. The arrow tower passes 0 and 10, and the cloth then covers the pole's full height. The
// point at x + 12 cuts the notch in the free edge.
void Flag(PixelCanvas& c, const Box& b, float x, float top, float bottom, Color side) {
  c.Line(b.P(x, bottom), b.P(x, top), 2.4f * b.u, Paint::Solid(kWoodDark));
  OutlinedPoly(c,
               b.Poly({{x, top}, {x + 16, top + 3}, {x + 12, top + 6.5f}, {x + 16, top + 10}, {x, top + 10}}),
               Paint::Solid(side.Shade(1.1f)), 1.6f * b.u);
}

// Chinese roof with upturned eaves.
void Roof(PixelCanvas& c, const Box& b, float cx, float y, float half, float height, Color side, bool trim) {
  // The eave tips lie 6 units outside half and 4 above y, while the lower edge is drawn in by 2,
  // which makes the upturn. The keep passes cx 50, y 32, half 20 and height 16: tips at x 24 and
  // 76, ridge from 43 to 57 at y 16. Its flag pole ends at 17, just below that ridge, so a new
  // roof height means moving the flag as well.
  auto pts = b.Poly({{cx - half - 6, y - 4},
                     {cx - half + 2, y},
                     {cx + half - 2, y},
                     {cx + half + 6, y - 4},
                     {cx + half - 4, y - height * 0.45f},
                     {cx + half * 0.35f, y - height},
                     {cx - half * 0.35f, y - height},
                     {cx - half + 4, y - height * 0.45f}});
  OutlinedPoly(c, pts, Side(b, side, y - height, y), 2.2f * b.u);
  // The ridge cap goes on after the outline and is wider than it (2.6 against 2.2), so it hides
  // the ink along the top edge.
  c.Line(b.P(cx - half * 0.35f, y - height), b.P(cx + half * 0.35f, y - height), 2.6f * b.u,
         Paint::Solid(trim ? kGold : side.Shade(0.6f)));
  if (trim)
    c.Line(b.P(cx - half + 2, y - 1.2f), b.P(cx + half - 2, y - 1.2f), 1.6f * b.u, Paint::Solid(kGold));
}

// Shadow, rim and top face are stacked in that order, each partly covering the one before.
// PaintBuilding calls this before anything else in each case, since the ellipses would cover the
// foot of a building already drawn. The top face is centred on 80 with a half height of 9, hence
// the stone gradient from 71 to 89.
void Platform(PixelCanvas& c, const Box& b, Color side, bool ring) {
  c.FillEllipse(b.P(50, 90), 42 * b.u, 8 * b.u, Paint::Solid(Color(20, 16, 30, 70)));
  c.FillEllipse(b.P(50, 83), 39 * b.u, 10 * b.u, Paint::Solid(kStoneDark.Shade(0.75f)));
  c.FillEllipse(b.P(50, 80), 38 * b.u, 9 * b.u, Stone(b, 71, 89));
  if (ring) {
    Vec2 m = b.P(50, 80);
    c.Fill(
        [&](Vec2 p) {
          // Dividing by both radii turns the ellipse into a unit circle. The gap to that circle is
          // scaled back by the vertical radius, so the value is negative inside the band and the
          // band reaches 1.6 units to either side at the ring's top and bottom.
          Vec2 q{(p.x - m.x) / (30 * b.u), (p.y - m.y) / (6.5f * b.u)};
          return std::fabs(q.Length() - 1.0f) * 6.5f * b.u - 1.6f * b.u;
        },
        Paint::Solid(side.WithAlpha(uint8_t(220))), m.x - 33 * b.u, m.y - 9 * b.u, m.x + 33 * b.u,
        m.y + 9 * b.u);
  }
}

// Centres the row on x 50 for each count: level 3 starts at 50 - 9 = 41 and puts pips at 41, 50
// and 59. Level 0 or less draws nothing, and above 5 the row stays at five pips.
void LevelPips(PixelCanvas& c, const Box& b, int level) {
  level = std::clamp(level, 0, 5);
  float gap = 9, x0 = 50 - gap * (level - 1) / 2.0f;
  for (int i = 0; i < level; ++i) {
    Vec2 p = b.P(x0 + i * gap, 94);
    c.FillCircle(p, 3.8f * b.u, Paint::Solid(kInk));
    c.FillCircle(p, 2.6f * b.u, Paint::Vertical(kGold.Shade(1.3f), kGoldDark, p.y - 3 * b.u, p.y + 3 * b.u));
  }
}

// base is the ground line and the tip lies height above it. The dark opening rises to 45% of the
// height, and the seam runs from the tip down to the opening's top, so the two meet when height
// changes. The gradient runs from left to right, unlike the vertical ones on walls and roofs.
void Tent(PixelCanvas& c, const Box& b, float cx, float base, float half, float height, Color side) {
  OutlinedPoly(c, b.Poly({{cx - half, base}, {cx, base - height}, {cx + half, base}}),
               Paint::Linear(side.Shade(1.3f), side.Shade(0.75f), b.P(cx - half, 0), b.P(cx + half, 0)),
               2.2f * b.u);
  c.FillPolygon(b.Poly({{cx - half * 0.28f, base}, {cx, base - height * 0.45f}, {cx + half * 0.28f, base}}),
                Paint::Solid(kInk.Shade(1.4f)));
  c.Line(b.P(cx, base - height), b.P(cx, base - height * 0.45f), 1.4f * b.u, Paint::Solid(side.Shade(0.55f)));
}

// The name is read by position: the first letter gives the side, the third the kind and the
// trailing number the level. P_T_3 is side P's tower at level 3. A name too short to have a third
// letter gets kind N, which falls through to the plain house.
void PaintBuilding(PixelCanvas& c, std::string_view name) {
  Box b(c);
  char sideLetter = name.empty() ? 'N' : name[0];
  char kind = name.size() > 2 ? name[2] : 'N';
  int level = TrailingNumber(name, 1);
  Color side = SpritePainters::SideColor(sideLetter);
  // Level 3 turns on the gold roof lines, so this shows just on kinds that have a Roof: keep,
  // tower and house. Level 2 adds a third tent to the camp and two windows to the keep. On the
  // other kinds a higher level shows in the pips.
  bool trim = level >= 3;
  switch (kind) {
    case 'L': {  // camp of tents
      Platform(c, b, side, false);
      // Tents are drawn from back to front, their base lines at 78, 80 and 82, so a nearer one
      // overlaps its neighbour. The flag pole ends at 34, the big tent's tip (80 - 46).
      Tent(c, b, 30, 78, 14, 26, side.Shade(0.9f));
      Tent(c, b, 58, 80, 24, 46, side);
      Flag(c, b, 58, 16, 34, side);
      if (level >= 2) Tent(c, b, 80, 82, 10, 20, side.Shade(0.95f));
      break;
    }
    case 'H': {  // walled keep
      Platform(c, b, side, false);
      art::OutlinedRoundRect(c, b, 18, 50, 64, 30, 3, Stone(b, 50, 80), 2.2f);
      // Six battlements spaced 11.2 apart fill the wall exactly: the last starts at 18 + 56 = 74
      // and ends at 82, the wall's right edge (18 + 64). A new wall width or count needs a new
      // spacing.
      for (int i = 0; i < 6; ++i)
        art::OutlinedRoundRect(c, b, 18 + i * 11.2f, 44, 8, 8, 1.5f, Stone(b, 44, 52), 2.2f);
      art::OutlinedRoundRect(c, b, 32, 30, 36, 22, 2, Stone(b, 30, 52), 2.2f);
      art::OutlinedRoundRect(c, b, 43, 62, 14, 18, 7, Paint::Solid(kWoodDark), 2.2f);
      // Drawn after the upper storey so the roof's lower edge at 32 hides the storey's top at 30.
      // The flag follows, as its pole stands in front of the ridge.
      Roof(c, b, 50, 32, 20, 16, side, trim);
      Flag(c, b, 50, 4, 17, side);
      if (level >= 2) {
        c.FillRoundRect(b.P(24, 58).x, b.P(24, 58).y, 6 * b.u, 8 * b.u, 1.5f * b.u, Paint::Solid(kInk));
        c.FillRoundRect(b.P(70, 58).x, b.P(70, 58).y, 6 * b.u, 8 * b.u, 1.5f * b.u, Paint::Solid(kInk));
      }
      break;
    }
    case 'T': {  // arrow tower
      Platform(c, b, side, false);
      OutlinedPoly(c, b.Poly({{36, 80}, {64, 80}, {59, 38}, {41, 38}}), Stone(b, 38, 80), 2.2f * b.u);
      c.FillRoundRect(b.P(47, 50).x, b.P(47, 50).y, 6 * b.u, 13 * b.u, 3 * b.u, Paint::Solid(kInk));
      art::OutlinedRoundRect(c, b, 30, 32, 40, 8, 2,
                             Paint::Vertical(kWood.Shade(1.2f), kWood, b.P(0, 32).y, b.P(0, 40).y), 2.2f);
      // Four posts at x 35, 45, 55 and 65 hold the roof above the platform. They reach up to 26,
      // and the roof drawn next has its lower edge at 27, so their tops are hidden and no gap
      // shows.
      for (int i = 0; i < 4; ++i)
        c.Line(b.P(35 + i * 10, 32), b.P(35 + i * 10, 26), 1.8f * b.u, Paint::Solid(kWoodDark));
      Roof(c, b, 50, 27, 18, 18, side, trim);
      Flag(c, b, 50, 0, 10, side);
      break;
    }
    case 'O': {  // banner to hold
      Platform(c, b, side, true);
      // The pole comes first so the banner's straight edge at 47 overlaps it. The gold ball at 11
      // is drawn last and hides the pole's upper end at 12.
      c.Line(b.P(46, 80), b.P(46, 12), 3.2f * b.u, Paint::Solid(kWoodDark));
      auto banner = b.Poly({{47, 14}, {80, 16}, {76, 29}, {80, 42}, {47, 42}});
      OutlinedPoly(c, banner, Side(b, side, 14, 42), 2.2f * b.u);
      c.FillCircle(b.P(61, 28), 7 * b.u, Paint::Solid(kGold));
      c.StrokeCircle(b.P(61, 28), 7 * b.u, 1.6f * b.u, Paint::Solid(kGoldDark));
      c.FillCircle(b.P(46, 11), 3.2f * b.u, Paint::Solid(kGold));
      break;
    }
    case 'E': {  // empty ground to build on
      Platform(c, b, side, true);
      // Eight stones, one each 45 degrees, on an ellipse of 22 by 4.5 around the platform's
      // centre. That is flatter than a circle to match the slanted view, and stays inside the ring
      // of 30 by 6.5.
      for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4;
        c.FillEllipse(b.P(50 + std::cos(a) * 22, 80 + std::sin(a) * 4.5f), 3.2f * b.u, 2 * b.u,
                      Paint::Solid(kStoneDark.Shade(0.8f)));
      }
      break;
    }
    default: {  // plain house
      Platform(c, b, side, false);
      art::OutlinedRoundRect(c, b, 30, 48, 40, 32, 3, Stone(b, 48, 80), 2.2f);
      art::OutlinedRoundRect(c, b, 44, 62, 12, 18, 5, Paint::Solid(kWoodDark), 2.2f);
      Roof(c, b, 50, 50, 22, 18, side, trim);
      break;
    }
  }
  // Drawn last so the pips lie over the platform's shadow, which spans 82 to 98. Empty ground
  // passes 0 whatever number its name ends in, as there is nothing built to have a level.
  LevelPips(c, b, kind == 'E' ? 0 : level);
}

// Points to the right, with sizes taken as fractions of the canvas so that it fills a long, low
// sprite. The shaft has a floor of 1.5 pixels to stay visible on small ones: a height of 20 gives
// 3.2, a height of 8 gives 1.5 instead of 1.28.
void PaintArrow(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height());
  Color side = SpritePainters::SideColor(name.empty() ? 'N' : name[0]);
  float t = std::max(1.5f, h * 0.16f);
  // The ink line is 2 pixels wider than the wood drawn over it, which leaves an outline of one
  // pixel on each side.
  c.Line({w * 0.12f, h / 2}, {w * 0.78f, h / 2}, t + 2, Paint::Solid(kInk));
  c.Line({w * 0.12f, h / 2}, {w * 0.78f, h / 2}, t, Paint::Solid(kWood.Shade(1.2f)));
  std::vector<Vec2> head{
      {w * 0.72f, h * 0.12f}, {w * 0.99f, h / 2}, {w * 0.72f, h * 0.88f}, {w * 0.77f, h / 2}};
  c.FillPolygon(head, Paint::Solid(side));
  c.StrokePolygon(head, std::max(1.0f, h * 0.08f), Paint::Solid(kInk));
  // The same feather is mirrored about the shaft: dir -1 gives the upper one, 1 the lower. The
  // inner edge is at 0.4 of the shaft's thickness from its middle, inside the shaft, so no gap
  // opens between them.
  for (float dir : {-1.0f, 1.0f}) {
    std::vector<Vec2> feather{{w * 0.02f, h / 2 + dir * h * 0.44f},
                              {w * 0.14f, h / 2 + dir * h * 0.44f},
                              {w * 0.26f, h / 2 + dir * t * 0.4f},
                              {w * 0.12f, h / 2 + dir * t * 0.4f}};
    c.FillPolygon(feather, Paint::Solid(side.Shade(1.3f)));
  }
}

// Looks for a colour word anywhere in the name, and the first test that fits wins: a name with
// both green and red comes out green. A name without a known word is blue. Buttons and the filled
// part of bars share this table.
Color ButtonColor(std::string_view name) {
  if (name.find("green") != std::string_view::npos) return Color::Rgb(0x39C066);
  if (name.find("red") != std::string_view::npos) return Color::Rgb(0xE8453C);
  if (name.find("yellow") != std::string_view::npos || name.find("gold") != std::string_view::npos)
    return Color::Rgb(0xF6B524);
  if (name.find("orange") != std::string_view::npos) return Color::Rgb(0xFF8A2B);
  if (name.find("grey") != std::string_view::npos || name.find("gray") != std::string_view::npos)
    return Color::Rgb(0x9AA3AD);
  if (name.find("purple") != std::string_view::npos) return Color::Rgb(0xA65BF0);
  return Color::Rgb(0x3A8DFF);
}

// Three layers make the raised look: ink, a dark base inside it, and a face that stops depth short
// of the base, which leaves a dark lip along the bottom. At 200 by 100 the edge is 4.5 and the lip
// 10, so the face is 191 by 81. The inner corners use r - edge to keep the border even around the
// bends.
void PaintButton(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height());
  Color base = ButtonColor(name);
  float r = std::min(w, h) * 0.3f, edge = std::max(1.5f, std::min(w, h) * 0.045f), depth = h * 0.1f;
  c.FillRoundRect(0, 0, w, h, r, Paint::Solid(kInk));
  c.FillRoundRect(edge, edge, w - 2 * edge, h - 2 * edge, r - edge, Paint::Solid(base.Shade(0.62f)));
  c.FillRoundRect(edge, edge, w - 2 * edge, h - 2 * edge - depth, r - edge,
                  Paint::Vertical(base.Shade(1.28f), base.Shade(0.95f), edge, h - depth));
  // The gloss has a corner radius of half its height (0.17 against 0.34), so its ends are fully
  // round.
  c.FillRoundRect(w * 0.08f, edge * 1.8f, w * 0.84f, (h - depth) * 0.34f, (h - depth) * 0.17f,
                  Paint::Solid(Color(255, 255, 255, 70)));
}

void PaintPanel(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height()), s = std::min(w, h);
  // Corner and border grow with the shorter side up to a cap, so a large panel does not get a
  // clumsy frame. With a shorter side of 800 the radius would be 64 and is held at 48, and the
  // edge 17.6 and is held at 10. The lower bound of 2 keeps the border visible on small panels.
  float r = std::min(s * 0.08f, 48.0f), edge = std::max(2.0f, std::min(s * 0.022f, 10.0f));
  bool dark = name.find("dark") != std::string_view::npos;
  Color border = dark ? Color::Rgb(0xD9A441) : Color::Rgb(0x8F5A2A);
  c.FillRoundRect(0, 0, w, h, r, Paint::Solid(dark ? kInk : Color::Rgb(0x5E3A1C)));
  c.FillRoundRect(edge * 0.6f, edge * 0.6f, w - edge * 1.2f, h - edge * 1.2f, r, Paint::Solid(border));
  Paint inner = dark ? Paint::Vertical(Color::Rgb(0x2A3A5E), Color::Rgb(0x18223A), 0, h)
                     : Paint::Vertical(Color::Rgb(0xFFF6DE), Color::Rgb(0xF1DCAE), 0, h);
  // The frames are nested by multiples of edge: border at 0.6, filling at 1.6, thin inner line at
  // 2.8. With an edge of 10 they start 6, 16 and 28 pixels in. Each must start further in than the
  // one before, as later layers cover earlier ones.
  c.FillRoundRect(edge * 1.6f, edge * 1.6f, w - edge * 3.2f, h - edge * 3.2f, r - edge, inner);
  c.StrokeRoundRect(edge * 2.8f, edge * 2.8f, w - edge * 5.6f, h - edge * 5.6f, std::max(1.0f, r - edge * 2),
                    std::max(1.0f, edge * 0.35f),
                    Paint::Solid(dark ? Color(217, 164, 65, 120) : Color(201, 150, 80, 150)));
}

void PaintRibbon(PixelCanvas& c, std::string_view) {
  float w = float(c.Width()), h = float(c.Height()), e = std::max(2.0f, h * 0.06f);
  // Both ends are notched 5% inwards at 0.55 of the height, halfway between the band's edges at
  // 0.15 and 0.95. The gold lines run from 8% to 92% of the width and so keep clear of the
  // notches.
  std::vector<Vec2> band{{0, h * 0.15f}, {w, h * 0.15f}, {w * 0.95f, h * 0.55f},
                         {w, h * 0.95f}, {0, h * 0.95f}, {w * 0.05f, h * 0.55f}};
  c.FillPolygon(band, Paint::Vertical(Color::Rgb(0xE0483C), Color::Rgb(0xA5231B), 0, h));
  c.StrokePolygon(band, e, Paint::Solid(kInk));
  c.Line({w * 0.08f, h * 0.26f}, {w * 0.92f, h * 0.26f}, e * 0.7f, Paint::Solid(kGold));
  c.Line({w * 0.08f, h * 0.84f}, {w * 0.92f, h * 0.84f}, e * 0.7f, Paint::Solid(kGold));
}

void PaintBar(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height()), r = h / 2;
  // A name with bg gives the empty trough, another name the coloured filling. Both use the same
  // inset of 0.12 of the height, so a filling laid over a trough of the same size fits inside its
  // ink border; change the two together.
  if (name.find("bg") != std::string_view::npos) {
    c.FillRoundRect(0, 0, w, h, r, Paint::Solid(kInk));
    c.FillRoundRect(h * 0.12f, h * 0.12f, w - h * 0.24f, h * 0.76f, r, Paint::Solid(Color::Rgb(0x3A3350)));
    return;
  }
  Color base = ButtonColor(name);
  c.FillRoundRect(h * 0.12f, h * 0.12f, w - h * 0.24f, h * 0.76f, r,
                  Paint::Vertical(base.Shade(1.35f), base.Shade(0.85f), 0, h));
  c.FillRoundRect(h * 0.3f, h * 0.2f, w - h * 0.6f, h * 0.2f, h * 0.1f,
                  Paint::Solid(Color(255, 255, 255, 90)));
}

void PaintCoin(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The discs move up by 3 units each, from 53 to 50 to 47, so the lower ones show below the face
  // as the coin's thickness.
  c.FillCircle(b.P(50, 53), 44 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 42 * b.u, Paint::Solid(kGoldDark));
  c.FillCircle(b.P(50, 47), 39 * b.u, Paint::Vertical(kGold.Shade(1.35f), kGold, b.P(0, 8).y, b.P(0, 86).y));
  c.StrokeCircle(b.P(50, 47), 30 * b.u, 3 * b.u, Paint::Solid(kGoldDark.Shade(1.1f)));
  // The square hole is 22 wide and starts at 39, 36, which puts its middle at 50, 47, the centre
  // of the top face. Move it along with the face.
  Vec2 hole = b.P(39, 36);
  c.FillRoundRect(hole.x, hole.y, 22 * b.u, 22 * b.u, 3 * b.u, Paint::Solid(kGoldDark.Shade(0.8f)));
  c.FillRoundRect(hole.x + 3 * b.u, hole.y + 3 * b.u, 16 * b.u, 16 * b.u, 2 * b.u,
                  Paint::Solid(Color::Rgb(0x7A4A00)));
  c.FillEllipse(b.P(34, 24), 10 * b.u, 5 * b.u, Paint::Solid(Color(255, 255, 255, 120)));
}

void PaintDiamond(PixelCanvas& c, std::string_view) {
  Box b(c);
  auto outline = b.Poly({{14, 36}, {32, 14}, {68, 14}, {86, 36}, {50, 90}});
  // Fillings first, then the cut lines, and the ink outline last, so that it covers the line ends
  // at the rim and the edges of the lighter fillings.
  c.FillPolygon(outline,
                Paint::Vertical(Color::Rgb(0x9FF1FF), Color::Rgb(0x2F8CF0), b.P(0, 14).y, b.P(0, 90).y));
  c.FillPolygon(b.Poly({{14, 36}, {32, 14}, {68, 14}, {86, 36}}), Paint::Solid(Color::Rgb(0xC8F8FF)));
  c.FillPolygon(b.Poly({{32, 36}, {50, 90}, {68, 36}}), Paint::Solid(Color(255, 255, 255, 70)));
  Paint facet = Paint::Solid(Color(30, 90, 170, 160));
  c.Line(b.P(14, 36), b.P(86, 36), 1.6f * b.u, facet);
  c.Line(b.P(32, 36), b.P(50, 90), 1.4f * b.u, facet);
  c.Line(b.P(68, 36), b.P(50, 90), 1.4f * b.u, facet);
  c.StrokePolygon(outline, 4 * b.u, Paint::Solid(kInk));
}

void PaintStamina(PixelCanvas& c, std::string_view) {
  Box b(c);
  c.FillCircle(b.P(50, 50), 44 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 40 * b.u,
               Paint::Vertical(Color::Rgb(0x7BE07E), Color::Rgb(0x2E9E4A), b.P(0, 10).y, b.P(0, 90).y));
  // The gradient runs from 14 to 86, the bolt's own top and bottom.
  OutlinedPoly(c, b.Poly({{56, 14}, {30, 54}, {47, 54}, {42, 86}, {70, 44}, {53, 44}}),
               Paint::Vertical(Color::Rgb(0xFFF27A), kGold, b.P(0, 14).y, b.P(0, 86).y), 3 * b.u);
}

// Ten corners 36 degrees apart, outer and inner in turn. The start at minus a quarter turn puts
// the first one straight up, as y grows downwards. For PaintStar that is y 54 - 46 = 8, and the
// lowest tips come to about 91, which is why its centre is at 54: the star then looks centred on
// the canvas.
std::vector<Vec2> StarPoints(const Box& b, float cx, float cy, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? inner : outer;
    pts.push_back(b.P(cx + std::cos(a) * r, cy + std::sin(a) * r));
  }
  return pts;
}

void PaintStar(PixelCanvas& c, std::string_view name) {
  Box b(c);
  bool empty = name.find("empty") != std::string_view::npos || name.find("grey") != std::string_view::npos;
  // The dan score's star is violet, so it never reads as the pass card's gold one.
  const bool dan = name.find("_dan") != std::string_view::npos;
  auto pts = StarPoints(b, 50, 54, 46, 20);
  // The empty test goes first, so a name with both empty and _dan is grey and not violet.
  OutlinedPoly(c, pts,
               empty ? Paint::Solid(Color::Rgb(0x6B6680))
               : dan ? Paint::Vertical(Color::Rgb(0xE6DAFF), Color::Rgb(0x7A52E0), b.P(0, 8).y, b.P(0, 95).y)
                     : Paint::Vertical(Color::Rgb(0xFFF2A0), kGold.Shade(0.9f), b.P(0, 8).y, b.P(0, 95).y),
               4 * b.u);
}

// The mark over a building a mission asks to hold.
void PaintFlag(PixelCanvas& c, std::string_view) {
  Box b(c);
  c.Line(b.P(28, 8), b.P(28, 94), 8 * b.u, Paint::Solid(kInk));
  OutlinedPoly(c, {b.P(32, 10), b.P(88, 26), b.P(32, 48)},
               Paint::Vertical(Color::Rgb(0xFFE27A), kGold.Shade(0.85f), b.P(0, 10).y, b.P(0, 48).y),
               4 * b.u);
}

void PaintClose(PixelCanvas& c, std::string_view) {
  Box b(c);
  c.FillCircle(b.P(50, 50), 46 * b.u, Paint::Solid(kInk));
  // The gradient's ends, 9 and 91, are the disc's top and bottom (50 less and plus 41); the same
  // pairing is used for the other round icons' inner discs.
  c.FillCircle(b.P(50, 50), 41 * b.u,
               Paint::Vertical(Color::Rgb(0xFF7A6E), Color::Rgb(0xC8281F), b.P(0, 9).y, b.P(0, 91).y));
  Paint white = Paint::Solid(colors::White);
  c.Line(b.P(34, 34), b.P(66, 66), 10 * b.u, white);
  c.Line(b.P(66, 34), b.P(34, 66), 10 * b.u, white);
}

void PaintGear(PixelCanvas& c, std::string_view) {
  Box b(c);
  Vec2 m = b.P(50, 50);
  float u = b.u;
  // Draws the whole outline, enlarged by grow units. It is called twice: first in ink with 4, then
  // in metal with 0, so the ink left showing is the border.
  auto gear = [&](float grow, const Paint& paint) {
    c.Fill(
        [&](Vec2 p) {
          Vec2 d = p - m;
          float a = std::atan2(d.y, d.x);
          // The cosine of eight times the angle peaks eight times a turn, which gives eight teeth.
          // At angle 0 it is 1 and the radius is 38; at 22.5 degrees it is -1 and the radius 30. A
          // threshold above 0 makes the teeth narrower than the gaps. With the ink's 4 the largest
          // radius is 42, within the 45 passed as limits below, so longer teeth need wider limits.
          float tooth = std::cos(a * 8) > 0.2f ? 8.0f : 0.0f;
          return d.Length() - (30 + tooth + grow) * u;
        },
        paint, m.x - 45 * u, m.y - 45 * u, m.x + 45 * u, m.y + 45 * u);
  };
  gear(4, Paint::Solid(kInk));
  gear(0, Paint::Vertical(Color::Rgb(0xE8ECF2), Color::Rgb(0x9AA6B5), m.y - 40 * u, m.y + 40 * u));
  c.FillCircle(m, 13 * u, Paint::Solid(kInk));
  c.FillCircle(m, 9 * u, Paint::Solid(Color::Rgb(0x5B6677)));
}

void PaintLock(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The shackle is a full ring whose lower part is hidden by the body, which starts at 44. It has
  // to be drawn before the body.
  c.StrokeCircle(b.P(50, 40), 18 * b.u, 12 * b.u, Paint::Solid(kInk));
  c.StrokeCircle(b.P(50, 40), 18 * b.u, 6 * b.u, Paint::Solid(Color::Rgb(0xB7C0CC)));
  art::OutlinedRoundRect(c, b, 22, 44, 56, 44, 8,
                         Paint::Vertical(kGold.Shade(1.2f), kGoldDark, b.P(0, 44).y, b.P(0, 88).y), 2.2f);
  c.FillCircle(b.P(50, 62), 6 * b.u, Paint::Solid(kInk));
  c.Line(b.P(50, 62), b.P(50, 76), 5 * b.u, Paint::Solid(kInk));
}

void PaintBack(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The points run round the arrow from its tip at the left, mirrored about y 50.
  auto arrow = b.Poly({{12, 50}, {46, 18}, {46, 36}, {86, 36}, {86, 64}, {46, 64}, {46, 82}});
  OutlinedPoly(c, arrow,
               Paint::Vertical(Color::Rgb(0xFFF2C4), Color::Rgb(0xF2C14E), b.P(0, 18).y, b.P(0, 82).y),
               5 * b.u);
}

void PaintSound(PixelCanvas& c, std::string_view name) {
  Box b(c);
  OutlinedPoly(c, b.Poly({{14, 38}, {32, 38}, {54, 18}, {54, 82}, {32, 62}, {14, 62}}),
               Paint::Solid(Color::Rgb(0xF2F4F8)), 4 * b.u);
  // A name with off gets a red cross where the sound waves would be. Both lie to the right of the
  // speaker, whose edge is at 54.
  if (name.find("off") != std::string_view::npos) {
    c.Line(b.P(64, 36), b.P(88, 64), 6 * b.u, Paint::Solid(Color::Rgb(0xE8453C)));
    c.Line(b.P(88, 36), b.P(64, 64), 6 * b.u, Paint::Solid(Color::Rgb(0xE8453C)));
  } else {
    for (float r : {14.0f, 26.0f}) {
      Vec2 prev{};
      // Each wave is an arc from -0.8 to 0.8 radians, drawn as ten straight pieces of 0.16. The
      // first pass just sets prev, as there is no earlier point to draw from.
      for (int i = 0; i <= 10; ++i) {
        float a = -0.8f + i * 0.16f;
        Vec2 p = b.P(56 + std::cos(a) * r, 50 + std::sin(a) * r);
        if (i) c.Line(prev, p, 5 * b.u, Paint::Solid(Color::Rgb(0xF2F4F8)));
        prev = p;
      }
    }
  }
}

void PaintRedDot(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The white disc is 10 units larger than the red one and leaves a light rim around it, which
  // sets the dot off from whatever lies behind.
  c.FillCircle(b.P(50, 50), 48 * b.u, Paint::Solid(colors::White));
  c.FillCircle(b.P(50, 50), 38 * b.u,
               Paint::Vertical(Color::Rgb(0xFF6B5E), Color::Rgb(0xD61F14), b.P(0, 12).y, b.P(0, 88).y));
}

// Hero portraits: colour, helmet and face details picked from the name's
// hash, so the same hero always looks the same.
void PaintHero(PixelCanvas& c, std::string_view name) {
  Box b(c);
  uint32_t h = Hash(name);
  static const Color kHeroColors[] = {Color::Rgb(0xD94A38), Color::Rgb(0x3A7BD5), Color::Rgb(0x2FA35A),
                                      Color::Rgb(0x8C52D9), Color::Rgb(0xE08A1E), Color::Rgb(0x1FA3A3),
                                      Color::Rgb(0xC23B7A), Color::Rgb(0x5A6B7D)};
  // Different parts of the hash choose each feature. For h = 173 the colour is 5 (teal), the
  // helmet 21 % 4 = 1 (horns), the beard 5 % 3 = 2 (moustache) and the brow 1 (fierce). Changing a
  // modulus, a shift or the order of the colours changes how existing heroes look.
  Color hero = kHeroColors[h % 8];
  int helmet = int((h >> 3) % 4), beard = int((h >> 5) % 3), brow = int((h >> 7) % 2);
  // Names ending in _f or _sp get a rounded square that nearly fills the canvas, others a round
  // medallion. The figure drawn on top is the same for both.
  bool square = name.ends_with("_f") || name.ends_with("_sp");
  Paint bg = Paint::Radial(hero.Shade(1.45f), hero.Shade(0.75f), b.P(50, 38), 62 * b.u);
  if (square) {
    art::OutlinedRoundRect(c, b, 3, 3, 94, 94, 14, bg, 2.2f);
  } else {
    c.FillCircle(b.P(50, 50), 48 * b.u, Paint::Solid(kInk));
    c.FillCircle(b.P(50, 50), 45 * b.u, bg);
  }
  Color skin = Color::Rgb(0xF6CFA2), skinDark = Color::Rgb(0xD9A577);
  // Shoulders (armour).
  OutlinedPoly(c, b.Poly({{18, 96}, {24, 78}, {40, 72}, {60, 72}, {76, 78}, {82, 96}}),
               Paint::Vertical(hero.Shade(0.9f), hero.Shade(0.55f), b.P(0, 72).y, b.P(0, 96).y), 2.4f * b.u);
  // From here on the order is from back to front: the face covers the collar, and the helmet
  // covers the top of the head.
  c.FillCircle(b.P(50, 82), 5 * b.u, Paint::Solid(kGold));
  // Face.
  c.FillEllipse(b.P(50, 56), 19 * b.u, 22 * b.u, Paint::Solid(kInk));
  c.FillEllipse(b.P(50, 56), 17 * b.u, 20 * b.u, Paint::Vertical(skin, skinDark, b.P(0, 36).y, b.P(0, 76).y));
  // Eyes and brows.
  for (float dx : {-7.0f, 7.0f}) {
    c.FillEllipse(b.P(50 + dx, 55), 2.2f * b.u, 2.8f * b.u, Paint::Solid(kInk));
    // Fierce brows slant down towards the nose, calm ones lie flat.
    float inner = brow ? 2.0f : 0.0f, side = dx < 0 ? 1.0f : -1.0f;
    // side mirrors the brow so that its second end is the one next to the nose. The left brow runs
    // from x 38.5 to 47.5, the right from 61.5 to 52.5, and a fierce one ends 2 units lower there,
    // at 50.5.
    c.Line(b.P(50 + dx - 4.5f * side, 48.5f), b.P(50 + dx + 4.5f * side, 48.5f + inner), 2.4f * b.u,
           Paint::Solid(kInk));
  }
  // Beard.
  if (beard == 1) {
    // The beard's upper edge dips to 72 in the middle, so it frames the chin. Value 2 draws a
    // moustache of two strokes, and 0 a plain mouth.
    OutlinedPoly(c, b.Poly({{36, 62}, {42, 70}, {50, 72}, {58, 70}, {64, 62}, {60, 80}, {50, 88}, {40, 80}}),
                 Paint::Solid(Color::Rgb(0x2B2024)), 1.2f * b.u);
  } else if (beard == 2) {
    c.Line(b.P(42, 66), b.P(47, 64), 2.6f * b.u, Paint::Solid(Color::Rgb(0x2B2024)));
    c.Line(b.P(58, 66), b.P(53, 64), 2.6f * b.u, Paint::Solid(Color::Rgb(0x2B2024)));
  } else {
    c.Line(b.P(46, 67), b.P(54, 67), 1.8f * b.u, Paint::Solid(Color::Rgb(0xA0583C)));
  }
  // Helmet.
  Paint metal = Paint::Vertical(hero.Shade(1.2f), hero.Shade(0.7f), b.P(0, 20).y, b.P(0, 48).y);
  // The dome reaches down to 48 at the sides, over the face's top at 36, and the gold band then
  // hides its lower edge. The ornaments below come after it because they overlap the dome: the
  // plume starts at 24, under the dome's top at 22.
  auto dome =
      b.Poly({{30, 48}, {31, 36}, {38, 26}, {50, 22}, {62, 26}, {69, 36}, {70, 48}, {60, 44}, {40, 44}});
  OutlinedPoly(c, dome, metal, 2.4f * b.u);
  c.Line(b.P(31, 47), b.P(69, 47), 3.4f * b.u, Paint::Solid(kGold));
  switch (helmet) {
    case 0:  // plume
      OutlinedPoly(c, b.Poly({{48, 24}, {44, 10}, {50, 4}, {58, 8}, {54, 24}}),
                   Paint::Solid(Color::Rgb(0xE8453C)), 2 * b.u);
      break;
    case 1:  // horns
      OutlinedPoly(c, b.Poly({{34, 32}, {22, 14}, {38, 26}}), Paint::Solid(kGold), 2 * b.u);
      OutlinedPoly(c, b.Poly({{66, 32}, {78, 14}, {62, 26}}), Paint::Solid(kGold), 2 * b.u);
      break;
    case 2:  // crest plate
      OutlinedPoly(c, b.Poly({{50, 12}, {58, 24}, {50, 32}, {42, 24}}), Paint::Solid(kGold), 2 * b.u);
      break;
    default:  // scholar's cap
      art::OutlinedRoundRect(c, b, 40, 14, 20, 12, 3, Paint::Solid(kInk.Shade(1.6f)), 2.2f);
      break;
  }
}

// Draws strokes and corner studs without filling the middle, so a picture underneath stays
// visible. The ink stroke follows the same path as the coloured one but is wider: with a shorter
// side of 100, e is 7 and the widths are 9 and 4.9.
void PaintQualityFrame(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height()), s = std::min(w, h);
  Color q = SpritePainters::QualityColor(TrailingNumber(name, 1));
  float e = std::max(2.0f, s * 0.07f), r = s * 0.12f;
  c.StrokeRoundRect(e / 2, e / 2, w - e, h - e, r, e + 2, Paint::Solid(kInk));
  c.StrokeRoundRect(e / 2, e / 2, w - e, h - e, r, e * 0.7f,
                    Paint::Vertical(q.Shade(1.4f), q.Shade(0.8f), 0, h));
  for (Vec2 p : {Vec2{e, e}, Vec2{w - e, e}, Vec2{e, h - e}, Vec2{w - e, h - e}}) {
    c.FillCircle(p, e * 0.75f, Paint::Solid(kInk));
    c.FillCircle(p, e * 0.5f, Paint::Solid(kGold));
  }
}

// Takes its colour from the name's number in the same way as PaintQualityFrame, so a back and a
// frame with equal numbers match. The corner factor of 0.12 is the same too.
void PaintQualityBack(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height());
  Color q = SpritePainters::QualityColor(TrailingNumber(name, 1));
  c.FillRoundRect(0, 0, w, h, std::min(w, h) * 0.12f, Paint::Vertical(q.Shade(1.3f), q.Shade(0.6f), 0, h));
}

void PaintNameStrip(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height());
  Color q = SpritePainters::QualityColor(TrailingNumber(name, 1));
  // Starts almost clear at the left edge, with an alpha of 40, and reaches the full colour at half
  // the width.
  c.FillRoundRect(0, 0, w, h, h * 0.3f,
                  Paint::Linear(q.WithAlpha(uint8_t(40)), q.Shade(0.7f), {0, 0}, {w / 2, 0}));
}

void PaintBuff(PixelCanvas& c, std::string_view name) {
  Box b(c);
  uint32_t h = Hash(name);
  // The modulus has to equal the number of colours. A larger one would read past the array, and a
  // smaller one would leave colours unused.
  Color base =
      Color::Rgb(std::array<uint32_t, 6>{0x39C066, 0x3A8DFF, 0xE8453C, 0xF6B524, 0xA65BF0, 0x1FA3A3}[h % 6]);
  c.FillCircle(b.P(50, 50), 46 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 42 * b.u,
               Paint::Radial(base.Shade(1.5f), base.Shade(0.7f), b.P(40, 36), 56 * b.u));
  OutlinedPoly(c, b.Poly({{50, 16}, {76, 46}, {60, 46}, {60, 80}, {40, 80}, {40, 46}, {24, 46}}),
               Paint::Vertical(colors::White, Color::Rgb(0xFFE9A8), b.P(0, 16).y, b.P(0, 80).y), 3 * b.u);
}

void PaintBuffRing(PixelCanvas& c, std::string_view name) {
  Box b(c);
  // The colour is one quality step above the number in the name: buff_r1 takes the colour of
  // quality 2.
  Color q = SpritePainters::QualityColor(TrailingNumber(name, 1) + 1);
  c.StrokeCircle(b.P(50, 50), 44 * b.u, 8 * b.u, Paint::Solid(kInk));
  c.StrokeCircle(b.P(50, 50), 44 * b.u, 5 * b.u,
                 Paint::Vertical(q.Shade(1.4f), q.Shade(0.8f), 0, float(c.Height())));
}

void PaintSkill(PixelCanvas& c, std::string_view name) {
  Box b(c);
  uint32_t h = Hash(name);
  Color base =
      Color::Rgb(std::array<uint32_t, 6>{0x7A5CFF, 0xFF6A2B, 0x2BB5FF, 0xFFCB2B, 0xE83C78, 0x3CCB7A}[h % 6]);
  art::OutlinedRoundRect(c, b, 4, 4, 92, 92, 18,
                         Paint::Radial(base.Shade(1.6f), base.Shade(0.55f), b.P(50, 44), 60 * b.u), 2.2f);
  // Five to eight rays, taken from other bits than a plain remainder of the whole hash. With h =
  // 36 the colour is number 0 and the ray count 5 + 2 % 4 = 7.
  int rays = 5 + int((h >> 4) % 4);
  std::vector<Vec2> star;
  for (int i = 0; i < rays * 2; ++i) {
    // A step of pi / rays makes the rays * 2 corners close exactly one turn, switching between
    // radius 34 and 14. Starting straight up keeps the star upright for each ray count.
    float a = -kPi / 2 + i * kPi / rays, r = i % 2 ? 14.0f : 34.0f;
    star.push_back(b.P(50 + std::cos(a) * r, 50 + std::sin(a) * r));
  }
  OutlinedPoly(c, star, Paint::Vertical(colors::White, base.Shade(1.3f), b.P(0, 16).y, b.P(0, 84).y),
               2.6f * b.u);
}

// The text from the # on is read as the colour, with the # kept for FromHex. Without a #, or when
// the text cannot be read, the canvas stays white, which is why the plain name white is registered
// with this painter as well.
void PaintSolid(PixelCanvas& c, std::string_view name) {
  Color col = colors::White;
  if (auto hex = name.find('#'); hex != std::string_view::npos)
    if (auto parsed = Color::FromHex(name.substr(hex))) col = *parsed;
  c.Clear(col);
}

// Battle ground: meadow with soft patches, so buildings and lanes stand out.
void PaintBattleGround(PixelCanvas& c, std::string_view name) {
  float w = float(c.Width()), h = float(c.Height());
  c.FillRoundRect(0, 0, w, h, 0, Paint::Vertical(Color::Rgb(0x8CCB5E), Color::Rgb(0x5FA445), 0, h));
  // The patches come from a number series seeded by the name, not from a random source, so a
  // ground looks the same each time it is painted. Adding or removing a step in the loop moves the
  // patches that follow.
  uint32_t seed = Hash(name);
  for (int i = 0; i < 26; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The lowest bits of such a series repeat after short runs, so they are shifted out before the
    // remainder is taken. The result runs from 0 to 0.999 of the width.
    float x = (seed >> 8) % 1000 / 1000.0f * w;
    seed = seed * 1664525u + 1013904223u;
    float y = (seed >> 8) % 1000 / 1000.0f * h;
    // Reuses the number drawn for y with another shift. The radius runs from 3% of the shorter
    // side to just under 8% (0.03 + 99 / 2000). Each third patch is dark and the others light,
    // which makes 9 dark and 17 light.
    float r = std::min(w, h) * (0.03f + (seed >> 4) % 100 / 2000.0f);
    c.FillEllipse({x, y}, r * 1.8f, r,
                  Paint::Solid(i % 3 ? Color(255, 255, 200, 26) : Color(30, 80, 20, 30)));
  }
}

// Home backdrop: dusk sky over layered ink-wash hills.
void PaintHomeSky(PixelCanvas& c, std::string_view) {
  float w = float(c.Width()), h = float(c.Height());
  c.FillRoundRect(0, 0, w, h, 0, Paint::Vertical(Color::Rgb(0x2B3A6B), Color::Rgb(0xF0A55A), 0, h * 0.75f));
  c.FillCircle({w * 0.72f, h * 0.3f}, w * 0.09f, Paint::Solid(Color::Rgb(0xFFE3A0)));
  const Color hills[] = {Color::Rgb(0x6D5A7E), Color::Rgb(0x4A3F63), Color::Rgb(0x2E2A45)};
  // Hills go from the farthest to the nearest, each darker and 10% of the height lower, so a
  // nearer one covers the foot of the one behind. The order of the colours has to follow this.
  for (int layer = 0; layer < 3; ++layer) {
    std::vector<Vec2> pts{{0, h}};
    for (int i = 0; i <= 12; ++i) {
      float x = w * i / 12.0f;
      // Two waves of different length add up to an uneven ridge, at most 9% of the height off its
      // base line. Both are shifted by the layer, so the three ridges do not run parallel.
      float y = h * (0.5f + 0.1f * layer) - std::sin(i * 1.3f + layer * 2.1f) * h * 0.05f -
                std::sin(i * 0.55f + layer) * h * 0.04f;
      pts.push_back({x, y});
    }
    // The list began at the lower left corner, so ending at the lower right one closes the shape
    // along the bottom edge.
    pts.push_back({w, h});
    c.FillPolygon(pts, Paint::Solid(hills[layer]));
  }
}

}  // namespace

// Ties name patterns to painters; the painters read side, level, quality or colour back out of the
// name they are given. Some patterns overlap: P_B also fits P_*, and buff_r1 also fits buff*. The
// special one is registered second in the first pair and first in the other, so which painter wins
// rests on how SpritePainters ranks patterns and not on the order here.
void RegisterBuiltinSprites(SpritePainters& p) {
  for (const char* side : {"P", "E", "N", "Y"}) {
    p.Register(std::string(side) + "_*", PaintBuilding);
    p.Register(std::string(side) + "_B", PaintArrow);
  }
  p.Register("btn*", PaintButton);
  p.Register("panel*", PaintPanel);
  p.Register("ribbon*", PaintRibbon);
  p.Register("bar_*", PaintBar);
  p.Register("icon_gold", PaintCoin);
  p.Register("gold", PaintCoin);
  p.Register("icon_diamond", PaintDiamond);
  p.Register("diamond", PaintDiamond);
  p.Register("icon_stamina", PaintStamina);
  p.Register("stamina", PaintStamina);
  p.Register("icon_star*", PaintStar);
  p.Register("star*", PaintStar);
  p.Register("icon_close", PaintClose);
  p.Register("icon_flag", PaintFlag);
  p.Register("icon_settings", PaintGear);
  p.Register("icon_lock", PaintLock);
  p.Register("icon_back", PaintBack);
  p.Register("icon_sound*", PaintSound);
  p.Register("red_dot", PaintRedDot);
  p.Register("红点", PaintRedDot);
  p.Register("hero_*", PaintHero);
  p.Register("public_icon_kpkuang_q*", PaintQualityFrame);
  p.Register("frame_q*", PaintQualityFrame);
  p.Register("soldiers_icon_q*", PaintQualityBack);
  p.Register("soldiers_bord_q*", PaintNameStrip);
  p.Register("public_bord_kpmingzidi_q*", PaintNameStrip);
  p.Register("buff_r*", PaintBuffRing);
  p.Register("buff*", PaintBuff);
  p.Register("skill_*", PaintSkill);
  p.Register("solid*", PaintSolid);
  p.Register("white", PaintSolid);
  p.Register("bg_battle*", PaintBattleGround);
  p.Register("bg_home*", PaintHomeSky);
  // Military kinds show the player's level-1 building of that kind.
  p.Register("public_icon_bubingying", [](PixelCanvas& c, std::string_view) { PaintBuilding(c, "P_L_1"); });
  // PaintBuilding must be given a building's name, not the requested one. It would read the third
  // letter of public_icon_jianta, a b, as the kind and draw a plain house.
  p.Register("public_icon_jianta", [](PixelCanvas& c, std::string_view) { PaintBuilding(c, "P_T_1"); });
  p.Register("public_icon_qibingying", [](PixelCanvas& c, std::string_view) { PaintBuilding(c, "P_H_1"); });
}

}  // namespace siege::engine
