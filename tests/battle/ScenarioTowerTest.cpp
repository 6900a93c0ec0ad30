#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/buildings/BuildBaseMgr.h"
#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/ScenarioAssets.h"
#include "battle/units/SoldierPathFinding.h"
#include "engine/Engine.h"

namespace siege::battle {
namespace {

using testing::ScenarioAssets;
using testing::ScenarioBuild;
using testing::ScenarioDrag;
using testing::ScenarioLane;

struct TowerShot {
  double time;
  float damage;
  BuildBelong side, targetSide;
  float distance;  // from the tower to the target, along the ground
};

struct TowerCase {
  const char* name;
  int level;
  float interval;  // 1 - 0.15 x level
  float damage;    // soldier power 10 x (bonus 0 + 0.5 + 0.05 x (level - 1))
  float reach;     // the row's attackradius x 17
};

const TowerCase kTowerCases[] = {
    {"level 1 tower", 1, 0.85f, 5.f, 17.f},
    {"level 3 tower", 3, 0.55f, 6.f, 1.2f * 17.f},
};

class ScenarioTower : public ::testing::TestWithParam<TowerCase> {
 protected:
  void TearDown() override { ExpeditionTurretMgr::onShoot = nullptr; }
};

// An enemy tower beside the lane of a player attack shoots the passing
// soldiers, one arrow per interval while any of them is in reach.
TEST_P(ScenarioTower, ShotIntervalDamageAndReach) {
  const TowerCase& c = GetParam();
  ScenarioAssets assets("tower");
  assets.SetLevel();
  assets.SetMap({{"Player", 1, 0, 0}, {"Enemy", 1, 0, 80}, {"Enemy", 3, 10, 40, c.level, "TurretBuildMgr"}},
                {{0, 1}, {1, 2}});
  std::vector<TowerShot> shots;
  ExpeditionTurretMgr::onShoot = [&](const ExpeditionTurretMgr& tower, const SoldierPathFinding& unit) {
    const engine::Vec3 d = unit.pos() - tower.m_Mgr.Get()->Position();
    shots.push_back({engine::Engine::Current().Time().Time(), tower.damage, tower.m_type, unit.m_BelongType,
                     std::sqrt(d.x * d.x + d.z * d.z)});
  };
  std::string error;
  auto lines = assets.Run(error, 30, false, {ScenarioDrag(1, {0}, 1)});
  ASSERT_TRUE(error.empty()) << error;

  ASSERT_GE(shots.size(), 3u);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "shot " << i);
    EXPECT_FLOAT_EQ(shots[i].damage, c.damage);
    EXPECT_EQ(shots[i].side, BuildBelong::Enemy);
    EXPECT_EQ(shots[i].targetSide, BuildBelong::Player);
    EXPECT_LE(shots[i].distance, c.reach);
  }
  // While soldiers stay in reach the shots follow each other at the interval
  // (to the 60 Hz frame); the first waves keep the tower busy.
  for (std::size_t i = 1; i < 3; ++i) {
    const double gap = shots[i].time - shots[i - 1].time;
    EXPECT_GE(gap, c.interval - 1e-6);
    EXPECT_LE(gap, c.interval + 2.0 / 60);
  }
  // The arrows took some of the 10 soldiers' 100, never more than they carried.
  float arrived = 0;
  for (const auto& j : lines)
    if (j["event"] == "arrive" && j["side"] == "Player") arrived += j["power"].get<float>();
  float shotDamage = 0;
  for (const auto& s : shots) shotDamage += s.damage;
  EXPECT_LT(arrived, 100);
  EXPECT_GE(arrived, 100 - shotDamage - 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioTower, ::testing::ValuesIn(kTowerCases), testing::CaseName());

}  // namespace
}  // namespace siege::battle
