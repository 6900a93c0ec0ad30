#include "battle/buildings/HeroDefenseRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/buildings/BuildHeroMgr.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;
using testing::BuildTestUnit;

class DefenceRange : public BuildBattleFixture {
 protected:
  // A building at the origin with one hero in it, and its range.
  HeroDefenseRange* Garrisoned(BuildBelong side) {
    build = AddBuild(side);
    StartBattle();
    return Garrison(build);
  }
  BuildTestUnit* Unit(BuildBelong side, engine::Vec3 at) {
    auto* u = engine.CreateObject("unit", root)->AddComponent<BuildTestUnit>();
    u->m_BelongType = side;
    u->SetPosition(at);
    registry->OnAddSoldiers(u);
    return u;
  }
  HeroDefenseRange* Garrison(BuildBaseMgr* b) {
    progression::Hero::HeroPropertyData hero(1, 101, 150, 100, 20, 10);
    b->SetHeroToBuild(hero, true, nullptr);
    engine.RunFrames(1, kStep);
    return b->m_BuildHero->m_HeroDefenseRange;
  }
  static engine::Vec3 At(float degrees, float distance = 10) {
    const float r = degrees * 3.14159265f / 180;
    return {distance * std::sin(r), 0, distance * std::cos(r)};
  }
  BuildBaseMgr* build = nullptr;
};

// A second approach close to the first keeps its direction and refreshes it; a
// far one is ignored while the first still holds and replaces it afterwards.
TEST_F(DefenceRange, ApproachDirections) {
  struct Case {
    const char* name;
    float second;  // degrees off the first approach
    double after;  // seconds after the first
    float expectDegrees;
    bool refreshed;
  };
  const Case cases[] = {{"20 degrees off", 20, 0.5, 0, true},
                        {"90 degrees off, 0.5 s later", 90, 0.5, 0, false},
                        {"90 degrees off, 2 s later", 90, 2, 90, true}};
  HeroDefenseRange* range = Garrisoned(BuildBelong::Player);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    range->direction = {};
    range->SaveDirection(At(0));
    const double first = range->recordDirectionTime;
    EXPECT_TRUE(range->haveDefenseHero());
    RunSeconds(c.after);
    range->SaveDirection(At(c.second));
    const engine::Vec3 d = range->direction;
    EXPECT_NEAR(std::atan2(d.x, d.z) * 180 / 3.14159265, c.expectDegrees, 1e-3);
    EXPECT_EQ(range->recordDirectionTime > first, c.refreshed);
    RunSeconds(1.25);
  }
  // The defenders stand 5 units out on the side of the approach.
  const engine::Vec3 stand = range->GetHeroDefensePosition();
  EXPECT_NEAR(stand.x, 5, 1e-4);
  EXPECT_NEAR(stand.z, 0, 1e-4);
  EXPECT_FALSE(range->haveDefenseHero()) << "nobody came in for longer than 1.2 s";
}

// The range sits on its building's side's layer and meets the units of the
// other sides; after a capture it follows the new owner.
TEST_F(DefenceRange, LayerFollowsTheOwner) {
  HeroDefenseRange* range = Garrisoned(BuildBelong::Player);
  ASSERT_EQ(range->layer, ExpeditionLayer::PlayerHeroDefenseRange);

  Unit(BuildBelong::Player, {3, 0, 0});
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(range->haveDefenseHero()) << "its own side's units do not count";

  BuildTestUnit* enemy = Unit(BuildBelong::Enemy, {30, 0, 0});
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(range->haveDefenseHero()) << "still outside the box";
  enemy->SetPosition({5, 0, 1});
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(range->haveDefenseHero());
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(build->canSetDefense) << "the defenders come out";
  EXPECT_NEAR(range->direction.x, 5, 1e-4);

  build->SetBuildBelong(BuildBelong::Enemy);
  RunSeconds(1.25);
  EXPECT_EQ(range->layer, ExpeditionLayer::EnemyHeroDefenseRange);
  // The enemy now holds it: an enemy unit walking in is no approach, the player's is.
  enemy->SetPosition({30, 0, 0});
  engine.RunFrames(1, kStep);
  enemy->SetPosition({-5, 0, 0});
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(range->haveDefenseHero());
  BuildTestUnit* player = Unit(BuildBelong::Player, {0, 0, -5});
  (void)player;
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(range->haveDefenseHero());
}

// Runs a step in its Update, once, at its place in the frame's order.
class MidFrameStep : public engine::Component {
 public:
  std::function<void()> step;
  void Update() override {
    if (step) std::exchange(step, nullptr)();
  }
};

// Between two ranges' looks in one frame a unit walks into the second box,
// or one is added in it, or one inside it leaves: the second look sees the
// registry as it is then, not as the first look found it.
TEST_F(DefenceRange, SecondLookOfAFrameSeesUnitsThatMovedCameOrLeftSinceTheFirst) {
  struct Units {
    BuildTestUnit *leaver, *stay, *walker, *newcomer;
    engine::Vec3 at;  // the second building
  };
  using Step = std::function<void(Units&)>;
  struct Case {
    const char* name;
    Step step;
    std::vector<BuildTestUnit* Units::*> expect;
    engine::Vec3 approach;  // of the first arrival; zero for none
  };
  const Case cases[] = {
      {"walks in", [](Units& u) { u.walker->SetPosition(u.at + engine::Vec3{-1, 0, 2}); },
       {&Units::leaver, &Units::stay, &Units::walker}, {-1, 0, 2}},
      {"added",
       [this](Units& u) { u.newcomer = Unit(BuildBelong::Enemy, u.at + engine::Vec3{2, 0, -1}); },
       {&Units::leaver, &Units::stay, &Units::newcomer}, {2, 0, -1}},
      // Units after it in the registry's list take its place there.
      {"leaves", [this](Units& u) { registry->OnReduceSoldiers(u.leaver); }, {&Units::stay}, {}},
  };
  StartBattle();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildBaseMgr* first = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x, 0, 0});
    BuildBaseMgr* second = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x + 100, 0, 0});
    engine.RunFrames(1, kStep);
    HeroDefenseRange* firstRange = Garrison(first);
    // Made after the first range and before the second: it runs between their looks.
    auto* between = engine.CreateObject("between", root)->AddComponent<MidFrameStep>();
    HeroDefenseRange* secondRange = Garrison(second);

    Units u{};
    u.at = second->Position();
    BuildTestUnit* atFirst = Unit(BuildBelong::Enemy, {x + 2, 0, 2});
    u.leaver = Unit(BuildBelong::Enemy, u.at + engine::Vec3{1, 0, 1});
    Unit(BuildBelong::Enemy, u.at + engine::Vec3{0, 0, 60});
    u.stay = Unit(BuildBelong::Enemy, u.at + engine::Vec3{-3, 0, 3});
    Unit(BuildBelong::Enemy, u.at + engine::Vec3{0, 0, 80});
    u.walker = Unit(BuildBelong::Enemy, u.at + engine::Vec3{0, 0, 40});
    engine.RunFrames(1, kStep);
    ASSERT_EQ(firstRange->InsideUnits(), (std::vector<const ISoldierPathFinding*>{atFirst}));
    ASSERT_EQ(secondRange->InsideUnits(), (std::vector<const ISoldierPathFinding*>{u.leaver, u.stay}));
    secondRange->direction = {};

    between->step = [&] { c.step(u); };
    engine.RunFrames(1, kStep);
    std::vector<const ISoldierPathFinding*> expect;
    for (auto member : c.expect) expect.push_back(u.*member);
    EXPECT_EQ(firstRange->InsideUnits(), (std::vector<const ISoldierPathFinding*>{atFirst}));
    EXPECT_EQ(secondRange->InsideUnits(), expect);
    EXPECT_EQ(secondRange->direction, c.approach);

    // A frame where nothing changes finds the same units and no new approach.
    const double noted = secondRange->recordDirectionTime;
    engine.RunFrames(1, kStep);
    EXPECT_EQ(secondRange->InsideUnits(), expect);
    EXPECT_EQ(secondRange->recordDirectionTime, noted);
    x += 1000;
  }
}

}  // namespace
}  // namespace siege::battle
