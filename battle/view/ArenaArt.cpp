#include "battle/view/ArenaArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ArtBox.h"
#include "engine/PixelCanvas.h"
#include "engine/SpritePainters.h"

namespace siege::battle {

namespace {

using engine::Color;
using engine::Paint;
using engine::PixelCanvas;
using engine::Vec2;
using engine::art::Box;

// One metal per tier, from bronze up to the crimson-gold of the strongest.
struct Metal {
  const char* name;
  Color base;
  Color gem;
};
constexpr int kTiers = 8;
const std::array<Metal, kTiers> kMetals{{
    {"青铜", Color::Rgb(0xB0703C), Color::Rgb(0x7FD0C0)},
    {"白银", Color::Rgb(0xC8D2DC), Color::Rgb(0x6FA8FF)},
    {"黄金", Color::Rgb(0xF2C230), Color::Rgb(0xFF6A4A)},
    {"铂金", Color::Rgb(0x7FE0D0), Color::Rgb(0x3F8CFF)},
    {"钻石", Color::Rgb(0x6FB8FF), Color::Rgb(0xE9F7FF)},
    {"大师", Color::Rgb(0xA070F0), Color::Rgb(0xFFD24A)},
    {"王者", Color::Rgb(0xFF9A2E), Color::Rgb(0xFF3A4A)},
    {"最强王者", Color::Rgb(0xE0384A), Color::Rgb(0xFFE27A)},
}};

Paint Shaded(const Box& b, Color base, float y0, float y1) {
  return Paint::Vertical(base.Shade(1.35f), base.Shade(0.7f), b.Y(y0), b.Y(y1));
}

// A point on a circle in box units (angle from twelve o'clock, clockwise).
Vec2 Around(const Box& b, float cx, float cy, float r, float angle) {
  return b.P(cx + r * std::sin(angle), cy - r * std::cos(angle));
}

// The emblem: a shield of the tier's metal with a gem; higher tiers grow
// wings, and the two highest a crown.
void PaintEmblem(PixelCanvas& c, int tier) {
  const Box b(c);
  const Metal& m = kMetals[static_cast<size_t>(tier)];
  if (tier >= 3) {
    for (float side : {-1.0f, 1.0f}) {
      auto x = [side](float dx) { return 50 + side * dx; };
      engine::art::OutlinedPoly(c, b.Poly({{x(18), 34}, {x(46), 22}, {x(40), 40}, {x(48), 44}, {x(36), 58},
                                           {x(42), 62}, {x(20), 70}}),
                                Shaded(b, m.base.Shade(0.85f), 22, 70), 2.5f * b.u);
    }
  }
  const std::vector<Vec2> shield = b.Poly({{24, 20}, {76, 20}, {76, 50}, {50, 90}, {24, 50}});
  engine::art::OutlinedPoly(c, shield, Shaded(b, m.base, 20, 90), 3.5f * b.u);
  c.StrokePolygon(b.Poly({{30, 26}, {70, 26}, {70, 49}, {50, 80}, {30, 49}}), 2 * b.u,
                  Paint::Solid(Color(255, 255, 255, 110)));
  // The gem: a diamond with a light facet.
  engine::art::OutlinedPoly(c, b.Poly({{50, 32}, {62, 48}, {50, 66}, {38, 48}}),
                            Paint::Radial(m.gem.Shade(1.4f), m.gem.Shade(0.7f), b.P(46, 42), 22 * b.u), 2.5f * b.u);
  c.FillPolygon(b.Poly({{50, 35}, {57, 46}, {50, 46}}), Paint::Solid(Color(255, 255, 255, 150)));
  if (tier >= 6) {
    engine::art::OutlinedPoly(c, b.Poly({{32, 18}, {34, 4}, {42, 12}, {50, 2}, {58, 12}, {66, 4}, {68, 18}}),
                              Shaded(b, Color::Rgb(0xFFD23F), 2, 18), 2.5f * b.u);
  }
}

// The tier frame: a ring of the tier's metal with studs, as many as the tier
// is high, behind the emblem.
void PaintFrame(PixelCanvas& c, int tier) {
  const Box b(c);
  const Metal& m = kMetals[static_cast<size_t>(tier)];
  c.FillCircle(b.P(50, 52), 47 * b.u, Paint::Solid(engine::art::kInk));
  c.FillCircle(b.P(50, 52), 44 * b.u, Paint::Radial(m.base.Shade(1.2f), m.base.Shade(0.55f), b.P(50, 40), 48 * b.u));
  c.FillCircle(b.P(50, 52), 36 * b.u, Paint::Radial(Color::Rgb(0x3A2A4A), Color::Rgb(0x1A1024), b.P(50, 52), 36 * b.u));
  const int studs = tier + 1;
  for (int i = 0; i < studs; ++i) {
    const float a = engine::art::kPi * (0.62f + 0.76f * (studs == 1 ? 0.5f : static_cast<float>(i) / (studs - 1)));
    const Vec2 p = Around(b, 50, 52, 40, a);
    c.FillCircle(p, 3.6f * b.u, Paint::Solid(engine::art::kInk));
    c.FillCircle(p, 2.6f * b.u, Paint::Solid(m.gem));
  }
}

Color SideColor(int index) {
  static const std::array<Color, 3> kSides{Color::Rgb(0x3C7BE8), Color::Rgb(0xD8433A), Color::Rgb(0xE8B92E)};
  return kSides[static_cast<size_t>(index)];
}

// A war banner on its pole, in the side's colour, with a white roundel.
void PaintFlag(PixelCanvas& c, int index) {
  const Box b(c);
  const Color side = SideColor(index);
  engine::art::OutlinedRoundRect(c, b, 12, 4, 7, 92, 3, Shaded(b, Color::Rgb(0x8A5A2E), 4, 96), 2.5f);
  c.FillCircle(b.P(15.5f, 5), 5 * b.u, Paint::Solid(Color::Rgb(0xFFD23F)));
  engine::art::OutlinedPoly(c, b.Poly({{19, 12}, {90, 12}, {78, 36}, {90, 60}, {19, 60}}),
                            Shaded(b, side, 12, 60), 3 * b.u);
  c.FillCircle(b.P(48, 36), 14 * b.u, Paint::Solid(engine::art::kInk));
  c.FillCircle(b.P(48, 36), 11.5f * b.u, Paint::Solid(Color::Rgb(0xFFF6E0)));
  c.FillCircle(b.P(48, 36), 6 * b.u, Paint::Solid(side));
}

// The plate behind a banner's strength number: a rounded bar in the side's
// colour with a sword mark at its left end. Drawn to any width.
void PaintPowerPlate(PixelCanvas& c, int index) {
  const Color side = SideColor(index);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float r = h / 2;
  c.FillRoundRect(0, 0, w, h, r, Paint::Solid(engine::art::kInk));
  c.FillRoundRect(h * 0.06f, h * 0.06f, w - h * 0.12f, h * 0.88f, r * 0.9f,
                  Paint::Vertical(side.Shade(1.3f), side.Shade(0.6f), 0, h));
  c.FillRoundRect(h * 0.25f, h * 0.12f, w - h * 0.5f, h * 0.22f, h * 0.11f, Paint::Solid(Color(255, 255, 255, 60)));
  // A short sword: blade, guard and grip.
  const float x = r, y = h / 2, s = h * 0.36f;
  c.Line({x - s, y + s}, {x + s, y - s}, h * 0.12f, Paint::Solid(Color::Rgb(0xF3F3F8)));
  c.Line({x - s * 0.7f, y - s * 0.1f}, {x - s * 0.1f, y + s * 0.7f}, h * 0.1f, Paint::Solid(Color::Rgb(0xFFD23F)));
}

// A placing digit (1 to 3) as strokes, outlined in ink.
void PaintDigit(PixelCanvas& c, const Box& b, int digit) {
  static const std::array<std::vector<Vec2>, 3> kStrokes{{
      {{44, 36}, {52, 30}, {52, 70}},
      {{40, 38}, {46, 31}, {56, 31}, {61, 38}, {60, 46}, {40, 70}, {62, 70}},
      {{40, 33}, {60, 33}, {50, 47}, {58, 50}, {62, 58}, {58, 67}, {50, 70}, {40, 66}},
  }};
  const auto& pts = kStrokes[static_cast<size_t>(std::clamp(digit, 1, 3) - 1)];
  for (const auto& [width, paint] : {std::pair{10.f, Paint::Solid(engine::art::kInk)},
                                     std::pair{6.f, Paint::Solid(Color::Rgb(0xFFF8E6))}})
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      c.Line(b.P(pts[i].x, pts[i].y), b.P(pts[i + 1].x, pts[i + 1].y), width * b.u, paint);
}

// The placing medal of the arena result and the board's top three: gold, silver or bronze with its
// number and two ribbon tails; an hourglass when the time ran out.
void PaintRankMedal(PixelCanvas& c, std::string_view name) {
  const Box b(c);
  const bool timeout = name.ends_with("_timeout");
  const std::string_view stem = timeout ? name.substr(0, name.size() - 8) : name;
  const int place = std::clamp(engine::art::TrailingNumber(stem, 1), 1, 3);
  static const std::array<Color, 3> kMetal{Color::Rgb(0xF6C330), Color::Rgb(0xC9D3DE), Color::Rgb(0xC07A42)};
  const Color metal = kMetal[static_cast<size_t>(place - 1)];
  for (float side : {-1.0f, 1.0f}) {
    const float x = 50 + side * 14;
    engine::art::OutlinedPoly(c, b.Poly({{x - 9, 70}, {x + 9, 70}, {x + 9 + side * 2, 98}, {x, 90}, {x - 9 + side * 2, 98}}),
                              Paint::Solid(Color::Rgb(place == 1 ? 0xD9382C : 0x3C7BE8)), 2.5f * b.u);
  }
  c.FillCircle(b.P(50, 50), 40 * b.u, Paint::Solid(engine::art::kInk));
  c.FillCircle(b.P(50, 50), 37 * b.u, Paint::Radial(metal.Shade(1.4f), metal.Shade(0.7f), b.P(42, 40), 44 * b.u));
  c.StrokeCircle(b.P(50, 50), 30 * b.u, 2.5f * b.u, Paint::Solid(metal.Shade(0.6f)));
  PaintDigit(c, b, place);
  if (timeout) {
    c.FillCircle(b.P(82, 80), 15 * b.u, Paint::Solid(engine::art::kInk));
    c.FillCircle(b.P(82, 80), 12.5f * b.u, Paint::Solid(Color::Rgb(0xFFF6E0)));
    c.FillPolygon(b.Poly({{75, 71}, {89, 71}, {82, 80}}), Paint::Solid(Color::Rgb(0xE8A23A)));
    c.FillPolygon(b.Poly({{82, 80}, {89, 89}, {75, 89}}), Paint::Solid(Color::Rgb(0xE8A23A)));
  }
}

int Suffix(std::string_view name) { return engine::art::TrailingNumber(name, 0); }

}  // namespace

int ArenaArt::SideIndex(BuildBelong side) {
  return side == BuildBelong::YellowEnemy ? 2 : side == BuildBelong::Enemy ? 1 : 0;
}

void ArenaArt::Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::SpritePainters& painters = engine::SpritePainters::Default();
    for (int tier = 0; tier < kTiers; ++tier)
      painters.Register(kMetals[static_cast<size_t>(tier)].name,
                        [tier](PixelCanvas& c, std::string_view) { PaintEmblem(c, tier); });
    painters.Register("dan_frame_*", [](PixelCanvas& c, std::string_view name) {
      PaintFrame(c, std::min(Suffix(name), kTiers - 1));
    });
    painters.Register("arena_flag_*",
                      [](PixelCanvas& c, std::string_view name) { PaintFlag(c, std::min(Suffix(name), 2)); });
    painters.Register("pvp_rank_*", PaintRankMedal);
    // The leaderboard's top three wear the result's medals.
    painters.Register("rank_medal_*", PaintRankMedal);
    painters.Register("arena_power_*", [](PixelCanvas& c, std::string_view name) {
      PaintPowerPlate(c, std::min(Suffix(name), 2));
    });
  });
}

}  // namespace siege::battle
