#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Vec3.h"

namespace siege::engine {

// A lane: a chain of cubic bezier segments, sampled by distance along it.
// Arc length comes from a table built once, so queries are deterministic
// and cheap.
class BezierPath {
 public:
  // Control points: anchor, out-handle, in-handle, anchor, out-handle, … —
  // 3n + 1 points for n >= 1 segments. Throws std::invalid_argument otherwise.
  static BezierPath FromControlPoints(std::vector<Vec3> controlPoints);
  // Straight segments through the points (at least 2).
  static BezierPath FromPolyline(const std::vector<Vec3>& points);

  float Length() const { return length_; }
  std::size_t SegmentCount() const { return segments_.size(); }
  const std::vector<Vec3>& ControlPoints() const { return control_; }
  const Vec3& Start() const { return control_.front(); }
  const Vec3& End() const { return control_.back(); }

  // Clamped to the ends: d <= 0 (or NaN) gives exactly Start(), d >= Length()
  // exactly End(). Inline up to the remembered answers: marching units ask
  // it every frame and most distances were asked before.
  Vec3 PointAtDistance(float distance) const {
    if (!(distance > 0)) return Start();
    // Compared with the float length callers see, so walking to Length() ends exactly on End().
    if (distance >= Length()) return End();
    const Recent* set = &recent_[RecentSet(distance)];
    for (int way = 0; way < kRecentWays; ++way)
      if (set[way].distance == distance) return set[way].point;
    return PointNotRemembered(distance, set);
  }
  // How many answers of PointAtDistance the path remembers: more for a
  // longer lane, within a fixed bound.
  std::size_t RememberedCapacity() const { return recent_.size(); }
  // t in [0, 1] measured by distance, not by curve parameter.
  Vec3 PointAtNormalized(float t) const;
  // Unit tangent in the direction of travel; zero for a path without length.
  Vec3 DirectionAtDistance(float distance) const;
  // Position along the path, in [0, 1], of the point closest to `point`:
  // exactly 0 or 1 when the start or the end is (one of) the closest.
  float ClosestNormalizedPosition(const Vec3& point) const;
  // The same as a distance from the start.
  float ClosestDistance(const Vec3& point) const;

 private:
  struct Sample {
    double t;         // curve parameter inside the segment
    double distance;  // from the path start
  };
  struct Segment {
    double start;  // distance of the segment's first anchor from the path start
    double length;
    std::vector<Sample> samples;  // t from 0 to 1
  };

  explicit BezierPath(std::vector<Vec3> controlPoints);
  void Build();
  // Segment index and parameter of a clamped distance.
  void Locate(double distance, std::size_t& segment, double& t) const;
  double DistanceAt(std::size_t segment, double t) const;

  // A remembered answer of PointAtDistance; NaN marks an empty slot.
  struct Recent {
    float distance;
    Vec3 point;
  };
  // Remembered points of a path, in sets of four. A busy lane is asked 25 to 60
  // distinct distances per unit of its length (a step per frame for each speed
  // and direction), again and again: room for 32 per unit of length keeps most
  // of them, and 64 to 4096 answers bound the memory (1 to 64 KiB a lane).
  static constexpr int kRecentWays = 4;
  static constexpr double kRecentPerLength = 32;
  static constexpr int kRecentMinSetBits = 4;
  static constexpr int kRecentMaxSetBits = 10;
  // The first slot of a distance's set.
  std::size_t RecentSet(float distance) const {
    return ((std::bit_cast<std::uint32_t>(distance) * 2654435761u) >> recentSetShift_) * kRecentWays;
  }
  // PointAtDistance inside the path, for a distance not remembered in its set: computed and remembered.
  Vec3 PointNotRemembered(float distance, const Recent* set) const;

  std::vector<Vec3> control_;
  std::vector<Segment> segments_;
  double totalLength_ = 0;
  float length_ = 0;  // totalLength_ as callers see it, converted once: the walk compares with it every step
  // Answers of PointAtDistance by distance (direct mapped). A pure function's
  // results, so a copy of the path may share them.
  mutable std::vector<Recent> recent_;
  int recentSetBits_ = kRecentMinSetBits;
  int recentSetShift_ = 32 - kRecentMinSetBits;
};

}  // namespace siege::engine
