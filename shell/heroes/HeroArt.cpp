/*
 * Draws the hero screens' icons, badges and backgrounds in code instead of loading images.
 * Register binds each painter to a sprite name or to a pattern ending in an asterisk, and painters
 * bound to a pattern read a rarity or tier from the end of the name they are given. Icons are laid
 * out in Box units around a centre of 50, 50 and scaled by b.u, while stretched backgrounds work
 * from the canvas width and height. Shapes are painted back to front, so the order of calls
 * decides what covers what.
 */
#include "shell/heroes/HeroArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ArtBox.h"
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
using engine::art::TrailingNumber;
const Color kGold = Color::Rgb(0xFFD23F);
const Color kSkin = Color::Rgb(0xF6CFA2);

std::vector<Vec2> Star(const Box& b, float cx, float cy, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart, alternate between the outer and inner radius. The start at -90
    // degrees puts the first tip straight up, since y runs down: point 0 is (cx, cy - outer).
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5, r = i % 2 ? inner : outer;
    pts.push_back(b.P(cx + std::cos(a) * r, cy + std::sin(a) * r));
  }
  return pts;
}

// A soldier's head in a round helmet, facing the viewer.
void SoldierHead(PixelCanvas& c, const Box& b, float cx, float cy, float s, Color armour) {
  // The dark ellipse is 1.5 units larger each way than the skin drawn over it, and the part left
  // showing is the outline.
  c.FillEllipse(b.P(cx, cy), 13 * s * b.u, 15 * s * b.u, Paint::Solid(kInk));
  c.FillEllipse(b.P(cx, cy), 11.5f * s * b.u, 13.5f * s * b.u,
                Paint::Vertical(kSkin, Color::Rgb(0xD9A577), b.Y(cy - 14 * s), b.Y(cy + 14 * s)));
  for (float dx : {-4.5f, 4.5f})
    c.FillCircle(b.P(cx + dx * s, cy + 1 * s), 1.8f * s * b.u, Paint::Solid(kInk));
  // Drawn after the face so that it covers the forehead. Its lower edge at cy - 2s stays above the
  // eyes, which are centred at cy + 1s.
  OutlinedPoly(c,
           b.Poly({{cx - 14 * s, cy - 2 * s},
                   {cx - 12 * s, cy - 12 * s},
                   {cx, cy - 18 * s},
                   {cx + 12 * s, cy - 12 * s},
                   {cx + 14 * s, cy - 2 * s}}),
           Paint::Vertical(armour.Shade(1.3f), armour.Shade(0.75f), b.Y(cy - 18 * s), b.Y(cy)), 2 * b.u);
  c.Line(b.P(cx - 14 * s, cy - 2 * s), b.P(cx + 14 * s, cy - 2 * s), 2.6f * s * b.u, Paint::Solid(kGold));
}

// Infantry: a spearman behind a round shield.
void PaintInfantry(PixelCanvas& c, std::string_view) {
  Box b(c);
  const Color armour = Color::Rgb(0x3A7BD5);
  // A disc of radius 48 under one of 45 leaves a dark rim 3 units wide.
  c.FillCircle(b.P(50, 50), 48 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 45 * b.u,
               Paint::Radial(Color::Rgb(0xFFF1C9), Color::Rgb(0xE3B76A), b.P(50, 36), 60 * b.u));
  // Spear behind the body.
  c.Line(b.P(72, 90), b.P(72, 14), 4 * b.u, Paint::Solid(Color::Rgb(0x7A4A22)));
  OutlinedPoly(c, b.Poly({{72, 4}, {78, 16}, {72, 22}, {66, 16}}),
           Paint::Vertical(Color::Rgb(0xF2F4F8), Color::Rgb(0x9AA6B5), b.Y(4), b.Y(22)), 1.6f * b.u);
  // Body in armour.
  OutlinedPoly(c, b.Poly({{30, 94}, {34, 66}, {50, 60}, {66, 66}, {70, 94}}),
           Paint::Vertical(armour.Shade(1.1f), armour.Shade(0.6f), b.Y(60), b.Y(94)), 2.2f * b.u);
  // At this scale the head reaches down to about y 61.8, past the collar at 60, so it has to be
  // painted after the body.
  SoldierHead(c, b, 50, 46, 1.05f, armour);
  // Round shield in front.
  c.FillCircle(b.P(34, 74), 17 * b.u, Paint::Solid(kInk));
  // The gradient's centre is shifted up and left of the shield's own, which places the highlight
  // there and makes the disc look domed.
  c.FillCircle(b.P(34, 74), 15 * b.u,
               Paint::Radial(Color::Rgb(0xE8453C), Color::Rgb(0x8E1F17), b.P(30, 68), 18 * b.u));
  c.StrokeCircle(b.P(34, 74), 9 * b.u, 2.4f * b.u, Paint::Solid(kGold));
  c.FillCircle(b.P(34, 74), 3.5f * b.u, Paint::Solid(kGold));
}

// Cavalry: a rider on a horse's head and neck, lance raised.
void PaintCavalry(PixelCanvas& c, std::string_view) {
  // The order is lance, rider, then horse: the neck starts at x 48 and covers the right side of
  // the rider, whose body runs to x 56.
  Box b(c);
  const Color armour = Color::Rgb(0xD94A38);
  const Color horse = Color::Rgb(0x8A5A33);
  c.FillCircle(b.P(50, 50), 48 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 45 * b.u,
               Paint::Radial(Color::Rgb(0xFFF1C9), Color::Rgb(0xE3B76A), b.P(50, 36), 60 * b.u));
  // Lance with a pennant.
  c.Line(b.P(24, 92), b.P(30, 10), 3.6f * b.u, Paint::Solid(Color::Rgb(0x7A4A22)));
  OutlinedPoly(c, b.Poly({{30, 10}, {46, 16}, {30, 22}}), Paint::Solid(Color::Rgb(0xF6B524)), 1.4f * b.u);
  // Rider.
  OutlinedPoly(c, b.Poly({{30, 80}, {32, 58}, {44, 52}, {56, 58}, {56, 80}}),
           Paint::Vertical(armour.Shade(1.1f), armour.Shade(0.6f), b.Y(52), b.Y(80)), 2.2f * b.u);
  // The head is placed at x 44, left of the disc's middle, which leaves the right half free for
  // the horse.
  SoldierHead(c, b, 44, 40, 0.95f, armour);
  // Horse head and neck, turned to the right.
  OutlinedPoly(c,
           b.Poly({{48, 96},
                   {52, 70},
                   {60, 56},
                   {70, 48},
                   {80, 50},
                   {90, 62},
                   {88, 70},
                   {78, 68},
                   {72, 74},
                   {70, 96}}),
           Paint::Vertical(horse.Shade(1.3f), horse.Shade(0.7f), b.Y(48), b.Y(96)), 2.2f * b.u);
  OutlinedPoly(c, b.Poly({{66, 50}, {68, 40}, {74, 48}}), Paint::Solid(horse.Shade(0.9f)), 1.6f * b.u);
  c.Line(b.P(60, 56), b.P(54, 74), 5 * b.u, Paint::Solid(Color::Rgb(0x2B2024)));  // mane
  c.FillCircle(b.P(78, 56), 2.2f * b.u, Paint::Solid(kInk));
  c.Line(b.P(72, 66), b.P(86, 64), 1.8f * b.u, Paint::Solid(kGold));  // bridle
}

// Round level badge in the rarity's colour.
void PaintLevelBadge(PixelCanvas& c, std::string_view name) {
  Box b(c);
  // The number at the end of the name picks the colour, so a name ending in q3 asks for quality 3;
  // 1 is the fallback.
  const Color q = engine::SpritePainters::QualityColor(TrailingNumber(name, 1));
  c.FillCircle(b.P(50, 50), 48 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(50, 50), 43 * b.u, Paint::Vertical(q.Shade(1.35f), q.Shade(0.65f), b.Y(7), b.Y(93)));
  c.StrokeCircle(b.P(50, 50), 36 * b.u, 3 * b.u, Paint::Solid(Color(255, 255, 255, 90)));
}

// Dark strip behind a card's stars, edged in the rarity's colour.
void PaintStarStrip(PixelCanvas& c, std::string_view name) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Color q = engine::SpritePainters::QualityColor(TrailingNumber(name, 1));
  // Sized from the canvas because the strip is wide and low. A corner radius of 0.45 of the height
  // makes the ends almost half circles.
  c.FillRoundRect(0, 0, w, h, h * 0.45f, Paint::Solid(Color(20, 16, 32, 190)));
  // The edge is 8 percent of the height but at least 1.5 pixels: height 40 gives 3.2, while height
  // 10 would give 0.8 and is raised to 1.5.
  c.StrokeRoundRect(1, 1, w - 2, h - 2, h * 0.45f, std::max(1.5f, h * 0.08f), Paint::Solid(q.Shade(1.2f)));
}

// One star of a star display; the tier sets its colour.
void PaintTierStar(PixelCanvas& c, std::string_view name) {
  Box b(c);
  // Each pair is the top and bottom colour of one tier. The row order has to match the numbers in
  // the names that StarSprite returns.
  static const std::array<std::pair<uint32_t, uint32_t>, 4> kTiers{
      {{0x7C778F, 0x4E4A5E}, {0xFFF2A0, 0xE0A800}, {0xFFB59E, 0xE8453C}, {0xE2C2FF, 0x8C52D9}}};
  // Clamped so that an unexpected number cannot index past the table: star_tier7 is drawn as tier
  // 3.
  const int tier = std::clamp(TrailingNumber(name, 0), 0, static_cast<int>(kTiers.size()) - 1);
  const auto [top, bottom] = kTiers[static_cast<size_t>(tier)];
  // The centre lies at 54, not 50, because the tip reaches 46 up but the lower points only about
  // 37 down; the star then spans roughly 8 to 91.
  OutlinedPoly(c, Star(b, 50, 54, 46, 20), Paint::Vertical(Color::Rgb(top), Color::Rgb(bottom), b.Y(8), b.Y(95)),
           4 * b.u);
  // Tier 0 gets no shine, which keeps it duller than the coloured tiers.
  if (tier > 0) c.FillEllipse(b.P(42, 40), 7 * b.u, 4 * b.u, Paint::Solid(Color(255, 255, 255, 110)));
}

// Backdrop of the hero's big picture: rays in the rarity's colour.
void PaintCardBackdrop(PixelCanvas& c, std::string_view name) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Color q = engine::SpritePainters::QualityColor(TrailingNumber(name, 1));
  const float r = std::min(w, h) * 0.08f;
  c.FillRoundRect(0, 0, w, h, r, Paint::Radial(q.Shade(1.5f), q.Shade(0.45f), {w / 2, h * 0.4f}, h * 0.75f));
  const Vec2 centre{w / 2, h * 0.42f};
  for (int i = 0; i < 16; ++i) {
    // Rays start every 22.5 degrees and are 9 degrees wide, leaving gaps of 13.5 degrees between
    // them.
    const float a0 = static_cast<float>(i) * kPi / 8, a1 = a0 + kPi / 20;
    // The longer side is more than the distance from the centre to the farthest corner, so the
    // rays run past the picture's edges whatever its proportions.
    const float far = std::max(w, h);
    c.FillPolygon({centre,
                   {centre.x + std::cos(a0) * far, centre.y + std::sin(a0) * far},
                   {centre.x + std::cos(a1) * far, centre.y + std::sin(a1) * far}},
                  Paint::Solid(Color(255, 255, 255, 26)));
  }
  // Stroked last, so the frame lies over the outer parts of the rays.
  c.StrokeRoundRect(2, 2, w - 4, h - 4, r, std::max(2.0f, w * 0.012f), Paint::Solid(kInk));
}

// A puzzle piece: marks a fragment count.
void PaintFragmentBadge(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The body and both knobs share one gradient from y 10 to 90, so the shading runs through them
  // as through a single piece.
  const Paint fill = Paint::Vertical(Color::Rgb(0xFFE27A), Color::Rgb(0xE09A10), b.Y(10), b.Y(90));
  c.FillRoundRect(b.P(16, 26).x, b.P(16, 26).y, 60 * b.u, 60 * b.u, 8 * b.u, Paint::Solid(kInk));
  c.FillRoundRect(b.P(19, 29).x, b.P(19, 29).y, 54 * b.u, 54 * b.u, 6 * b.u, fill);
  // Each knob's dark disc is drawn over the finished body, so part of its ring stays visible
  // inside the body's edge and marks the joint.
  c.FillCircle(b.P(46, 22), 12 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(46, 22), 9 * b.u, fill);
  c.FillCircle(b.P(80, 56), 12 * b.u, Paint::Solid(kInk));
  c.FillCircle(b.P(80, 56), 9 * b.u, fill);
}

// An empty line-up place: carved stone with a dashed edge and a plus.
void PaintEmptySlot(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float r = std::min(w, h) * 0.1f;
  c.FillRoundRect(0, 0, w, h, r, Paint::Solid(kInk));
  // Inset by 4 pixels on each side, so the dark shape beneath shows as a border.
  c.FillRoundRect(4, 4, w - 8, h - 8, r, Paint::Vertical(Color::Rgb(0x3B3556), Color::Rgb(0x231F36), 0, h));
  const float inset = std::min(w, h) * 0.09f;
  const Color dash(217, 164, 65, 150);
  // Dash and gap are each 6 percent of the width: at width 200 that is 12 pixels drawn and 12 left
  // open. The min cuts a last dash that would run past the inset corner.
  for (float x = inset; x < w - inset; x += w * 0.12f) {
    c.Line({x, inset}, {std::min(x + w * 0.06f, w - inset), inset}, 3, Paint::Solid(dash));
    c.Line({x, h - inset}, {std::min(x + w * 0.06f, w - inset), h - inset}, 3, Paint::Solid(dash));
  }
  // The sides use the height instead, with 5 percent drawn and 5 percent open, so dash lengths
  // differ between the two directions on a canvas that is not square.
  for (float y = inset; y < h - inset; y += h * 0.1f) {
    c.Line({inset, y}, {inset, std::min(y + h * 0.05f, h - inset)}, 3, Paint::Solid(dash));
    c.Line({w - inset, y}, {w - inset, std::min(y + h * 0.05f, h - inset)}, 3, Paint::Solid(dash));
  }
  const float s = std::min(w, h) * 0.16f;
  c.Line({w / 2 - s, h / 2}, {w / 2 + s, h / 2}, s * 0.35f, Paint::Solid(Color(217, 164, 65, 170)));
  c.Line({w / 2, h / 2 - s}, {w / 2, h / 2 + s}, s * 0.35f, Paint::Solid(Color(217, 164, 65, 170)));
}

// The arrow from before to after on a result popup.
void PaintArrowRight(PixelCanvas& c, std::string_view) {
  Box b(c);
  // The shaft runs from y 36 to 64 and the head from 14 to 86, both centred on y 50, where the tip
  // lies.
  OutlinedPoly(c, b.Poly({{8, 36}, {56, 36}, {56, 14}, {94, 50}, {56, 86}, {56, 64}, {8, 64}}),
           Paint::Vertical(Color::Rgb(0xFFF2A0), Color::Rgb(0xF2A81E), b.Y(14), b.Y(86)), 4 * b.u);
}

}  // namespace

const char* HeroArt::StarSprite(int tier) {
  static const char* kNames[kStarTiers] = {"star_tier0", "star_tier1", "star_tier2", "star_tier3"};
  // Out-of-range tiers take the nearest end: -1 gives star_tier0 and 9 gives star_tier3. The names
  // are literals, so the returned pointer stays valid and the caller must not free it.
  return kNames[std::clamp(tier, 0, kStarTiers - 1)];
}

void HeroArt::Register() {
  static std::once_flag once;
  // Any screen may call Register again, also from another thread: the painters are added once, and
  // a caller arriving meanwhile waits until they are in place.
  std::call_once(once, [] {
    engine::SpritePainters& p = engine::SpritePainters::Default();
    p.Register("military_icon_LowSoldier", PaintInfantry);
    p.Register("military_icon_HighSoldier", PaintCavalry);
    p.Register("卡片等级背景_q*", PaintLevelBadge);
    p.Register("卡片星级背景_q*", PaintStarStrip);
    // The pattern has to keep matching the names in StarSprite, or its sprites would no longer
    // find this painter.
    p.Register("star_tier*", PaintTierStar);
    p.Register("hero_card_bg_q*", PaintCardBackdrop);
    p.Register("fragment_badge", PaintFragmentBadge);
    p.Register("hero_slot_empty", PaintEmptySlot);
    p.Register("arrow_right", PaintArrowRight);
  });
}

}  // namespace siege::shell
