#include "shell/arena/ArenaArt.h"

#include <array>
#include <cmath>
#include <mutex>
#include <string>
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
using engine::art::kPi;
using engine::art::OutlinedPoly;
using engine::art::OutlinedRoundRect;

// The tiers' display names in rising order, with the metal each is struck in.
struct Tier {
  const char* name;
  Color metal;
};
constexpr int kTiers = 8;
const std::array<Tier, kTiers>& Tiers() {
  static const std::array<Tier, kTiers> tiers = {{
      {"青铜", Color::Rgb(0xB87333)},
      {"白银", Color::Rgb(0xC9D3DD)},
      {"黄金", Color::Rgb(0xF5C542)},
      {"铂金", Color::Rgb(0x5FD3C6)},
      {"钻石", Color::Rgb(0x5AA9FF)},
      {"大师", Color::Rgb(0xB06CFF)},
      {"王者", Color::Rgb(0xFF6A3D)},
      {"最强王者", Color::Rgb(0xFF3B5C)},
  }};
  return tiers;
}

int TierOf(std::string_view name) {
  for (int i = 0; i < kTiers; ++i)
    if (name == Tiers()[size_t(i)].name) return i;
  return 0;
}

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

// A shield in the tier's metal with a star; higher tiers grow wings and a crown.
void PaintDanBadge(PixelCanvas& c, std::string_view name) {
  Box b(c);
  const int tier = TierOf(name);
  const Color metal = Tiers()[size_t(tier)].metal;
  if (tier >= 4) {
    for (float side : {-1.0f, 1.0f})
      OutlinedPoly(c,
                   b.Poly({{50 + side * 20, 30},
                           {50 + side * 48, 22},
                           {50 + side * 42, 44},
                           {50 + side * 46, 50},
                           {50 + side * 36, 66},
                           {50 + side * 22, 70}}),
                   Metal(b, metal.Shade(0.85f), 22, 70), 2.5f * b.u);
  }
  const auto shield = b.Poly({{50, 10}, {80, 20}, {78, 58}, {50, 92}, {22, 58}, {20, 20}});
  OutlinedPoly(c, shield, Metal(b, metal, 10, 92), 3.5f * b.u);
  OutlinedPoly(c, b.Poly({{50, 20}, {71, 27}, {69, 56}, {50, 80}, {31, 56}, {29, 27}}),
               Metal(b, metal.Shade(0.8f), 20, 80), 2 * b.u);
  OutlinedPoly(c, StarPoints(b, 50, 48, 17, 7.5f),
               Paint::Vertical(Color::Rgb(0xFFF6C8), Color::Rgb(0xF2B01E), b.Y(31), b.Y(65)), 2 * b.u);
  if (tier >= 6) {
    OutlinedPoly(c, b.Poly({{34, 12}, {38, 0}, {44, 8}, {50, -2}, {56, 8}, {62, 0}, {66, 12}}),
                 Paint::Vertical(Color::Rgb(0xFFF2A0), Color::Rgb(0xE39A12), b.Y(0), b.Y(12)), 2 * b.u);
  }
}

// A ring in the tier's metal around the badge.
void PaintDanFrame(PixelCanvas& c, std::string_view name) {
  Box b(c);
  const int tier = std::clamp(engine::art::TrailingNumber(name, 0), 0, kTiers - 1);
  const Color metal = Tiers()[size_t(tier)].metal;
  c.FillCircle(
      b.P(50, 50), 48 * b.u,
      Paint::Radial(metal.WithAlpha(uint8_t(90)), metal.WithAlpha(uint8_t(0)), b.P(50, 50), 48 * b.u));
  c.StrokeCircle(b.P(50, 50), 44 * b.u, 3 * b.u, Paint::Solid(metal.Shade(1.2f)));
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
    engine::SpritePainters& p = engine::SpritePainters::Default();
    for (const Tier& t : Tiers()) p.Register(t.name, PaintDanBadge);
    p.Register("dan_frame_*", PaintDanFrame);
    p.Register("rank_medal_*", PaintMedal);
    p.Register("rank_row*", PaintRow);
    p.Register("rank_power_*", PaintPowerPlate);
    p.Register("icon_edit", PaintEdit);
  });
}

}  // namespace siege::shell
