/*
 * Paints the pictures of the story screens with shapes and gradients and registers each painter
 * under a sprite name. Register fills the shared painter table once; a painter then gets a canvas,
 * and reads its size to lay out the drawing. Positions are fractions of the width and height,
 * while thicknesses and corners mostly use Scale. Shapes are painted from back to front, usually a
 * dark shape first and a smaller light one on it, which leaves a rim.
 */
#include "shell/story/StoryArt.h"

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
using engine::art::kInk;

// One hundredth of the shorter side: a 400 by 200 canvas gives 2, so a rim of 2 * s is 4 pixels
// there. Corners and lines keep their proportion at any size.
float Scale(const PixelCanvas& c) { return static_cast<float>(std::min(c.Width(), c.Height())) / 100; }

// Old parchment with a river winding from the north to the south-east.
void PaintMap(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), s = Scale(c);
  c.FillRoundRect(0, 0, w, h, 6 * s, Paint::Solid(kInk));
  c.FillRoundRect(
      2 * s, 2 * s, w - 4 * s, h - 4 * s, 5 * s,
      Paint::Radial(Color::Rgb(0xF6E7C4), Color::Rgb(0xD6B985), {w / 2, h / 2}, std::max(w, h) * 0.7f));
  const Paint river = Paint::Solid(Color::Rgb(0x7FB3C9, 200));
  Vec2 prev{w * 0.15f, 0};
  // The river is 24 straight pieces along a sine, widening from about 2.3 to 4.7 units. It starts
  // at 0.15 of the width on the top edge and reaches about 0.9 of it at the bottom, since 0.85 +
  // 0.12 * sin(9) is roughly 0.9.
  for (int i = 1; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24;
    const Vec2 next{w * (0.15f + 0.7f * t + 0.12f * std::sin(t * 9.0f)), h * t};
    c.Line(prev, next, (2.2f + 2.5f * t) * s, river);
    prev = next;
  }
  // Nine small peaks from 0.1 to 0.9 of the width; k % 4 steps their height through 0.88, 0.79,
  // 0.70 and 0.61 and then starts over, which keeps them off a single line.
  for (int k = 0; k < 9; ++k) {
    const float x = w * (0.1f + 0.1f * static_cast<float>(k)),
                y = h * (0.88f - 0.09f * static_cast<float>(k % 4));
    c.FillPolygon({{x - 4 * s, y}, {x, y - 6 * s}, {x + 4 * s, y}}, Paint::Solid(Color::Rgb(0xA88B5C, 160)));
  }
  c.StrokeRoundRect(5 * s, 5 * s, w - 10 * s, h - 10 * s, 4 * s, 1.2f * s,
                    Paint::Solid(Color::Rgb(0x8C6A3C)));
}

// A chapter's land: a rounded plot with a keep on it, drawn light so the tint shows.
void PaintArea(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), s = Scale(c);
  c.FillRoundRect(0, 0, w, h, 18 * s, Paint::Solid(Color::Rgb(0x3A2C22)));
  c.FillRoundRect(3 * s, 3 * s, w - 6 * s, h - 6 * s, 16 * s,
                  Paint::Vertical(Color::Rgb(0xFFFFFF), Color::Rgb(0xD8D8D8), 0, h));
  // The keep's centre, ground line and half width. On a 100 by 100 canvas they are 18, 62 and 14:
  // the wall spans x 4 to 32 and y 48 to 62, and the roof overhangs it by 2.8 on both sides.
  const float cx = w * 0.18f, base = h * 0.62f, k = 14 * s;
  c.FillRoundRect(cx - k, base - k, 2 * k, k, 1.5f * s, Paint::Solid(Color::Rgb(0xB0A090)));
  c.FillPolygon({{cx - k * 1.2f, base - k}, {cx, base - k * 1.9f}, {cx + k * 1.2f, base - k}},
                Paint::Solid(Color::Rgb(0xA8382C)));
  c.StrokeRoundRect(cx - k, base - k, 2 * k, k, 1.5f * s, 1.2f * s, Paint::Solid(kInk));
}

// Puffs of cloud over a chapter not reached yet.
void PaintCloud(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // Every puff stays inside the picture: a clipped puff shows a straight edge.
  const float r = std::min(w, h) * 0.27f;
  const Vec2 puffs[] = {{0.24f, 0.6f}, {0.4f, 0.42f},  {0.6f, 0.4f},  {0.76f, 0.58f},
                        {0.5f, 0.62f}, {0.34f, 0.64f}, {0.66f, 0.64f}};
  // All shadows go down before any white puff, otherwise a later shadow would darken a neighbour
  // already painted. Being larger and set lower, the shadow shows as a grey rim under the puff: it
  // reaches 1.08 r down, the puff only 0.94 r.
  for (const Vec2& p : puffs)
    c.FillCircle({w * p.x, h * p.y + r * 0.08f}, r, Paint::Solid(Color::Rgb(0x9AA3B5, 235)));
  for (const Vec2& p : puffs)
    c.FillCircle({w * p.x, h * p.y}, r * 0.94f,
                 Paint::Radial(Color::Rgb(0xFFFFFF), Color::Rgb(0xDCE2EE), {w * p.x, h * (p.y - 0.1f)}, r));
}

// The dialogue's scroll: dark wood rollers at both ends of a paper band.
void PaintScroll(PixelCanvas& c, std::string_view) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height()), s = Scale(c);
  // Half the width of a roller. The paper band starts at 0.6 of it, so its ends disappear under
  // the rollers painted afterwards.
  const float roll = 7 * s;
  c.FillRoundRect(roll * 0.6f, 2 * s, w - roll * 1.2f, h - 4 * s, 3 * s, Paint::Solid(kInk));
  c.FillRoundRect(roll * 0.6f + s, 3 * s, w - roll * 1.2f - 2 * s, h - 6 * s, 3 * s,
                  Paint::Vertical(Color::Rgb(0xFBF0D5), Color::Rgb(0xE8D1A0), 0, h));
  for (float x : {0.0f, w - 2 * roll}) {
    c.FillRoundRect(x, 0, 2 * roll, h, roll, Paint::Solid(kInk));
    c.FillRoundRect(x + 0.8f * s, 0.8f * s, 2 * roll - 1.6f * s, h - 1.6f * s, roll,
                    Paint::Linear(Color::Rgb(0xA0522D), Color::Rgb(0x5A2A14), {x, 0}, {x + 2 * roll, 0}));
  }
}

// The progress bar: a red lacquer fill with a light top edge.
void PaintBar(PixelCanvas& c, std::string_view name) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  // One painter serves both parts of the bar: a name ending in "_back" gets the dark trough, any
  // other the red fill. The corner radius of h / 2 rounds the ends fully.
  const bool back = name.ends_with("_back");
  const Color base = back ? Color::Rgb(0x3A2C22) : Color::Rgb(0xE0462E);
  c.FillRoundRect(0, 0, w, h, h / 2, Paint::Vertical(base.Shade(1.3f), base.Shade(0.8f), 0, h));
}

}  // namespace

// Later calls return at once, so every screen that needs the pictures may call it.
void StoryArt::Register() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SpritePainters& p = engine::SpritePainters::Default();
  p.Register("story_map", PaintMap);
  p.Register("story_area", PaintArea);
  p.Register("story_cloud", PaintCloud);
  p.Register("story_scroll", PaintScroll);
  // The star lets one entry cover the bar's variants; PaintBar tells them apart by the name it is
  // given.
  p.Register("story_bar*", PaintBar);
}

}  // namespace siege::shell
