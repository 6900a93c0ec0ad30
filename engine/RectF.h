/*
 * Derives edges, centre, insets and overlaps from a stored corner and size.
 */
#pragma once

#include <algorithm>

#include "engine/Vec2.h"

namespace siege::engine {

// Axis-aligned rectangle, y growing downwards (screen convention).
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;

  constexpr float Right() const { return x + w; }
  constexpr float Bottom() const { return y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  // Half-open: the left and top edges are inside, the right and bottom ones are not, so adjoining
  // rects never both claim a point on their shared edge.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr RectF Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  RectF Intersect(const RectF& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    // Rects that do not overlap give a zero size, never a negative one.
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
  }
  constexpr bool operator==(const RectF&) const = default;
};

}  // namespace siege::engine
