#pragma once

#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace siege::engine {

// How a shape is coloured: flat, or a gradient between two points.
struct Paint {
  Color from = colors::White, to = colors::White;
  Vec2 p0{}, p1{};
  bool gradient = false;
  bool radial = false;  // p0 centre, |p1 - p0| radius

  static Paint Solid(Color c) { return Paint{c, c}; }
  static Paint Linear(Color from, Color to, Vec2 p0, Vec2 p1) { return Paint{from, to, p0, p1, true, false}; }
  static Paint Vertical(Color top, Color bottom, float y0, float y1) {
    return Linear(top, bottom, {0, y0}, {0, y1});
  }
  static Paint Radial(Color inner, Color outer, Vec2 centre, float radius) {
    return Paint{inner, outer, centre, {centre.x + radius, centre.y}, true, true};
  }
  Color At(Vec2 p) const;
};

// CPU canvas with anti-aliased shapes, used to paint sprites once into
// textures. Shapes are signed-distance functions, coverage from the distance.
// Polygons, strokes and lines work out the distance only near their edges:
// elsewhere a pixel is fully in or out, and a scanline tells which.
class PixelCanvas {
 public:
  using Distance = std::function<float(Vec2)>;  // < 0 inside, in pixels

  PixelCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(Color c);
  // Fills where distance < 0 inside the box [x0,x1)×[y0,y1) (clipped).
  void Fill(const Distance& shape, const Paint& paint, float x0, float y0, float x1, float y1);

  void FillCircle(Vec2 c, float r, const Paint& paint);
  void FillEllipse(Vec2 c, float rx, float ry, const Paint& paint);
  void StrokeCircle(Vec2 c, float r, float width, const Paint& paint);
  void FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
  void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, const Paint& paint);
  void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
  void StrokePolygon(const std::vector<Vec2>& points, float width, const Paint& paint);
  void Line(Vec2 a, Vec2 b, float width, const Paint& paint);

  Color Pixel(int x, int y) const;

  static float RoundRectDistance(Vec2 p, float x, float y, float w, float h, float radius);
  static float PolygonDistance(Vec2 p, const std::vector<Vec2>& points);
  static float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);

 private:
  void Blend(int x, int y, Color c, float coverage);
  // Fill with the shape inlined: no call through a std::function per pixel.
  template <typename Shape>
  void FillShape(const Shape& shape, const Paint& paint, float x0, float y0, float x1, float y1);
  // The pixel box a shape's bounds cover, padded by one pixel and clipped.
  void PixelBox(float x0, float y0, float x1, float y1, int& ix0, int& iy0, int& ix1, int& iy1) const;
  // Distance near the polyline's segments only (closed: the last point joins
  // the first); pixels farther than reach from all of them are skipped, or
  // filled whole when inside (closed only) says so.
  template <typename Shape>
  void FillNearSegments(const std::vector<Vec2>& points, bool closed, float reach, const Shape& shape,
                        bool fillInside, const Paint& paint, float x0, float y0, float x1, float y1);

  int width_, height_;
  std::vector<float> px_;  // premultiplied RGBA, 0..1
};

}  // namespace siege::engine
