/*
 * Checks the canvas's drawing shortcuts against slower reference results, pixel by pixel. Shapes
 * are drawn once by the dedicated call and once by Fill with a distance function over a bounding
 * box, on two canvases that start alike and receive the same sequence. Gradients are compared with
 * the paint evaluated at each pixel's centre, and channel rounding with std::lround. All
 * comparisons are exact, so a difference of one step in one channel fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/PixelCanvas.h"

namespace siege::engine {
namespace {

// Every pixel of a against b; names the first that differs.
::testing::AssertionResult SamePixels(const PixelCanvas& a, const PixelCanvas& b) {
  // Walks the size of a, so b has to be at least as large.
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      Color p = a.Pixel(x, y), q = b.Pixel(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << "): " << int(p.r) << "," << int(p.g) << "," << int(p.b) << ","
               << int(p.a) << " against " << int(q.r) << "," << int(q.g) << "," << int(q.b) << ","
               << int(q.a);
    }
  }
  return ::testing::AssertionSuccess();
}

void Bounds(const std::vector<Vec2>& pts, float pad, float& x0, float& y0, float& x1, float& y1) {
  // Starting from inverted extremes lets the first point set all four sides. Points (5, 10) and
  // (55, 50) with a pad of 1 give 4, 9, 56, 51.
  x0 = y0 = std::numeric_limits<float>::max();
  x1 = y1 = std::numeric_limits<float>::lowest();
  for (Vec2 p : pts)
    x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
  x0 -= pad, y0 -= pad, x1 += pad, y1 += pad;
}

float OutlineDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float best = std::numeric_limits<float>::max();
  // j starts at the last point, so the closing edge is measured too. The distance has no sign;
  // callers subtract half the stroke width to make the inside negative.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
    best = std::fmin(best, PixelCanvas::SegmentDistance(p, pts[j], pts[i]));
  return best;
}

// Some colours are translucent, so a pixel blended twice or with slightly different coverage shows
// up.
const Paint kPaints[] = {
    Paint::Solid(Color(200, 60, 40, 230)),
    Paint::Vertical(Color::Rgb(0x2B3A6B), Color::Rgb(0xF0A55A), 2, 50),
    Paint::Linear(Color::Rgb(0x102030), Color(250, 240, 10, 128), {0, 0}, {60, 40}),
    Paint::Radial(Color::Rgb(0xFFFFFF), Color::Rgb(0x303030), {30, 30}, 25),
};

// Polygons, strokes and lines work the distance out only near their edges;
// what they paint must be what the distance at every pixel paints.
TEST(PixelCanvas, EdgeBandFillsPaintWhatThePerPixelDistancePaints) {
  struct Case {
    std::string name;
    std::vector<Vec2> pts;
  };
  const std::vector<Case> cases{
      {"concave, off the canvas", {{-8, 70}, {10, 12.3f}, {24, 40}, {37.5f, 5}, {52, 44}, {70, 70}}},
      {"flat top and bottom edges", {{5, 10}, {55, 10}, {55, 10.5f}, {40, 50}, {5, 50}}},
      {"sliver thinner than a pixel", {{2, 3}, {58, 57}, {58.4f, 57.2f}}},
      {"self-crossing star", {{30, 2}, {42, 55}, {2, 20}, {58, 20}, {18, 55}}},
      {"hills like the home sky",
       {{0, 60}, {0, 31}, {10, 27.6f}, {20, 33.1f}, {30, 25.4f}, {40, 30}, {50, 28}, {60, 32}, {60, 60}}},
  };
  for (const Case& c : cases) {
    for (const Paint& paint : kPaints) {
      SCOPED_TRACE(c.name);
      float x0, y0, x1, y1;

      // The canvases are not cleared between fill, strokes and lines, so both must receive every
      // shape in the same order.
      PixelCanvas fast(60, 60), slow(60, 60);
      fast.Clear(Color(10, 20, 30, 90));
      slow.Clear(Color(10, 20, 30, 90));
      fast.FillPolygon(c.pts, paint);
      Bounds(c.pts, 0, x0, y0, x1, y1);
      slow.Fill([&](Vec2 p) { return PixelCanvas::PolygonDistance(p, c.pts); }, paint, x0, y0, x1, y1);
      EXPECT_TRUE(SamePixels(fast, slow)) << "fill";

      for (float width : {0.4f, 1.0f, 3.5f}) {
        fast.StrokePolygon(c.pts, width, paint);
        // Padding by the whole width leaves room beyond the half width that the stroke covers on
        // each side.
        Bounds(c.pts, width, x0, y0, x1, y1);
        slow.Fill([&](Vec2 p) { return OutlineDistance(p, c.pts) - width / 2; }, paint, x0, y0, x1, y1);
        EXPECT_TRUE(SamePixels(fast, slow)) << "stroke " << width;
      }

      // Lines join consecutive points only, without the closing edge that the stroke has.
      for (size_t i = 1; i < c.pts.size(); ++i) {
        Vec2 a = c.pts[i - 1], b = c.pts[i];
        float h = 1.3f;
        // Line takes the full width, 2.6, while the distance below is reduced by the half width h.
        fast.Line(a, b, 2 * h, paint);
        slow.Fill([&](Vec2 p) { return PixelCanvas::SegmentDistance(p, a, b) - h; }, paint,
                  std::fmin(a.x, b.x) - h, std::fmin(a.y, b.y) - h, std::fmax(a.x, b.x) + h,
                  std::fmax(a.y, b.y) + h);
      }
      fast.Line({20, 20}, {20, 20}, 6, paint);  // a dot
      // A segment of no length measures the distance to its point, so width 6 gives a disc of
      // radius 3 inside 17 to 23.
      slow.Fill(
          [](Vec2 p) {
            return PixelCanvas::SegmentDistance(p, {20, 20}, {20, 20}) - 3;
          },
          paint, 17, 17, 23, 23);
      EXPECT_TRUE(SamePixels(fast, slow)) << "lines";
    }
  }
}

// A gradient's colour is worked out once a row where it cannot change along
// the row; every pixel of an opaque full cover is still the paint at its centre.
TEST(PixelCanvas, GradientsGiveEachPixelThePaintAtItsCentre) {
  const Paint paints[] = {
      Paint::Vertical(Color::Rgb(0x2B3A6B), Color::Rgb(0xF0A55A), 0, 30),
      Paint::Linear(Color::Rgb(0x102030), Color::Rgb(0xFAF00A), {0, 0}, {40, 12}),
      Paint::Linear(Color::Rgb(0x102030), Color::Rgb(0xFAF00A), {0, 5}, {40, 5}),  // horizontal
      Paint::Radial(Color::Rgb(0xFFFFFF), Color::Rgb(0x303030), {20, 20}, 15),
  };
  for (const Paint& paint : paints) {
    PixelCanvas c(40, 40);
    // Corner radius 0 over the whole canvas covers each pixel fully, so no edge blending disturbs
    // the colours.
    c.FillRoundRect(0, 0, 40, 40, 0, paint);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Pixel (0, 0) is sampled at (0.5, 0.5), not at its corner.
        Color want = paint.At({x + 0.5f, y + 0.5f}), got = c.Pixel(x, y);
        ASSERT_TRUE(want.r == got.r && want.g == got.g && want.b == got.b && got.a == 255)
            << "pixel (" << x << "," << y << ")";
      }
    }
  }
}

TEST(Color, RoundChannelRoundsHalvesUpAsLroundDoes) {
  // Values next to a half catch naive rounding: 0.49999997 + 0.5 becomes 1 in float although the
  // answer is 0. Exact halves go up, so 2.5 gives 3.
  for (float v : {0.0f, 0.49999997f, 0.5f, 1.5f, 2.5f, 127.49999f, 127.5f, 254.5f, 254.99998f, 255.0f}) {
    EXPECT_EQ(Color::RoundChannel(v), std::lround(v)) << v;
  }
  // Steps of 1/64 are exact in float, so the sweep from 0 to 255 meets every half precisely.
  for (int i = 0; i <= 255 * 64; ++i) {
    float v = i / 64.0f;
    ASSERT_EQ(Color::RoundChannel(v), std::lround(v)) << v;
  }
}

}  // namespace
}  // namespace siege::engine
