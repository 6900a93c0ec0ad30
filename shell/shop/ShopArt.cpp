/*
 * Paints the shop page's pictures in code and registers each painter under its sprite name. The
 * tile and the banner use the real canvas width and height, because they get stretched; the other
 * pictures work in a square of 100 by 100 units that engine::art::Box maps onto the canvas. Shapes
 * drawn later cover earlier ones, so the order of calls within a painter matters.
 */
#include "shell/shop/ShopArt.h"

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
using engine::art::kInk;

// Tiles stretch to any size, so they draw on the whole canvas, not the square box.
void PaintTile(PixelCanvas& c, std::string_view name) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // One unit is a hundredth of the shorter side, which keeps rim and corners even on a stretched
  // tile. At 300 by 100 pixels u is 1: the rim is 3 pixels wide and the corner radius 9.
  const float u = std::min(w, h) / 100;
  const bool gold = name.ends_with("gold");
  const Color rim = gold ? Color::Rgb(0xE0A526) : Color::Rgb(0x9C6B3E);
  const Color top = gold ? Color::Rgb(0x5B2E7A) : Color::Rgb(0xFFF1D6);
  const Color bottom = gold ? Color::Rgb(0x2E1747) : Color::Rgb(0xF0D7A8);
  c.FillRoundRect(0, 0, w, h, 9 * u, Paint::Vertical(rim.Shade(1.2f), rim.Shade(0.8f), 0, h));
  c.FillRoundRect(3 * u, 3 * u, w - 6 * u, h - 6 * u, 7 * u, Paint::Vertical(top, bottom, 0, h));
  c.StrokeRoundRect(1, 1, w - 2, h - 2, 9 * u, 2 * u, Paint::Solid(kInk));
  // Corner studs.
  for (float x : {7 * u, w - 7 * u})
    for (float y : {7 * u, h - 7 * u}) c.FillCircle({x, y}, 2.2f * u, Paint::Solid(rim.Shade(1.3f)));
}

// A dark red banner with a gold edge and a lantern hanging at each end.
void PaintBanner(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // Measured by height alone, so a wider banner moves the lanterns apart without distorting them.
  // At a height of 200, u is 2 and they hang 48 pixels from either end.
  const float u = h / 100;
  c.FillRoundRect(0, 10 * u, w, 80 * u, 14 * u,
                  Paint::Vertical(Color::Rgb(0xB3261E), Color::Rgb(0x5E0F12), 10 * u, 90 * u));
  c.StrokeRoundRect(2 * u, 12 * u, w - 4 * u, 76 * u, 12 * u, 4 * u, Paint::Solid(Color::Rgb(0xF2C14E)));
  for (float x : {24 * u, w - 24 * u}) {
    c.Line({x, 0}, {x, 18 * u}, 3 * u, Paint::Solid(kInk));
    // The body spans 21 to 75 units in height. The two caps are drawn after it because they
    // overlap its ends, at 19 to 25 and 72 to 78, and the tassel starts where the lower cap stops.
    c.FillEllipse({x, 48 * u}, 17 * u, 27 * u,
                  Paint::Radial(Color::Rgb(0xFFD27A), Color::Rgb(0xD8411F), {x, 44 * u}, 27 * u));
    c.FillRoundRect(x - 9 * u, 19 * u, 18 * u, 6 * u, 2 * u, Paint::Solid(Color::Rgb(0xF2C14E)));
    c.FillRoundRect(x - 9 * u, 72 * u, 18 * u, 6 * u, 2 * u, Paint::Solid(Color::Rgb(0xF2C14E)));
    c.Line({x, 78 * u}, {x, 96 * u}, 3 * u, Paint::Solid(Color::Rgb(0xD8411F)));
  }
}

// A tilted red seal reading as a stamp: a ring and a bar.
void PaintSoldOut(PixelCanvas& c, std::string_view) {
  engine::art::Box b(c);
  const Color red = Color(200, 30, 30, 220);
  c.StrokeCircle(b.P(50, 50), 40 * b.u, 6 * b.u, Paint::Solid(red));
  c.StrokeCircle(b.P(50, 50), 31 * b.u, 2 * b.u, Paint::Solid(red));
  const float a = -0.35f;
  // Turns a point about the centre (50, 50) by a, roughly 20 degrees. As y grows downwards, the
  // negative angle lifts the right end: (96, 50) lands near (93, 34).
  auto rot = [&](float x, float y) {
    const float dx = x - 50, dy = y - 50;
    return b.P(50 + dx * std::cos(a) - dy * std::sin(a), 50 + dx * std::sin(a) + dy * std::cos(a));
  };
  c.FillPolygon({rot(4, 40), rot(96, 40), rot(96, 60), rot(4, 60)}, Paint::Solid(red));
}

// A fat arrow pointing right, green to gold.
void PaintExchange(PixelCanvas& c, std::string_view) {
  engine::art::Box b(c);
  engine::art::OutlinedPoly(c, b.Poly({{8, 38}, {58, 38}, {58, 18}, {94, 50}, {58, 82}, {58, 62}, {8, 62}}),
                            Paint::Linear(Color::Rgb(0x4FC36B), Color::Rgb(0xFFD23F), b.P(8, 50), b.P(94, 50)),
                            3 * b.u);
}

// The dark ellipse lies 2 units below the bright one, and the strip that stays visible reads as
// the coin's thickness. The factor 0.55 flattens both, as if seen at a slant.
void PaintCoin(PixelCanvas& c, const engine::art::Box& b, float x, float y, float r) {
  c.FillEllipse(b.P(x, y), r * b.u, r * 0.55f * b.u, Paint::Solid(Color::Rgb(0xB8860B)));
  c.FillEllipse(b.P(x, y - 2), r * b.u, r * 0.55f * b.u,
                Paint::Radial(Color::Rgb(0xFFF2A8), Color::Rgb(0xF0B323), b.P(x - r / 3, y - 4), r * b.u));
  c.StrokeCircle(b.P(x, y - 2), 0.1f * b.u, 0.5f * b.u, Paint::Solid(kInk));
}

// A heap of coins, or of blue gems.
void PaintPile(PixelCanvas& c, std::string_view name) {
  engine::art::Box b(c);
  const bool diamond = name.find("diamond") != std::string_view::npos;
  c.FillEllipse(b.P(50, 88), 40 * b.u, 7 * b.u, Paint::Solid(Color(0, 0, 0, 60)));
  // Listed from the bottom row up, three, two and one, so each higher piece is painted over those
  // beneath it. Coins have a radius of 15 but sit 20 apart, which makes neighbours overlap.
  const Vec2 spots[] = {{30, 78}, {50, 80}, {70, 78}, {40, 64}, {60, 64}, {50, 50}};
  for (Vec2 s : spots) {
    if (!diamond) {
      PaintCoin(c, b, s.x, s.y, 15);
      continue;
    }
    engine::art::OutlinedPoly(
        c, b.Poly({{s.x - 12, s.y - 6}, {s.x - 6, s.y - 14}, {s.x + 6, s.y - 14}, {s.x + 12, s.y - 6}, {s.x, s.y + 10}}),
        Paint::Vertical(Color::Rgb(0xB8F1FF), Color::Rgb(0x2F8BE0), b.Y(s.y - 14), b.Y(s.y + 10)), 1.5f * b.u);
  }
}

// A small film frame with a play mark: this button plays an ad.
void PaintAd(PixelCanvas& c, std::string_view) {
  engine::art::Box b(c);
  c.FillRoundRect(b.P(8, 22).x, b.P(8, 22).y, 84 * b.u, 56 * b.u, 10 * b.u, Paint::Solid(Color::Rgb(0xFFFFFF)));
  c.StrokeRoundRect(b.P(8, 22).x, b.P(8, 22).y, 84 * b.u, 56 * b.u, 10 * b.u, 4 * b.u, Paint::Solid(kInk));
  c.FillPolygon(b.Poly({{40, 34}, {66, 50}, {40, 66}}), Paint::Solid(Color::Rgb(0x2F9E4F)));
}

}  // namespace

void ShopArt::Register() {
  static bool done = false;
  // Repeated calls return here, so each painter is registered once.
  if (done) return;
  done = true;
  engine::SpritePainters& p = engine::SpritePainters::Default();
  // The pattern covers both the plain and the gold tile; PaintTile tells them apart by the end of
  // the name.
  p.Register("shop_tile*", PaintTile);
  p.Register("shop_mystery_banner", PaintBanner);
  p.Register("shop_soldout", PaintSoldOut);
  p.Register("shop_exchange", PaintExchange);
  p.Register("shop_gold_pile", PaintPile);
  p.Register("shop_diamond_pile", PaintPile);
  p.Register("shop_ad", PaintAd);
}

}  // namespace siege::shell
