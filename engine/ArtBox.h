#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/PixelCanvas.h"
#include "engine/Vec2.h"

namespace siege::engine::art {

constexpr float kPi = 3.14159265f;
// The outline colour of every procedural picture.
const Color kInk = Color::Rgb(0x2B2238);

// Maps a 100×100 design box onto the canvas, centred: every painter draws in
// these units so a picture reads the same at any size.
struct Box {
  float ox, oy, u;
  explicit Box(const PixelCanvas& c) {
    const float s = static_cast<float>(std::min(c.Width(), c.Height()));
    u = s / 100;
    ox = (static_cast<float>(c.Width()) - s) / 2;
    oy = (static_cast<float>(c.Height()) - s) / 2;
  }
  Vec2 P(float x, float y) const { return {ox + x * u, oy + y * u}; }
  float Y(float y) const { return oy + y * u; }
  std::vector<Vec2> Poly(std::initializer_list<Vec2> pts) const {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts) out.push_back(P(p.x, p.y));
    return out;
  }
};

// A filled polygon with the ink outline.
inline void OutlinedPoly(PixelCanvas& c, const std::vector<Vec2>& pts, const Paint& fill, float outline) {
  c.FillPolygon(pts, fill);
  c.StrokePolygon(pts, outline, Paint::Solid(kInk));
}

// A rounded rectangle in box units with the ink outline (none when outline is 0).
inline void OutlinedRoundRect(PixelCanvas& c, const Box& b, float x, float y, float w, float h, float r,
                              const Paint& fill, float outline) {
  const Vec2 p = b.P(x, y);
  c.FillRoundRect(p.x, p.y, w * b.u, h * b.u, r * b.u, fill);
  if (outline > 0) c.StrokeRoundRect(p.x, p.y, w * b.u, h * b.u, r * b.u, outline * b.u, Paint::Solid(kInk));
}

// The number a sprite name ends with ("chapter_7" → 7), or fallback.
inline int TrailingNumber(std::string_view name, int fallback) {
  size_t i = name.size();
  while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
  if (i == name.size()) return fallback;
  return std::stoi(std::string(name.substr(i)));
}

}  // namespace siege::engine::art
