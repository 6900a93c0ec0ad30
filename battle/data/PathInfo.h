#pragma once

#include <cstddef>
#include <vector>

#include "battle/data/RouteVersion.h"

namespace siege::engine {
class BezierPath;
}

namespace siege::battle {

class BuildBaseMgr;

// One lane as a building sees it: the neighbour at the far end and the curve.
struct PathInfo {
  BuildBaseMgr* m_Pos = nullptr;
  const engine::BezierPath* m_Path = nullptr;
};

// A building's lanes. Read like a vector; a lane is added as the map is laid
// and dropped when the building at its far end goes. Either moves the route
// version on so remembered routes are found again.
class NearbyLanes {
 public:
  using const_iterator = std::vector<PathInfo>::const_iterator;
  void push_back(const PathInfo& info) {
    lanes_.push_back(info);
    RouteVersion::Bump();
  }
  // Drops the lanes to other.
  void RemoveTo(const BuildBaseMgr* other) {
    if (std::erase_if(lanes_, [other](const PathInfo& p) { return p.m_Pos == other; }) > 0) RouteVersion::Bump();
  }
  const_iterator begin() const { return lanes_.begin(); }
  const_iterator end() const { return lanes_.end(); }
  std::size_t size() const { return lanes_.size(); }
  bool empty() const { return lanes_.empty(); }
  const PathInfo& front() const { return lanes_.front(); }
  const PathInfo& operator[](std::size_t i) const { return lanes_[i]; }

 private:
  std::vector<PathInfo> lanes_;
};

}  // namespace siege::battle
