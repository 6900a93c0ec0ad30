#include "battle/units/UnitGrid.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace siege::battle {

namespace {

// Keeps the float rounding of the callers' exact checks on the safe side.
constexpr double kMargin = 1;
// Far outside any map; keeps the cell numbers in range of an integer.
constexpr double kFarthestCell = 1e12;

bool Before(std::int64_t az, std::int64_t ax, std::size_t ai, std::int64_t bz, std::int64_t bx, std::size_t bi) {
  return std::tie(az, ax, ai) < std::tie(bz, bx, bi);
}

}  // namespace

std::int64_t UnitGrid::CellOf(double v) {
  return static_cast<std::int64_t>(std::clamp(std::floor(v / kCell), -kFarthestCell, kFarthestCell));
}

void UnitGrid::Add(std::size_t index, engine::Vec3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
  entries_.push_back({CellOf(p.z), CellOf(p.x), index});
}

void UnitGrid::Seal() {
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return Before(a.cz, a.cx, a.index, b.cz, b.cx, b.index); });
}

void UnitGrid::Near(engine::Vec3 centre, float reach, std::vector<std::size_t>& out) const {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.z) || !(reach >= 0)) return;
  const double r = static_cast<double>(reach) + kMargin;
  const std::int64_t x0 = CellOf(centre.x - r), x1 = CellOf(centre.x + r);
  const std::int64_t z0 = CellOf(centre.z - r), z1 = CellOf(centre.z + r);
  // The first entry at or after cell (z, x): rows without points are skipped, however wide the reach.
  auto seek = [&](auto from, std::int64_t z, std::int64_t x) {
    return std::lower_bound(from, entries_.end(), 0, [&](const Entry& e, int) {
      return Before(e.cz, e.cx, e.index, z, x, 0);
    });
  };
  const std::size_t first = out.size();
  for (auto it = seek(entries_.begin(), z0, x0); it != entries_.end() && it->cz <= z1;) {
    if (it->cx < x0) {
      it = seek(it, it->cz, x0);
    } else if (it->cx > x1) {
      it = seek(it, it->cz + 1, x0);
    } else {
      out.push_back(it->index);
      ++it;
    }
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace siege::battle
