#include "battle/buildings/HeroDefenseRange.h"

#include <gtest/gtest.h>

#include <cmath>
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
    progression::Hero::HeroPropertyData hero(1, 101, 150, 100, 20, 10);
    build->SetHeroToBuild(hero, true, nullptr);
    engine.RunFrames(1, kStep);
    return build->m_BuildHero->m_HeroDefenseRange;
  }
  BuildTestUnit* Unit(BuildBelong side, engine::Vec3 at) {
    auto* u = engine.CreateObject("unit", root)->AddComponent<BuildTestUnit>();
    u->m_BelongType = side;
    u->position = at;
    registry->OnAddSoldiers(u);
    return u;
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
  enemy->position = {5, 0, 1};
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(range->haveDefenseHero());
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(build->canSetDefense) << "the defenders come out";
  EXPECT_NEAR(range->direction.x, 5, 1e-4);

  build->SetBuildBelong(BuildBelong::Enemy);
  RunSeconds(1.25);
  EXPECT_EQ(range->layer, ExpeditionLayer::EnemyHeroDefenseRange);
  // The enemy now holds it: an enemy unit walking in is no approach, the player's is.
  enemy->position = {30, 0, 0};
  engine.RunFrames(1, kStep);
  enemy->position = {-5, 0, 0};
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(range->haveDefenseHero());
  BuildTestUnit* player = Unit(BuildBelong::Player, {0, 0, -5});
  (void)player;
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(range->haveDefenseHero());
}

}  // namespace
}  // namespace siege::battle
