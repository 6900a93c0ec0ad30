#include "battle/data/UnitGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/units/BattleObjectPool.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;
using testing::BuildTestUnit;

constexpr float kHalf = 6;  // a garrison box's half width

bool InBox(const ISoldierPathFinding& u, engine::Vec3 c) {
  const engine::Vec3 p = u.GetPosition();
  return std::abs(p.x - c.x) <= kHalf && std::abs(p.z - c.z) <= kHalf;
}

class SoldierGrid : public BuildBattleFixture {
 protected:
  SoldierGrid() { pool = root->AddComponent<BattleObjectPool>(); }

  // A pooled unit is kept by the pool when it dies; another is freed.
  BuildTestUnit* Join(BuildBelong side, engine::Vec3 at, bool pooled = true) {
    auto* u = engine.CreateObject("unit", root)->AddComponent<BuildTestUnit>();
    if (pooled) u->KeepOnDestroy(pool, pool);
    u->m_BelongType = side;
    u->SetPosition(at);
    registry->OnAddSoldiers(u);
    return u;
  }
  // What the registry's lists hold in a box, walked in full: sides in the
  // boxes' order, each list in its own.
  std::vector<const ISoldierPathFinding*> Walk(engine::Vec3 c) const {
    std::vector<const ISoldierPathFinding*> out;
    for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
      registry->ForEachSoldier(side, [&](const ISoldierPathFinding* u) {
        if (InBox(*u, c)) out.push_back(u);
      });
    return out;
  }
  std::vector<const ISoldierPathFinding*> Near(engine::Vec3 c) {
    registry->SoldierGrid().Near(
        c.x - kHalf, c.x + kHalf, c.z - kHalf, c.z + kHalf,
        [&](const ISoldierPathFinding& u, BuildBelong) { return InBox(u, c); }, found);
    std::vector<const ISoldierPathFinding*> out;
    for (const UnitGrid::Found& f : found) out.push_back(f.unit);
    return out;
  }
  // Boxes on and around the squares' borders, and out past the grid's edge.
  void ExpectSameEverywhere() {
    int met = 0;
    for (float x : {-1030.f, -16.f, -6.f, 0.f, 6.f, 10.f, 16.f, 22.f, 1030.f, 5000.f})
      for (float z : {-16.f, 0.f, 0.5f, 16.f, 1030.f}) {
        const engine::Vec3 c{x, 0, z};
        const auto want = Walk(c);
        EXPECT_EQ(Near(c), want) << "box at " << x << "," << z;
        met += static_cast<int>(want.size());
      }
    EXPECT_GT(met, 0) << "the boxes meet somebody";
  }

  BattleObjectPool* pool = nullptr;
  std::vector<UnitGrid::Found> found;
};

// Units join on both sides of the squares' borders, move across them (and
// off the grid, and to no place at all), leave, are charmed to another side,
// are listed twice, die while listed, come back from the pool and join
// again: after each step every box finds, in the same order, what a full
// walk of the registry's lists finds.
TEST_F(SoldierGrid, AnswersAsTheFullWalkThroughEveryChangeOfTheLists) {
  StartBattle();
  BuildTestUnit *a = Join(BuildBelong::Enemy, {15.9f, 0, 0}), *b = Join(BuildBelong::Player, {16, 0, 0}),
                *c = Join(BuildBelong::YellowEnemy, {16.1f, 0, 0.4f}),
                *d = Join(BuildBelong::Enemy, {-0.1f, 0, -0.1f}),
                *e = Join(BuildBelong::Player, {1025, 0, 1025}, false);
  ExpectSameEverywhere();
  // Sides in the boxes' order, whatever the joining order.
  EXPECT_EQ(Near({16, 0, 0}), (std::vector<const ISoldierPathFinding*>{b, a, c}));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Step {
    const char* name;
    std::function<void()> apply;
  };
  const Step steps[] = {
      {"moves over a border",
       [&] {
         a->SetPosition({16.2f, 0, 0});
       }},
      {"moves two squares",
       [&] {
         b->SetPosition({-3, 0, 0.5f});
       }},
      {"moves off the grid and back",
       [&] {
         d->SetPosition({5000, 0, 0});
         e->SetPosition({10, 0, 1});
       }},
      {"stands nowhere",
       [&] {
         c->SetPosition({nan, 0, nan});
       }},
      {"comes back",
       [&] {
         c->SetPosition({6.5f, 0, 0});
       }},
      {"leaves", [&] { registry->OnReduceSoldiers(a); }},
      {"charmed",
       [&] {
         registry->OnReduceSoldiers(d);
         d->m_BelongType = BuildBelong::Player;
         registry->OnAddSoldiers(d);
         d->SetPosition({16, 0, 1});
       }},
      {"listed twice", [&] { registry->OnAddSoldiers(b); }},
      {"twice, moves",
       [&] {
         b->SetPosition({17, 0, 0});
       }},
      {"leaves once of two", [&] { registry->OnReduceSoldiers(b); }},
      {"leaves and joins again",
       [&] {
         registry->OnReduceSoldiers(e);
         e->SetPosition({20, 0, 0});
         registry->OnAddSoldiers(e);
       }},
      {"dies while listed, then a frame",
       [&] {
         engine::Destroy(c);
         engine.RunFrames(1, kStep);
       }},
      {"back from the pool, moves before it joins",
       [&] {
         std::unique_ptr<BuildTestUnit> kept = pool->TakeShelved<BuildTestUnit>();
         ASSERT_EQ(kept.get(), c);
         c = engine.CreateObject("again", root)->Reattach(std::move(kept));
         c->SetPosition({15, 0, 0});
       }},
      {"rejoins", [&] { registry->OnAddSoldiers(c); }},
      {"rejoined, moves",
       [&] {
         c->SetPosition({0, 0, 0});
       }},
      {"freed while listed",
       [&] {
         engine::Destroy(e);
         engine.RunFrames(1, kStep);
         a->SetPosition({20, 0, 0});
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.apply();
    ExpectSameEverywhere();
  }
  EXPECT_EQ(registry->SoldierGrid().Size(), 3u) << "b, c and d are left";
}

// A unit that outlives the registry moves without it.
TEST_F(SoldierGrid, UnitsMoveOnAfterTheRegistryIsGone) {
  StartBattle();
  auto* other = engine.CreateObject("elsewhere");
  auto* u = other->AddComponent<BuildTestUnit>();
  u->m_BelongType = BuildBelong::Enemy;
  registry->OnAddSoldiers(u);
  engine::Destroy(registry);
  engine.RunFrames(1, kStep);
  u->SetPosition({40, 0, 40});
  EXPECT_EQ(u->GetPosition().x, 40);
}

}  // namespace
}  // namespace siege::battle
