#include "shell/arena/ArenaArt.h"

#include <cmath>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "battle/view/ArenaArt.h"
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
using engine::art::kPi;
using engine::art::OutlinedPoly;
using engine::art::OutlinedRoundRect;

Paint Metal(const Box& b, Color base, float y0, float y1) {
  return Paint::Vertical(base.Shade(1.35f), base.Shade(0.7f), b.Y(y0), b.Y(y1));
}

std::vector<Vec2> StarPoints(const Box& b, float cx, float cy, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5, r = i % 2 ? inner : outer;
    pts.push_back(b.P(cx + std::cos(a) * r, cy + std::sin(a) * r));
  }
  return pts;
}

// A medal for the top three (gold, silver, bronze) and a plain plate for the rest.
void PaintMedal(PixelCanvas& c, std::string_view name) {
  Box b(c);
  const int place = engine::art::TrailingNumber(name, 0);
  if (place < 1 || place > 3) {
    OutlinedRoundRect(c, b, 16, 24, 68, 52, 18, Paint::Solid(Color::Rgb(0x5B4A7A)), 2.5f);
    return;
  }
  static const Color kMetals[3] = {Color::Rgb(0xF5C542), Color::Rgb(0xC9D3DD), Color::Rgb(0xCD7F32)};
  const Color metal = kMetals[place - 1];
  OutlinedPoly(c, b.Poly({{30, 4}, {44, 4}, {54, 40}, {40, 40}}), Paint::Solid(Color::Rgb(0xD9382C)),
               2 * b.u);
  OutlinedPoly(c, b.Poly({{70, 4}, {56, 4}, {46, 40}, {60, 40}}), Paint::Solid(Color::Rgb(0x3A7BD5)),
               2 * b.u);
  c.FillCircle(b.P(50, 62), 32 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 62), 29 * b.u, Metal(b, metal, 33, 91));
  c.StrokeCircle(b.P(50, 62), 21 * b.u, 2 * b.u, Paint::Solid(metal.Shade(0.7f)));
  OutlinedPoly(c, StarPoints(b, 50, 62, 13, 6), Paint::Solid(metal.Shade(1.25f)), 1.5f * b.u);
}

// The rows of the leaderboard: warm for the top three, cool for the rest, green for the player.
void PaintRow(PixelCanvas& c, std::string_view name) {
  const float w = float(c.Width()), h = float(c.Height()), r = std::min(h * 0.3f, 26.0f);
  Color base = Color::Rgb(0x3B3154);
  if (name.ends_with("top")) base = Color::Rgb(0x7A3A22);
  if (name.ends_with("player")) base = Color::Rgb(0x2E6B3A);
  c.FillRoundRect(1, 1, w - 2, h - 2, r, Paint::Vertical(base.Shade(1.25f), base.Shade(0.8f), 0, h));
  c.StrokeRoundRect(1, 1, w - 2, h - 2, r, 3, Paint::Solid(base.Shade(1.6f)));
}

void PaintPowerPlate(PixelCanvas& c, std::string_view name) {
  const float w = float(c.Width()), h = float(c.Height());
  const Color base = name.ends_with("red") ? Color::Rgb(0xB8322A) : Color::Rgb(0x4B4560);
  c.FillRoundRect(0, 0, w, h, h / 2, Paint::Vertical(base.Shade(1.2f), base.Shade(0.8f), 0, h));
}

// A pencil leaning to the right.
void PaintEdit(PixelCanvas& c, std::string_view) {
  Box b(c);
  OutlinedPoly(c, b.Poly({{70, 10}, {90, 30}, {40, 80}, {20, 60}}),
               Paint::Vertical(Color::Rgb(0xFFD23F), Color::Rgb(0xE08A1E), b.Y(10), b.Y(80)), 3 * b.u);
  OutlinedPoly(c, b.Poly({{20, 60}, {40, 80}, {12, 88}}), Paint::Solid(Color::Rgb(0xF6CFA2)), 3 * b.u);
  OutlinedPoly(c, b.Poly({{70, 10}, {90, 30}, {82, 38}, {62, 18}}), Paint::Solid(Color::Rgb(0xFF7A8A)),
               3 * b.u);
}

}  // namespace

void ArenaArt::Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The dan badges and their frames are the battle's, so the page, the
    // battle's banners and the result's dan bars show one picture.
    battle::ArenaArt::Register();
    engine::SpritePainters& p = engine::SpritePainters::Default();
    p.Register("rank_medal_*", PaintMedal);
    p.Register("rank_row*", PaintRow);
    p.Register("rank_power_*", PaintPowerPlate);
    p.Register("icon_edit", PaintEdit);
  });
}

}  // namespace siege::shell
