#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Vec3.h"

namespace siege::battle {

// Points filed by ground cell (x and z), so a look around one spot reads the
// few points near it instead of all of them. Each point carries the index its
// owner gave it; Near hands them back in ascending index order.
class UnitGrid {
 public:
  // Wider than any reach asked for: a look touches at most two cells a side.
  static constexpr float kCell = 16;

  void Clear() { entries_.clear(); }
  // A point that is not finite is never near anything and is left out.
  void Add(std::size_t index, engine::Vec3 p);
  // Call once the points are in, before Near.
  void Seal();
  // Appends, ascending, the indices of every point within reach of centre in
  // x and z (and maybe a few a little farther: the caller checks exactly).
  void Near(engine::Vec3 centre, float reach, std::vector<std::size_t>& out) const;

 private:
  struct Entry {
    std::int64_t cz, cx;
    std::size_t index;
  };
  static std::int64_t CellOf(double v);
  std::vector<Entry> entries_;
};

}  // namespace siege::battle
