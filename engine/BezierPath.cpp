/*
 * Measures chains of cubic curves by distance travelled instead of by curve parameter. Build
 * integrates the speed of each segment into a table of running distances. Locate turns a distance
 * back into a segment and parameter through that table, and DistanceAt does the reverse. Point and
 * direction queries rest on Locate, while the closest-point search works on parameters and
 * converts its result with DistanceAt. The maths runs in double and is narrowed to float for
 * callers.
 */
#include "engine/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace siege::engine {
namespace {

// Intervals per segment of the arc-length table; each is integrated with
// 5-point Gauss–Legendre, which is far below 0.1 % error for any lane shape.
constexpr int kIntervals = 32;

struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 ToD(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToF(const D3& v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
double Norm(const D3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double Dist2(const D3& a, const D3& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

struct Cubic {
  D3 p0, c0, c1, p1;

  D3 At(double t) const {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c0.x + c * c1.x + d * p1.x, a * p0.y + b * c0.y + c * c1.y + d * p1.y,
            a * p0.z + b * c0.z + c * c1.z + d * p1.z};
  }
  // The weighted differences of neighbouring control points. Its norm is the distance covered per
  // unit of t, which Arc integrates and Locate uses as the slope for Newton.
  D3 Derivative(double t) const {
    const double u = 1 - t;
    const double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
    return {a * (c0.x - p0.x) + b * (c1.x - c0.x) + c * (p1.x - c1.x),
            a * (c0.y - p0.y) + b * (c1.y - c0.y) + c * (p1.y - c1.y),
            a * (c0.z - p0.z) + b * (c1.z - c0.z) + c * (p1.z - c1.z)};
  }
  double Speed(double t) const { return Norm(Derivative(t)); }
  // Arc length between parameters a <= b.
  double Arc(double a, double b) const {
    static constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                         0.9061798459386640};
    static constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                           0.2369268850561891, 0.2369268850561891};
    if (b <= a) return 0;
    // The nodes are meant for -1 to 1, so they are scaled by half and shifted to mid. The weights
    // add up to 2, so a constant speed v gives v * (b - a).
    const double half = (b - a) / 2, mid = (a + b) / 2;
    double sum = 0;
    for (int i = 0; i < 5; ++i) sum += kWeights[i] * Speed(mid + half * kNodes[i]);
    return sum * half;
  }
};

// Neighbouring segments share an anchor, hence the step of three: segment 0 reads points 0 to 3,
// segment 1 reads 3 to 6.
Cubic SegmentCurve(const std::vector<Vec3>& control, std::size_t segment) {
  const std::size_t i = segment * 3;
  return {ToD(control[i]), ToD(control[i + 1]), ToD(control[i + 2]), ToD(control[i + 3])};
}

double IntervalStart(int i) { return static_cast<double>(i) / kIntervals; }

}  // namespace

BezierPath::BezierPath(std::vector<Vec3> controlPoints) : control_(std::move(controlPoints)) {
  // Sizes 4, 7, 10 and so on pass. The minimum is tested first because size() - 1 wraps around for
  // an empty list.
  if (control_.size() < 4 || (control_.size() - 1) % 3 != 0)
    throw std::invalid_argument("bezier path needs 3n+1 control points (n >= 1), got " +
                                std::to_string(control_.size()));
  for (std::size_t i = 0; i < control_.size(); ++i) {
    const Vec3& p = control_[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      throw std::invalid_argument("bezier path control point " + std::to_string(i) + " is not finite");
  }
  Build();
}

BezierPath BezierPath::FromControlPoints(std::vector<Vec3> controlPoints) {
  return BezierPath(std::move(controlPoints));
}

BezierPath BezierPath::FromPolyline(const std::vector<Vec3>& points) {
  if (points.size() < 2)
    throw std::invalid_argument("polyline path needs at least 2 points, got " +
                                std::to_string(points.size()));
  // Each further point adds three entries, so 3 points become 7 control points and two segments.
  std::vector<Vec3> control{points.front()};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec3 a = points[i - 1], b = points[i];
    // Handles at thirds keep the parameter proportional to distance.
    control.push_back(Lerp(a, b, 1.0f / 3.0f));
    control.push_back(Lerp(a, b, 2.0f / 3.0f));
    control.push_back(b);
  }
  return BezierPath(std::move(control));
}

void BezierPath::Build() {
  const std::size_t count = (control_.size() - 1) / 3;
  segments_.clear();
  segments_.reserve(count);
  double distance = 0;
  for (std::size_t s = 0; s < count; ++s) {
    const Cubic curve = SegmentCurve(control_, s);
    Segment seg;
    seg.start = distance;
    seg.samples.reserve(kIntervals + 1);
    // The running distance is carried over from the previous segment, so the tables join without a
    // gap.
    seg.samples.push_back({0.0, distance});
    for (int i = 1; i <= kIntervals; ++i) {
      distance += curve.Arc(IntervalStart(i - 1), IntervalStart(i));
      seg.samples.push_back({IntervalStart(i), distance});
    }
    seg.length = distance - seg.start;
    segments_.push_back(std::move(seg));
  }
  totalLength_ = distance;
  length_ = static_cast<float>(totalLength_);
  recentSetBits_ = kRecentMinSetBits;
  // Doubles the number of sets until the slots cover the wanted count or the cap is hit. A length
  // of 20 wants 640 slots: 7 bits give 512, so it settles on 8 bits and 1024 slots.
  while (recentSetBits_ < kRecentMaxSetBits &&
         static_cast<double>(kRecentWays << recentSetBits_) < totalLength_ * kRecentPerLength)
    ++recentSetBits_;
  // RecentSet keeps the top recentSetBits_ bits of its hash, so 8 bits mean a shift of 24 and sets
  // 0 to 255. The shift and the size of recent_ must change together, or lookups run past the end.
  recentSetShift_ = 32 - recentSetBits_;
  recent_.assign(std::size_t{kRecentWays} << recentSetBits_,
                 Recent{std::numeric_limits<float>::quiet_NaN(), {}});
}

double BezierPath::DistanceAt(std::size_t segment, double t) const {
  const Segment& seg = segments_[segment];
  // t = 1 would give interval 32, one too many; the clamp puts it in the last interval, whose end
  // it is.
  const int i = std::clamp(static_cast<int>(t * kIntervals), 0, kIntervals - 1);
  return seg.samples[i].distance + SegmentCurve(control_, segment).Arc(seg.samples[i].t, t);
}

void BezierPath::Locate(double distance, std::size_t& segment, double& t) const {
  distance = std::clamp(distance, 0.0, totalLength_);
  // The first segment with length that reaches the distance; zero-length
  // segments have no direction to offer.
  segment = segments_.size() - 1;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    // A distance exactly on a joint belongs to the earlier segment.
    if (segments_[s].length > 0 && segments_[s].start + segments_[s].length >= distance) {
      segment = s;
      break;
    }
  }
  const Segment& seg = segments_[segment];
  // Only the fallback to the last segment can get here, for instance when all control points
  // coincide.
  if (seg.length <= 0) {
    t = 0;
    return;
  }
  // The search skips the first sample so that after - 1 exists. At the segment's end no sample
  // lies beyond the distance, and the last interval is taken.
  auto after = std::upper_bound(seg.samples.begin() + 1, seg.samples.end(), distance,
                                [](double d, const Sample& s) { return d < s.distance; });
  if (after == seg.samples.end()) --after;
  const Sample& lo = *(after - 1);
  const Sample& hi = *after;
  double a = lo.t, b = hi.t;
  const double span = hi.distance - lo.distance;
  // The first guess treats speed as constant within the interval; a span of zero would divide by
  // zero.
  t = span > 0 ? a + (b - a) * (distance - lo.distance) / span : a;
  // Newton on the arc length inside the interval, kept in its bracket.
  const Cubic curve = SegmentCurve(control_, segment);
  const double tolerance = 1e-12 * std::max(1.0, totalLength_);
  for (int iter = 0; iter < 12; ++iter) {
    const double f = lo.distance + curve.Arc(lo.t, t) - distance;
    if (std::abs(f) <= tolerance) break;
    // Arc length grows with t, so a positive error means t is too far and becomes the upper bound,
    // otherwise the lower one.
    if (f > 0)
      b = t;
    else
      a = t;
    const double speed = curve.Speed(t);
    double next = speed > 0 ? t - f / speed : (a + b) / 2;
    // A step that leaves the bracket is replaced by halving it, as happens near points where the
    // speed almost vanishes. Written as a negation, the test catches NaN too.
    if (!(next > a && next < b)) next = (a + b) / 2;
    t = next;
  }
}

// Although const, this writes to recent_, so threads that share a path must not query points at
// the same time without a lock.
Vec3 BezierPath::PointNotRemembered(float distance, const Recent* found) const {
  // Units of one send walk a lane on the same sums of the same steps, side by
  // side and wave after wave: most distances asked were asked before.
  Recent* set = recent_.data() + (found - recent_.data());
  std::size_t segment;
  double t;
  Locate(distance, segment, t);
  const Vec3 point = ToF(SegmentCurve(control_, segment).At(t));
  // The newest first; the oldest of the set goes.
  std::copy_backward(set, set + kRecentWays - 1, set + kRecentWays);
  // Lookups do not reorder a set, so the entry dropped is the one stored longest ago, even if it
  // was just used.
  set[0] = {distance, point};
  return point;
}

Vec3 BezierPath::PointAtNormalized(float t) const {
  // The negated test also sends NaN to the start. Both ends are returned as stored, without
  // rounding from the curve.
  if (!(t > 0)) return Start();
  if (t >= 1) return End();
  return PointAtDistance(static_cast<float>(t * totalLength_));
}

Vec3 BezierPath::DirectionAtDistance(float distance) const {
  if (totalLength_ <= 0) return {};
  std::size_t segment;
  double t;
  // NaN would pass through the clamp in Locate unchanged, so it is turned into the start here.
  Locate(std::isnan(distance) ? 0.0 : static_cast<double>(distance), segment, t);
  const Cubic curve = SegmentCurve(control_, segment);
  D3 d = curve.Derivative(t);
  double len = Norm(d);
  if (len < 1e-12) {
    // A handle on its anchor: the tangent vanishes there, so look a step either side.
    const double h = 1e-4;
    // The parameters are kept within the segment: at t = 0 the chord runs from 0 to 0.0001.
    const D3 a = curve.At(std::max(0.0, t - h)), b = curve.At(std::min(1.0, t + h));
    d = {b.x - a.x, b.y - a.y, b.z - a.z};
    len = Norm(d);
  }
  // Even the chord can have no length; the straight line from start to end then gives the
  // direction.
  if (len <= 0) return (End() - Start()).Normalized();
  return ToF({d.x / len, d.y / len, d.z / len});
}

float BezierPath::ClosestDistance(const Vec3& point) const {
  const D3 q = ToD(point);
  // Coarse pass over the table's sample points.
  std::size_t bestSeg = 0;
  int bestIndex = 0;
  double best = INFINITY;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    const Cubic curve = SegmentCurve(control_, s);
    for (int i = 0; i <= kIntervals; ++i) {
      // Squared distances order the same way as real ones and save the root.
      const double d2 = Dist2(curve.At(IntervalStart(i)), q);
      if (d2 < best) {
        best = d2;
        bestSeg = s;
        bestIndex = i;
      }
    }
  }
  // Refine in the intervals touching the best sample, also across a segment joint.
  struct Range {
    std::size_t segment;
    int interval;
  };
  std::vector<Range> ranges;
  // A best sample 5 is refined in intervals 4 and 5. On the last sample of a segment, the first
  // interval of the next one is searched as well.
  if (bestIndex > 0) ranges.push_back({bestSeg, bestIndex - 1});
  if (bestIndex < kIntervals) ranges.push_back({bestSeg, bestIndex});
  if (bestIndex == 0 && bestSeg > 0) ranges.push_back({bestSeg - 1, kIntervals - 1});
  if (bestIndex == kIntervals && bestSeg + 1 < segments_.size()) ranges.push_back({bestSeg + 1, 0});

  double bestDistance = DistanceAt(bestSeg, IntervalStart(bestIndex));
  for (const Range& r : ranges) {
    const Cubic curve = SegmentCurve(control_, r.segment);
    double a = IntervalStart(r.interval), b = IntervalStart(r.interval + 1);
    // Golden-section search: each round cuts off the part beyond the worse probe and reuses the
    // other, so it costs one new curve point. After 48 rounds the interval is about 1e-10 of its
    // width.
    constexpr double kInvPhi = 0.6180339887498949;
    double x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
    double f1 = Dist2(curve.At(x1), q), f2 = Dist2(curve.At(x2), q);
    for (int iter = 0; iter < 48; ++iter) {
      if (f1 <= f2) {
        b = x2;
        x2 = x1;
        f2 = f1;
        x1 = b - kInvPhi * (b - a);
        f1 = Dist2(curve.At(x1), q);
      } else {
        a = x1;
        x1 = x2;
        f1 = f2;
        x2 = a + kInvPhi * (b - a);
        f2 = Dist2(curve.At(x2), q);
      }
    }
    const double t = (a + b) / 2;
    const double d2 = Dist2(curve.At(t), q);
    // Only a strictly nearer point replaces the sample, and only then is the arc length worked
    // out.
    if (d2 < best) {
      best = d2;
      bestDistance = DistanceAt(r.segment, t);
    }
  }
  // The ends win ties, so a unit standing on an end reads exactly 0 or 1;
  // the end first, as arriving is what callers test.
  if (Dist2(ToD(End()), q) <= best) return Length();
  if (Dist2(ToD(Start()), q) <= best) return 0.0f;
  return std::min(static_cast<float>(std::clamp(bestDistance, 0.0, totalLength_)), Length());
}

float BezierPath::ClosestNormalizedPosition(const Vec3& point) const {
  // Without length, start and end are the same place, and the unit counts as arrived.
  if (totalLength_ <= 0) return 1.0f;
  const float d = ClosestDistance(point);
  // Compared with the same float that ClosestDistance returns for the end, because dividing it by
  // the double length could land just below 1.
  if (d >= Length()) return 1.0f;
  if (d <= 0) return 0.0f;
  return std::clamp(static_cast<float>(d / totalLength_), 0.0f, 1.0f);
}

}  // namespace siege::engine
