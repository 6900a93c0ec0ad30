#include "engine/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace siege::engine {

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

void PixelCanvas::Fill(const Distance& shape, const Paint& paint, float x0, float y0, float x1, float y1) {
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(width_, int(std::ceil(x1)) + 1), iy1 = std::min(height_, int(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, paint.At(p), cov);
    }
  }
}

void PixelCanvas::FillCircle(Vec2 c, float r, const Paint& paint) {
  Fill([=](Vec2 p) { return (p - c).Length() - r; }, paint, c.x - r, c.y - r, c.x + r, c.y + r);
}

void PixelCanvas::FillEllipse(Vec2 c, float rx, float ry, const Paint& paint) {
  float m = std::min(rx, ry);
  Fill(
      [=](Vec2 p) {
        Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        return (q.Length() - 1.0f) * m;
      },
      paint, c.x - rx, c.y - ry, c.x + rx, c.y + ry);
}

void PixelCanvas::StrokeCircle(Vec2 c, float r, float width, const Paint& paint) {
  float e = r + width / 2;
  Fill([=](Vec2 p) { return std::fabs((p - c).Length() - r) - width / 2; }, paint, c.x - e, c.y - e, c.x + e,
       c.y + e);
}

float PixelCanvas::RoundRectDistance(Vec2 p, float x, float y, float w, float h, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  Vec2 c{x + w / 2, y + h / 2};
  float qx = std::fabs(p.x - c.x) - (w / 2 - radius), qy = std::fabs(p.y - c.y) - (h / 2 - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void PixelCanvas::FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
  Fill([=](Vec2 p) { return RoundRectDistance(p, x, y, w, h, radius); }, paint, x, y, x + w, y + h);
}

void PixelCanvas::StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                                  const Paint& paint) {
  Fill([=](Vec2 p) { return std::fabs(RoundRectDistance(p, x, y, w, h, radius)) - width / 2; }, paint,
       x - width, y - width, x + w + width, y + h + width);
}

float PixelCanvas::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.Dot(ba);
  float t = len2 > 0 ? std::clamp(pa.Dot(ba) / len2, 0.0f, 1.0f) : 0.0f;
  return (pa - ba * t).Length();
}

float PixelCanvas::PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float best = std::numeric_limits<float>::max();
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
    const Vec2 &a = pts[i], &b = pts[j];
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
  Fill([&pts](Vec2 p) { return PolygonDistance(p, pts); }, paint, x0, y0, x1, y1);
}

void PixelCanvas::StrokePolygon(const std::vector<Vec2>& pts, float width, const Paint& paint) {
  if (pts.size() < 2) return;
  float x0, y0, x1, y1;
  Bounds(pts, width, x0, y0, x1, y1);
  Fill(
      [&](Vec2 p) {
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
          best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
        return best - width / 2;
      },
      paint, x0, y0, x1, y1);
}

void PixelCanvas::Line(Vec2 a, Vec2 b, float width, const Paint& paint) {
  float h = width / 2;
  Fill([=](Vec2 p) { return SegmentDistance(p, a, b) - h; }, paint, std::min(a.x, b.x) - h,
       std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h);
}

Color PixelCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colors::Transparent;
  const float* p = &px_[(size_t(y) * width_ + x) * 4];
  float a = p[3];
  if (a <= 0) return colors::Transparent;
  auto ch = [a](float v) { return uint8_t(std::lround(std::clamp(v / a, 0.0f, 1.0f) * 255)); };
  return Color(ch(p[0]), ch(p[1]), ch(p[2]), uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255)));
}

}  // namespace siege::engine
