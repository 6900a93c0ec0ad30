#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/BezierPath.h"

using namespace siege::engine;

namespace {

// A curved lane on the ground plane, two segments.
BezierPath CurvedLane() {
  return BezierPath::FromControlPoints(
      {{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {20, 0, 20}, {20, 0, 30}, {5, 0, 40}, {-10, 0, 30}});
}

// Independent reference: a very fine polyline of the same cubics.
double ReferenceLength(const std::vector<Vec3>& cp) {
  double total = 0;
  for (std::size_t s = 0; s + 3 < cp.size(); s += 3) {
    auto at = [&](double t) {
      const double u = 1 - t;
      double r[3];
      const float* p[4] = {&cp[s].x, &cp[s + 1].x, &cp[s + 2].x, &cp[s + 3].x};
      for (int k = 0; k < 3; ++k)
        r[k] = u * u * u * p[0][k] + 3 * u * u * t * p[1][k] + 3 * u * t * t * p[2][k] + t * t * t * p[3][k];
      return std::array<double, 3>{r[0], r[1], r[2]};
    };
    auto prev = at(0);
    const int n = 200000;
    for (int i = 1; i <= n; ++i) {
      auto cur = at(static_cast<double>(i) / n);
      total += std::sqrt((cur[0] - prev[0]) * (cur[0] - prev[0]) + (cur[1] - prev[1]) * (cur[1] - prev[1]) +
                         (cur[2] - prev[2]) * (cur[2] - prev[2]));
      prev = cur;
    }
  }
  return total;
}

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(BezierPath, StraightSegmentIsMeasuredByDistanceNotParameter) {
  // Handles bunched near the ends: the curve parameter runs unevenly, the
  // distance must not.
  auto lane = BezierPath::FromControlPoints({{0, 0, 0}, {1, 0, 0}, {9, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(lane.Length(), 10.0f, 1e-4f);
  for (float d : {1.0f, 2.5f, 5.0f, 9.0f}) ExpectNear(lane.PointAtDistance(d), {d, 0, 0}, 1e-4f);
  ExpectNear(lane.PointAtNormalized(0.25f), {2.5f, 0, 0}, 1e-4f);
  ExpectNear(lane.DirectionAtDistance(5), {1, 0, 0}, 1e-5f);
}

TEST(BezierPath, PolylineLengthAndPoints) {
  auto lane = BezierPath::FromPolyline({{0, 0, 0}, {3, 0, 4}, {3, 0, 10}});
  EXPECT_EQ(lane.SegmentCount(), 2u);
  EXPECT_NEAR(lane.Length(), 11.0f, 1e-4f);
  ExpectNear(lane.PointAtDistance(5.0f), {3, 0, 4}, 1e-4f);
  ExpectNear(lane.PointAtDistance(8.0f), {3, 0, 7}, 1e-4f);
  ExpectNear(lane.DirectionAtDistance(8.0f), {0, 0, 1}, 1e-5f);
}

TEST(BezierPath, CurvedLengthWithinATenthOfAPercent) {
  auto lane = CurvedLane();
  const double reference = ReferenceLength(lane.ControlPoints());
  EXPECT_NEAR(lane.Length(), reference, reference * 1e-3);
  EXPECT_NEAR(lane.Length(), reference, reference * 1e-5) << "the table is in fact much finer";
  // Equal steps of distance give equal chords where the lane is nearly straight locally.
  const float step = 0.01f;
  for (float d = 0; d < lane.Length() - step; d += lane.Length() / 37)
    EXPECT_NEAR(Distance(lane.PointAtDistance(d), lane.PointAtDistance(d + step)), step, step * 1e-2) << d;
}

TEST(BezierPath, DistancesClampToExactEnds) {
  auto lane = CurvedLane();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float d : {-5.0f, 0.0f, -0.0f, -inf, nan}) EXPECT_EQ(lane.PointAtDistance(d), lane.Start()) << d;
  for (float d : {lane.Length(), lane.Length() + 1, inf}) EXPECT_EQ(lane.PointAtDistance(d), lane.End()) << d;
  EXPECT_EQ(lane.PointAtNormalized(0), lane.Start());
  EXPECT_EQ(lane.PointAtNormalized(1), lane.End());
  EXPECT_EQ(lane.PointAtNormalized(2), lane.End());
  EXPECT_EQ(lane.End(), (Vec3{-10, 0, 30}));
}

TEST(BezierPath, ClosestPositionIsExactlyZeroOrOneAtTheEnds) {
  auto lane = CurvedLane();
  struct Case {
    const char* name;
    Vec3 point;
    float expected;
  };
  const Case cases[] = {
      {"start", lane.Start(), 0.0f},
      {"end", lane.End(), 1.0f},
      {"behind the start", {-5, 0, 0}, 0.0f},
      {"past the end", {-14.5f, 0, 27}, 1.0f},
      {"end point as walked to", lane.PointAtDistance(lane.Length()), 1.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(lane.ClosestNormalizedPosition(c.point), c.expected) << c.name;
}

TEST(BezierPath, ClosestPositionFindsPointsAlongTheLane) {
  auto lane = CurvedLane();
  for (float t : {0.05f, 0.3f, 0.49f, 0.5f, 0.51f, 0.75f, 0.97f}) {
    const Vec3 p = lane.PointAtNormalized(t);
    EXPECT_NEAR(lane.ClosestNormalizedPosition(p), t, 1e-5f) << t;
  }
  // A unit walking beside a straight lane is placed by its foot point.
  auto straight = BezierPath::FromPolyline({{0, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(straight.ClosestNormalizedPosition({5, 0, 1.5f}), 0.5f, 1e-6f);
  EXPECT_NEAR(straight.ClosestDistance({2, 3, -1.5f}), 2.0f, 1e-5f);
}

TEST(BezierPath, HandleOnItsAnchorStillHasADirection) {
  auto lane = BezierPath::FromControlPoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0, 0, 10}});
  EXPECT_NEAR(lane.Length(), 10.0f, 1e-4f);
  ExpectNear(lane.DirectionAtDistance(0), {0, 0, 1}, 1e-4f);
  ExpectNear(lane.DirectionAtDistance(lane.Length()), {0, 0, 1}, 1e-4f);
}

TEST(BezierPath, ZeroLengthLaneIsSafe) {
  auto lane = BezierPath::FromPolyline({{2, 0, 2}, {2, 0, 2}});
  EXPECT_EQ(lane.Length(), 0.0f);
  EXPECT_EQ(lane.PointAtDistance(1), (Vec3{2, 0, 2}));
  EXPECT_EQ(lane.DirectionAtDistance(0), Vec3{});
  EXPECT_EQ(lane.ClosestNormalizedPosition({5, 0, 5}), 1.0f) << "standing on it counts as arrived";
}

TEST(BezierPath, BadControlPointsAreRejected) {
  EXPECT_THROW(BezierPath::FromControlPoints({}), std::invalid_argument);
  EXPECT_THROW(BezierPath::FromControlPoints({{0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(BezierPath::FromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(BezierPath::FromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}),
               std::invalid_argument);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(BezierPath::FromControlPoints({{0, 0, 0}, {nan, 0, 0}, {2, 0, 0}, {3, 0, 0}}),
               std::invalid_argument);
  EXPECT_THROW(BezierPath::FromPolyline({{0, 0, 0}}), std::invalid_argument);
}

TEST(BezierPath, RepeatedDistancesGiveTheSamePointsAsAFreshPath) {
  // Units walk the same sums of steps again and again: points asked before,
  // and distances that shared a remembered slot and pushed each other out,
  // must match a path that never saw them.
  struct Case {
    const char* name;
    std::vector<Vec3> control;
    int distinct;  // distances asked, each several times
    float step;
    bool moreThanRemembered;
  };
  const std::vector<Vec3> shortLane{{0, 0, 0}, {0.5f, 0, 0.2f}, {1, 0, 0.4f}, {1.5f, 0, 0}};
  const Case cases[] = {
      // Far more distances than slots: every set overflows and drops its oldest.
      {"short lane, crowded", shortLane, 3000, 0.0005f, true},
      {"curved lane, crowded", CurvedLane().ControlPoints(), 9000, 0.0057f, true},
      // Fewer distances than slots: what is remembered stays.
      {"curved lane, roomy", CurvedLane().ControlPoints(), 300, 0.17f, false},
  };
  for (const Case& c : cases) {
    const BezierPath lane = BezierPath::FromControlPoints(c.control);
    ASSERT_EQ(static_cast<std::size_t>(c.distinct) > lane.RememberedCapacity(), c.moreThanRemembered)
        << c.name;
    std::vector<float> distances;
    for (int i = 1; i <= c.distinct; ++i) distances.push_back(static_cast<float>(i) * c.step);
    ASSERT_LT(distances.back(), lane.Length()) << c.name;
    // Each distance the first ask of a path of its own.
    std::vector<Vec3> fresh;
    for (float d : distances) fresh.push_back(BezierPath::FromControlPoints(c.control).PointAtDistance(d));
    // Forward, backward (the newest first, the evicted last) and forward again,
    // as sends walk a lane both ways.
    std::vector<std::size_t> asks;
    for (std::size_t i = 0; i < distances.size(); ++i) asks.push_back(i);
    for (std::size_t i = distances.size(); i-- > 0;) asks.push_back(i);
    for (std::size_t i = 0; i < distances.size(); ++i) asks.push_back(i);
    for (std::size_t i : asks) {
      const Vec3 seen = lane.PointAtDistance(distances[i]);
      ASSERT_EQ(seen.x, fresh[i].x) << c.name << " at " << distances[i];
      ASSERT_EQ(seen.y, fresh[i].y) << c.name << " at " << distances[i];
      ASSERT_EQ(seen.z, fresh[i].z) << c.name << " at " << distances[i];
    }
    const BezierPath copy = lane;
    EXPECT_EQ(copy.PointAtDistance(distances[7]).x, lane.PointAtDistance(distances[7]).x) << c.name;
  }
}

TEST(BezierPath, RememberedPointsGrowWithTheLaneWithinABound) {
  auto straight = [](float length) { return BezierPath::FromPolyline({{0, 0, 0}, {length, 0, 0}}); };
  const std::size_t tiny = straight(0.5f).RememberedCapacity();
  const std::size_t busy = straight(24).RememberedCapacity();
  const std::size_t huge = straight(1e6f).RememberedCapacity();
  EXPECT_GT(tiny, 0u);
  // A lane of 24 is walked on about 25 to 60 distinct distances per unit of length.
  EXPECT_GE(busy, std::size_t{24 * 32});
  EXPECT_GT(busy, tiny);
  EXPECT_LE(huge, std::size_t{4096});
  EXPECT_EQ(straight(2e6f).RememberedCapacity(), huge);
  EXPECT_EQ(BezierPath::FromPolyline({{1, 0, 1}, {1, 0, 1}}).RememberedCapacity(), tiny);
}
