#include "battle/units/UnitGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace siege::battle {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Whatever the points and the look, every point within reach (by the float
// test the callers make) comes back, once each, in ascending index order.
TEST(UnitGrid, NearFindsEveryPointWithinReachInIndexOrder) {
  struct Look {
    const char* name;
    engine::Vec3 centre;
    float reach;
  };
  const Look looks[] = {
      {"on a cell corner", {16, 0, 16}, 6},
      {"just inside a cell", {15.999f, 0, -0.001f}, 6},
      {"far from the origin, where float steps are coarse", {1e6f, 0, -1e6f}, 6},
      {"a reach wider than a cell", {0, 0, 0}, 40},
      {"no reach", {5, 0, 5}, 0},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    const engine::Vec3 c = look.centre;
    // A lattice around the centre with points on and just past the reach,
    // the cell borders in between, and then points no look may find.
    std::vector<engine::Vec3> points;
    const float r = look.reach;
    const float offsets[] = {-r - 1, std::nextafter(-r, -kInf), -r, -r / 2, 0, r / 2, r, std::nextafter(r, kInf),
                             r + 1};
    for (float dz : offsets)
      for (float dx : offsets) points.push_back({c.x + dx, 0, c.z + dz});
    for (float border : {-16.f, 0.f, 16.f, 32.f}) points.push_back({border, 0, border});
    points.push_back({kNaN, 0, c.z});
    points.push_back({c.x, 0, kInf});
    points.push_back({3e38f, 0, -3e38f});

    UnitGrid grid;
    // Filed back to front, so the order handed back is the grid's doing.
    for (std::size_t i = points.size(); i-- > 0;) grid.Add(i, points[i]);
    grid.Seal();
    std::vector<std::size_t> found{999};  // appended to, not replaced
    grid.Near(c, r, found);

    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), 999u);
    found.erase(found.begin());
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a point came back twice";
    for (std::size_t i = 0; i < points.size(); ++i) {
      const bool within = std::abs(points[i].x - c.x) <= r && std::abs(points[i].z - c.z) <= r;
      const bool listed = std::find(found.begin(), found.end(), i) != found.end();
      if (within) EXPECT_TRUE(listed) << "point " << i;
      if (!std::isfinite(points[i].x) || !std::isfinite(points[i].z) || std::abs(points[i].x) > 1e30f)
        EXPECT_FALSE(listed) << "point " << i;
    }
  }
}

// A look that cannot find anything returns nothing; a reach of
// the whole float range does not walk every row of cells.
TEST(UnitGrid, LooksThatFindNothingOrEverything) {
  UnitGrid grid;
  grid.Add(0, {0, 0, 0});
  grid.Add(1, {500, 7, -500});
  grid.Seal();
  struct Case {
    const char* name;
    engine::Vec3 centre;
    float reach;
    std::vector<std::size_t> expect;
  };
  const Case cases[] = {
      {"centre not a number", {kNaN, 0, 0}, 6, {}},
      {"centre at infinity", {0, 0, kInf}, 6, {}},
      {"reach not a number", {0, 0, 0}, kNaN, {}},
      {"negative reach", {0, 0, 0}, -1, {}},
      {"the widest reach", {0, 0, 0}, std::numeric_limits<float>::max(), {0, 1}},
      {"the height is not looked at", {500, -100, -500}, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> found;
    grid.Near(c.centre, c.reach, found);
    EXPECT_EQ(found, c.expect);
  }
  grid.Clear();
  grid.Seal();
  std::vector<std::size_t> found;
  grid.Near({0, 0, 0}, 6, found);
  EXPECT_TRUE(found.empty()) << "a cleared grid holds nothing";
}

}  // namespace
}  // namespace siege::battle
