#include "shell/rewards/RewardArt.h"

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

Paint Shaded(const engine::art::Box& b, Color base, float y0, float y1) {
  return Paint::Vertical(base.Shade(1.3f), base.Shade(0.75f), b.Y(y0), b.Y(y1));
}

// A chest: the golden one in warm wood with gold bands, the miracle one in
// violet with jade bands and a gem. Open, its lid stands up and light spills out.
void PaintBox(PixelCanvas& c, std::string_view name) {
  engine::art::Box b(c);
  const bool miracle = name.find("miracle") != std::string_view::npos;
  const bool open = name.ends_with("open");
  const Color body = miracle ? Color::Rgb(0x6C3FB5) : Color::Rgb(0xB8742E);
  const Color band = miracle ? Color::Rgb(0x3FD6B0) : Color::Rgb(0xFFD23F);
  c.FillEllipse(b.P(50, 92), 40 * b.u, 6 * b.u, Paint::Solid(Color(0, 0, 0, 70)));
  engine::art::OutlinedRoundRect(c, b, 12, 50, 76, 40, 6, Shaded(b, body, 50, 90), 3);
  for (float x : {24.0f, 70.0f})
    engine::art::OutlinedRoundRect(c, b, x, 50, 7, 40, 2, Shaded(b, band, 50, 90), 2);
  engine::art::OutlinedRoundRect(c, b, 12, 50, 76, 8, 3, Shaded(b, band, 50, 58), 2);
  if (open) {
    engine::art::OutlinedPoly(c, b.Poly({{14, 50}, {20, 16}, {80, 16}, {86, 50}}),
                              Shaded(b, body.Shade(0.8f), 16, 50), 3 * b.u);
    c.FillEllipse(b.P(50, 50), 34 * b.u, 9 * b.u,
                  Paint::Radial(Color::Rgb(0xFFF8D0), band.WithAlpha(uint8_t(120)), b.P(50, 50), 34 * b.u));
  } else {
    engine::art::OutlinedPoly(c, b.Poly({{12, 50}, {16, 28}, {30, 20}, {70, 20}, {84, 28}, {88, 50}}),
                              Shaded(b, body.Shade(1.1f), 20, 50), 3 * b.u);
    engine::art::OutlinedRoundRect(c, b, 41, 40, 18, 20, 4, Shaded(b, band, 40, 60), 2.5f);
    if (miracle) c.FillCircle(b.P(50, 50), 4 * b.u, Paint::Solid(Color::Rgb(0xFF5A7A)));
  }
}

// Soft rays from the middle, fading out: the light behind an opening chest.
void PaintBurst(PixelCanvas& c, std::string_view) {
  engine::art::Box b(c);
  const Vec2 m = b.P(50, 50);
  c.FillCircle(m, 46 * b.u, Paint::Radial(Color(255, 240, 170, 150), Color(255, 220, 120, 0), m, 46 * b.u));
  for (int i = 0; i < 12; ++i) {
    const float a = engine::art::kPi * 2 * static_cast<float>(i) / 12;
    const float w = 0.12f;
    c.FillPolygon({m,
                   {m.x + std::cos(a - w) * 48 * b.u, m.y + std::sin(a - w) * 48 * b.u},
                   {m.x + std::cos(a + w) * 48 * b.u, m.y + std::sin(a + w) * 48 * b.u}},
                  Paint::Radial(Color(255, 246, 200, 170), Color(255, 230, 140, 0), m, 48 * b.u));
  }
}

// A white gloved hand pointing with its index finger: up, or down for "guide_hand_down".
void PaintHand(PixelCanvas& c, std::string_view name) {
  engine::art::Box b(c);
  const bool down = name.ends_with("down");
  // The picture is drawn pointing up; pointing down flips it top to bottom.
  auto Y = [down](float y) { return down ? 100 - y : y; };
  auto box = [&](float x, float y, float w, float h, float r, const Paint& fill) {
    engine::art::OutlinedRoundRect(c, b, x, down ? 100 - y - h : y, w, h, r, fill, 3);
  };
  const Paint skin = Paint::Vertical(Color::Rgb(0xFFFFFF), Color::Rgb(0xE6DCCF), b.Y(Y(4)), b.Y(Y(96)));
  box(22, 4, 16, 52, 8, skin);    // index finger
  box(22, 40, 58, 46, 16, skin);  // palm and folded fingers
  for (float x : {40.0f, 54.0f, 68.0f}) c.Line(b.P(x, Y(46)), b.P(x, Y(60)), 2.5f * b.u, Paint::Solid(kInk));
  box(8, 52, 22, 14, 7, skin);                                 // thumb
  box(30, 84, 44, 12, 4, Paint::Solid(Color::Rgb(0xD9382C)));  // cuff
}

}  // namespace

void RewardArt::Register() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SpritePainters& p = engine::SpritePainters::Default();
  p.Register("box_*", PaintBox);
  p.Register("reward_burst", PaintBurst);
  p.Register("guide_hand*", PaintHand);
}

}  // namespace siege::shell
