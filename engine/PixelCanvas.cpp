/*
 * Draws antialiased shapes into a float RGBA buffer whose colours are stored already multiplied by
 * alpha. Each shape is a function giving the signed distance from a point to its edge, negative
 * inside, and that distance becomes the pixel's coverage for Blend. Circles, ellipses and round
 * rectangles test each pixel of their box through FillShape. Polygons and lines go through
 * FillNearSegments, which works out distances only near the edges. Pixel divides the alpha out
 * again when a colour is read back.
 */
#include "engine/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace siege::engine {

// A linear gradient projects p onto the line p0 to p1: from (0, 0) to (10, 0), x = 2.5 gives 25 /
// 100 = 0.25. When the two points coincide t is 0, which avoids a division by zero.
Color Paint::At(Vec2 p) const {
  if (!gradient) return from;
  float t;
  if (radial) {
    float radius = (p1 - p0).Length();
    t = radius > 0 ? (p - p0).Length() / radius : 0;
  } else {
    Vec2 d = p1 - p0;
    float len2 = d.Dot(d);
    t = len2 > 0 ? (p - p0).Dot(d) / len2 : 0;
  }
  return from.Lerp(to, t);
}

// A size below 1 is raised to 1, so the buffer is never empty. It starts fully transparent.
PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), px_(size_t(width_) * height_ * 4, 0.0f) {}

void PixelCanvas::Clear(Color c) {
  float a = c.a / 255.0f;
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r / 255.0f * a;
    px_[i + 1] = c.g / 255.0f * a;
    px_[i + 2] = c.b / 255.0f * a;
    px_[i + 3] = a;
  }
}

void PixelCanvas::Blend(int x, int y, Color c, float coverage) {
  float a = c.a / 255.0f * coverage;
  if (a <= 0) return;
  float* p = &px_[(size_t(y) * width_ + x) * 4];
  float k = 1.0f - a;
  p[0] = c.r / 255.0f * a + p[0] * k;
  p[1] = c.g / 255.0f * a + p[1] * k;
  p[2] = c.b / 255.0f * a + p[2] * k;
  p[3] = a + p[3] * k;
}

void PixelCanvas::PixelBox(float x0, float y0, float x1, float y1, int& ix0, int& iy0, int& ix1,
                           int& iy1) const {
  // One spare pixel on each side leaves room for the soft edge. The upper ends are exclusive: x
  // from 2.3 to 5.2 gives columns 1 to 6. A box off the canvas comes out empty.
  ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  ix1 = std::min(width_, int(std::ceil(x1)) + 1), iy1 = std::min(height_, int(std::ceil(y1)) + 1);
}

namespace {

// Paint::At along one row: flat paint and vertical gradients have one colour
// a row (the x term of the gradient is zero), so it is worked out once.
class RowPaint {
 public:
  explicit RowPaint(const Paint& paint)
      : paint_(paint), perRow_(!paint.gradient || (!paint.radial && paint.p1.x == paint.p0.x)) {}
  // Call this at the start of each row, before At; otherwise a per-row paint returns the colour of
  // the row before.
  void Row(float py) {
    if (perRow_) colour_ = paint_.At({0.5f, py});
  }
  Color At(Vec2 p) const { return perRow_ ? colour_ : paint_.At(p); }

 private:
  // Held by reference, so the paint must outlive this object.
  const Paint& paint_;
  bool perRow_;
  Color colour_;
};

}  // namespace

template <typename Shape>
void PixelCanvas::FillShape(const Shape& shape, const Paint& paint, float x0, float y0, float x1, float y1) {
  int ix0, iy0, ix1, iy1;
  PixelBox(x0, y0, x1, y1, ix0, iy0, ix1, iy1);
  RowPaint colour(paint);
  for (int y = iy0; y < iy1; ++y) {
    colour.Row(y + 0.5f);
    for (int x = ix0; x < ix1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      // A pixel centre on the edge is half covered, one 0.25 inside gets 0.75, and one half a
      // pixel or more outside gets nothing.
      float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, colour.At(p), cov);
    }
  }
}

void PixelCanvas::Fill(const Distance& shape, const Paint& paint, float x0, float y0, float x1, float y1) {
  FillShape(shape, paint, x0, y0, x1, y1);
}

namespace {
// Coverage is 0.5 - distance, so past half a pixel from every edge a pixel is
// wholly in or out; the extra sixty-fourth keeps float rounding on the safe side.
constexpr float kBand = 0.5f + 1.0f / 64;
}  // namespace

// The shape is evaluated only for pixels within reach of a segment. The rest are wholly inside and
// painted in full when fillInside is set, or else skipped. So reach must cover each distance at
// which coverage can be partial, and for strokes the whole width as well. Callers pass at least
// two points.
template <typename Shape>
void PixelCanvas::FillNearSegments(const std::vector<Vec2>& pts, bool closed, float reach, const Shape& shape,
                                   bool fillInside, const Paint& paint, float x0, float y0, float x1,
                                   float y1) {
  int ix0, iy0, ix1, iy1;
  PixelBox(x0, y0, x1, y1, ix0, iy0, ix1, iy1);
  if (ix0 >= ix1 || iy0 >= iy1) return;
  reach = std::max(reach, 0.0f);
  const size_t n = pts.size(), segments = closed ? n : n - 1;
  std::vector<uint8_t> near(size_t(ix1 - ix0));
  std::vector<float> crossings;
  RowPaint colour(paint);
  for (int y = iy0; y < iy1; ++y) {
    const float py = y + 0.5f;
    colour.Row(py);
    std::fill(near.begin(), near.end(), uint8_t(0));
    for (size_t k = 0; k < segments; ++k) {
      const Vec2 a = pts[k], b = pts[(k + 1) % n];
      if (py < std::min(a.y, b.y) - reach || py > std::max(a.y, b.y) + reach) continue;
      // The part of the segment within reach of this row, widened by reach.
      float xa = a.x, xb = b.x;
      if (a.y != b.y) {
        // For a segment from (0, 0) to (10, 10), reach 0.5 and row centre 4.5, t runs from 0.4 to
        // 0.5 and x from 4 to 5. The marked columns are then 2 to 6, with a spare one at each end.
        float t0 = std::clamp((py - reach - a.y) / (b.y - a.y), 0.0f, 1.0f);
        float t1 = std::clamp((py + reach - a.y) / (b.y - a.y), 0.0f, 1.0f);
        xa = a.x + (b.x - a.x) * t0, xb = a.x + (b.x - a.x) * t1;
      }
      if (xa > xb) std::swap(xa, xb);
      int from = std::max(ix0, int(std::floor(xa - reach - 0.5f)) - 1);
      int to = std::min(ix1 - 1, int(std::ceil(xb + reach - 0.5f)) + 1);
      for (int x = from; x <= to; ++x) near[size_t(x - ix0)] = 1;
    }
    if (fillInside) {
      // The same crossing test the distance uses, once per row.
      crossings.clear();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        // The strict comparison on both ends counts a vertex shared by two edges once when the
        // outline passes through the row there. Horizontal edges never qualify, so the division is
        // not by zero.
        if ((a.y > py) != (b.y > py)) crossings.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
      }
    }
    for (int x = ix0; x < ix1; ++x) {
      Vec2 p{x + 0.5f, py};
      float cov;
      if (near[size_t(x - ix0)]) {
        cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      } else if (fillInside) {
        bool inside = false;
        // An odd number of crossings to the right means inside. With crossings at 2 and 8, 5.5 has
        // one and is inside, 1.5 has two and is outside.
        for (float xc : crossings)
          if (p.x < xc) inside = !inside;
        if (!inside) continue;
        cov = 1.0f;
      } else {
        continue;
      }
      if (cov > 0) Blend(x, y, colour.At(p), cov);
    }
  }
}

void PixelCanvas::FillCircle(Vec2 c, float r, const Paint& paint) {
  FillShape([=](Vec2 p) { return (p - c).Length() - r; }, paint, c.x - r, c.y - r, c.x + r, c.y + r);
}

void PixelCanvas::FillEllipse(Vec2 c, float rx, float ry, const Paint& paint) {
  // Scaling by the smaller radius makes this an estimate, exact along the shorter axis. With radii
  // 10 and 5, a point 1 beyond the long end gives 0.5.
  float m = std::min(rx, ry);
  FillShape(
      [=](Vec2 p) {
        Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        return (q.Length() - 1.0f) * m;
      },
      paint, c.x - rx, c.y - ry, c.x + rx, c.y + ry);
}

void PixelCanvas::StrokeCircle(Vec2 c, float r, float width, const Paint& paint) {
  float e = r + width / 2;
  // Distance to the circle line less half the width: radius 10 and width 4 paint the ring from 8
  // to 12.
  FillShape([=](Vec2 p) { return std::fabs((p - c).Length() - r) - width / 2; }, paint, c.x - e, c.y - e,
            c.x + e, c.y + e);
}

// Folds the point into one quadrant and measures from the rectangle shrunk by radius. For 10 by 6
// with radius 2, the centre gives qx = -3 and qy = -1, so the result is -1 - 2 = -3, half the
// height. The radius is limited to half the shorter side.
float PixelCanvas::RoundRectDistance(Vec2 p, float x, float y, float w, float h, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  Vec2 c{x + w / 2, y + h / 2};
  float qx = std::fabs(p.x - c.x) - (w / 2 - radius), qy = std::fabs(p.y - c.y) - (h / 2 - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void PixelCanvas::FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
  FillShape([=](Vec2 p) { return RoundRectDistance(p, x, y, w, h, radius); }, paint, x, y, x + w, y + h);
}

void PixelCanvas::StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                                  const Paint& paint) {
  FillShape([=](Vec2 p) { return std::fabs(RoundRectDistance(p, x, y, w, h, radius)) - width / 2; }, paint,
            x - width, y - width, x + w + width, y + h + width);
}

float PixelCanvas::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.Dot(ba);
  // Clamping t makes points beyond an end measure to that end, which gives lines round ends. A
  // segment of no length is treated as a point.
  float t = len2 > 0 ? std::clamp(pa.Dot(ba) / len2, 0.0f, 1.0f) : 0.0f;
  return (pa - ba * t).Length();
}

float PixelCanvas::PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float best = std::numeric_limits<float>::max();
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
    const Vec2 &a = pts[i], &b = pts[j];
    // Each crossed edge flips the state, so an area the outline encloses twice counts as outside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -best : best;
}

namespace {
void Bounds(const std::vector<Vec2>& pts, float pad, float& x0, float& y0, float& x1, float& y1) {
  x0 = y0 = std::numeric_limits<float>::max();
  x1 = y1 = std::numeric_limits<float>::lowest();
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  x0 -= pad, y0 -= pad, x1 += pad, y1 += pad;
}
}  // namespace

void PixelCanvas::FillPolygon(const std::vector<Vec2>& pts, const Paint& paint) {
  if (pts.size() < 3) return;
  float x0, y0, x1, y1;
  Bounds(pts, 0, x0, y0, x1, y1);
  FillNearSegments(
      pts, true, kBand, [&pts](Vec2 p) { return PolygonDistance(p, pts); }, true, paint, x0, y0, x1, y1);
}

void PixelCanvas::StrokePolygon(const std::vector<Vec2>& pts, float width, const Paint& paint) {
  if (pts.size() < 2) return;
  float x0, y0, x1, y1;
  Bounds(pts, width, x0, y0, x1, y1);
  // The outline is closed from the last point to the first. The nearest edge decides, and each
  // pixel is blended once, so translucent paint does not darken at the corners.
  FillNearSegments(
      pts, true, width / 2 + kBand,
      [&](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
          best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
        return best - width / 2;
      },
      false, paint, x0, y0, x1, y1);
}

void PixelCanvas::Line(Vec2 a, Vec2 b, float width, const Paint& paint) {
  float h = width / 2;
  FillNearSegments(
      {a, b}, false, h + kBand, [=](Vec2 p) { return SegmentDistance(p, a, b) - h; }, false, paint,
      std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h);
}

Color PixelCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colors::Transparent;
  const float* p = &px_[(size_t(y) * width_ + x) * 4];
  float a = p[3];
  if (a <= 0) return colors::Transparent;
  // Divides out the alpha to get the plain colour. The zero case returned above, and the clamp
  // absorbs small rounding excess.
  auto ch = [a](float v) { return Color::RoundChannel(std::clamp(v / a, 0.0f, 1.0f) * 255); };
  return Color(ch(p[0]), ch(p[1]), ch(p[2]), Color::RoundChannel(std::clamp(a, 0.0f, 1.0f) * 255));
}

}  // namespace siege::engine
