/*
 * Runs arrow towers in a small simulated battle, frame by frame with a fixed step. InitTurret arms
 * a tower from its owner's power, its level and the bonuses. The turret then looks for hostile
 * units in reach and sends pooled arrows, which take power off a unit when they land. Units are
 * frozen in place, so distances, flight times and damage can be worked out by hand. Capture, the
 * battle's end, lost targets and reused arrows are each tested as a break in that cycle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/units/ExpeditionTurretMgr.h"
#include "battle/units/TurretBuildMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/LancerPathFinding.h"
#include "battle/units/TurretBullet.h"

namespace siege::battle::testing {
namespace {

// Adds the tower rows for levels 2 and 3 to the stats and gives the tests helpers for placing
// units and towers.
class ArrowTowers : public BuildBattleFixture {
 protected:
  static constexpr engine::Vec3 kMuzzle{0, 0.5f, 0};

  ArrowTowers() {
    stats.AddRow(BuildKind::Turret, 2, 10, 2, 1, 20, 0.5f);
    stats.AddRow(BuildKind::Turret, 3, 10, 2, 1, 20, 0.5f);
  }

  // A marching unit held in place (frozen) at `at`.
  SoldierPathFinding* Unit(BuildBelong side, engine::Vec3 at, float power,
                           const std::string& team = "team-a") {
    // The order matters: the unit is first sent on its lane, then put at the exact spot and
    // frozen, and registered only when side, team and place are final.
    auto* object = engine.CreateObject("soldier", root);
    auto* unit = object->AddComponent<LancerPathFinding>();
    // The unit gets only a raw pointer to its lane, so the fixture keeps the path alive in lanes.
    // It starts at the unit's spot and runs 1000 units along z.
    lanes.push_back(std::make_unique<engine::BezierPath>(
        engine::BezierPath::FromPolyline({at, at + engine::Vec3{0, 0, 1000}})));
    unit->OnSetTargetPos(nullptr, {lanes.back().get()}, side, nullptr, 0, OperationType::Attack, power);
    unit->SetPosition(at);
    unit->TeamId = team;
    unit->isFrozen = true;
    registry->OnAddSoldiers(unit);
    return unit;
  }

  // Towers stand at the origin, so a unit's coordinates are also its offset from the tower.
  TurretBuildMgr* Tower(BuildBelong side, int level = 1) {
    return AddBuild<TurretBuildMgr>(side, BuildKind::Turret, level, {0, 0, 0});
  }
};

TEST_F(ArrowTowers, ArmingFormulas) {
  struct Case {
    int level;
    float power, bonus, attackradius;
    ExpeditionTurretMgr::Arming expected;
  };
  // The interval is 1 - 0.15 × level, the damage is power × (bonus + 0.5 + 0.05 × (level - 1)),
  // and the radius is 17 × attackradius. Level 3 with power 10 and bonus 0.2 gives 0.55 s, 10 ×
  // 0.8 = 8 and, with attackradius 2, a reach of 34. At level 7 the interval would be -0.05, so
  // the minimum takes its place.
  const Case cases[] = {
      {1, 10, 0.2f, 1, {0.85f, 7, 17}},
      {2, 10, 0.2f, 1, {0.7f, 7.5f, 17}},
      {3, 10, 0.2f, 2, {0.55f, 8, 34}},
      // Past the table's levels the interval would reach zero and below.
      {7, 10, 0, 1, {ExpeditionTurretMgr::kMinInterval, 8, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto a = ExpeditionTurretMgr::Compute(c.level, c.power, c.bonus, c.attackradius);
    EXPECT_FLOAT_EQ(a.time, c.expected.time);
    EXPECT_FLOAT_EQ(a.damage, c.expected.damage);
    EXPECT_FLOAT_EQ(a.radius, c.expected.radius);
  }
}

TEST_F(ArrowTowers, ShootsAtItsIntervalForItsDamage) {
  // Raises the damage from 10 × 0.5 = 5 to 10 × 0.7 = 7.
  stats.buildExtra = 0.2f;
  auto* tower = Tower(BuildBelong::Player);
  StartBattle();
  // 10 units away, well inside the reach of 17, with power enough to outlast the whole run.
  auto* unit = Unit(BuildBelong::Enemy, {10, 0, 0}, 100);
  auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
  EXPECT_FLOAT_EQ(turret->time, 0.85f);
  EXPECT_FLOAT_EQ(turret->damage, 7);
  EXPECT_FLOAT_EQ(turret->bulletSpeed, 50);
  EXPECT_EQ(turret->pos, (engine::Vec3{0, 0.5f, 0}));
  std::vector<double> hits;
  float last = unit->power;
  for (int i = 0; i < 100; ++i) {
    engine.RunFrames(1, kStep);
    // Hits are noticed by comparing the power after each frame. Each drop must be one arrow's
    // worth, so two hits in one frame would fail.
    if (unit->power != last) {
      EXPECT_FLOAT_EQ(last - unit->power, 7);
      last = unit->power;
      hits.push_back(engine.Time().Time());
    }
  }
  ASSERT_GE(hits.size(), 5u);
  for (std::size_t i = 1; i < hits.size(); ++i) {
    EXPECT_GE(hits[i] - hits[i - 1], 0.85 - 1e-9);
    // Shots and landings happen on frames, so a gap may exceed the interval by up to two steps. It
    // may not be shorter, apart from rounding.
    EXPECT_LE(hits[i] - hits[i - 1], 0.85 + 2 * kStep);
  }
  EXPECT_TRUE(turret->rangeShown);
  EXPECT_EQ(turret->rangeIcon, BuildBelong::Player);
  // The battle's end does not stop the firing.
  engine.Events().Raise(core::EventName::OnCompletedGame, true);
  const int shots = turret->shots;
  RunSeconds(2);
  // Two seconds hold two full intervals of 0.85 s.
  EXPECT_GE(turret->shots, shots + 2);
}

// At the battle's end a tower only stops its AI (computer sides) and its
// collider: unlike other buildings it keeps its decay and hero recovery.
TEST_F(ArrowTowers, BattleEndStopsOnlyTheAIAndTheCollider) {
  // The hook has to be in place before the buildings are added and the battle starts, or the
  // computer's side would get no AI to stop.
  registry->attachAI = [](BuildBaseMgr& b) { b.GetGameObject()->AddComponent<BuildTestAI>(); };
  UseSection(SectionType::Branch, MissionType::OccupyAll);
  auto* enemyTower = Tower(BuildBelong::Enemy);
  auto* playerTower = Tower(BuildBelong::Player);
  auto* barracks = AddBuild(BuildBelong::Enemy);
  StartBattle();
  // Checked while the battle runs, so that the AI found stopped below was really stopped by the
  // event.
  ASSERT_TRUE(enemyTower->enemyAI.IsRunning());
  engine.Events().Raise(core::EventName::OnCompletedGame, false);
  EXPECT_FALSE(enemyTower->enemyAI.IsRunning());
  for (auto* t : {enemyTower, playerTower}) {
    EXPECT_FALSE(t->colliderEnabled);
    EXPECT_TRUE(t->soldierReduce.IsRunning());
    EXPECT_TRUE(t->heroRecoverHp.IsRunning());
  }
  // The barracks are the contrast: the same event stops their decay along with their AI.
  EXPECT_FALSE(barracks->enemyAI.IsRunning());
  EXPECT_FALSE(barracks->soldierReduce.IsRunning());
  // Over capacity after the end, the tower still melts down to it.
  SetStrength(playerTower, 22, 220);
  // Long enough for the two soldiers above 20 to go.
  RunSeconds(1.2);
  EXPECT_EQ(playerTower->SoldierNum, 20);
}

TEST_F(ArrowTowers, ReachIsHorizontalAndOnlyHostileSidesAreShot) {
  struct Case {
    const char* name;
    BuildBelong tower, unit;
    engine::Vec3 at;
    bool shot;
  };
  // Height does not count: 16.9 along x is within 17 even at 40 above. The second unit is outside
  // although both offsets are small, since the root of 12² + 12.1² is about 17.04. A neutral tower
  // shoots at the player, the enemy and the yellow side alike.
  const Case cases[] = {
      {"just inside, high above", BuildBelong::Player, BuildBelong::Enemy, {16.9f, 40, 0}, true},
      {"just outside", BuildBelong::Player, BuildBelong::Enemy, {12, 0, 12.1f}, false},
      {"player tower, yellow unit", BuildBelong::Player, BuildBelong::YellowEnemy, {5, 0, 0}, true},
      {"player tower, own unit", BuildBelong::Player, BuildBelong::Player, {5, 0, 0}, false},
      {"enemy tower, player unit", BuildBelong::Enemy, BuildBelong::Player, {5, 0, 0}, true},
      {"enemy tower, own unit", BuildBelong::Enemy, BuildBelong::Enemy, {5, 0, 0}, false},
      {"neutral tower, player unit", BuildBelong::Neutrality, BuildBelong::Player, {5, 0, 0}, true},
      {"neutral tower, enemy unit", BuildBelong::Neutrality, BuildBelong::Enemy, {5, 0, 0}, true},
      {"neutral tower, yellow unit", BuildBelong::Neutrality, BuildBelong::YellowEnemy, {5, 0, 0}, true},
  };
  StartBattle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tower = Tower(c.tower);
    // One frame lets the new tower come to life before it is armed by hand.
    engine.RunFrames(1, kStep);
    auto* unit = Unit(c.unit, c.at, 100);
    auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
    RunSeconds(1);
    EXPECT_EQ(turret->shots > 0, c.shot);
    // The ring follows the same choice of target as the shots, so the two must agree in each case.
    EXPECT_EQ(turret->rangeShown, c.shot);
    // Clear the field for the next case.
    unit->OnApplyDamage(1000, true);
    // The tower must leave the scene and the registry too, or it would go on shooting in the next
    // case. The second that follows lets arrows in flight finish.
    tower->GetGameObject()->SetActive(false);
    registry->OnRemoveBuild(tower);
    RunSeconds(1);
  }
}

// The reach ring shows while a target is in reach, for neutral towers as for
// the others, in the tower's colours, and goes when the target does.
TEST_F(ArrowTowers, RangeRingShowsWhileATargetIsInReach) {
  struct Case {
    BuildBelong tower, unit;
    std::string sprite;
  };
  // Neutral towers have no ring sprite of their own here and share the enemy's.
  const Case cases[] = {
      {BuildBelong::Player, BuildBelong::Enemy, BuildModeMgr::m_AttackSprite_P},
      {BuildBelong::Enemy, BuildBelong::Player, BuildModeMgr::m_AttackSprite_E},
      {BuildBelong::Neutrality, BuildBelong::Player, BuildModeMgr::m_AttackSprite_E},
  };
  StartBattle();
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.tower));
    auto* tower = Tower(c.tower);
    engine.RunFrames(1, kStep);
    ASSERT_NE(tower->m_ModeMgr, nullptr);
    RunSeconds(0.5);
    EXPECT_FALSE(tower->m_ModeMgr->bigRangeActive) << "no target yet";
    // With 1000 power the unit survives the half second of fire, so the ring cannot go out early.
    auto* unit = Unit(c.unit, {5, 0, 0}, 1000);
    RunSeconds(0.5);
    EXPECT_TRUE(tower->m_ModeMgr->bigRangeActive);
    EXPECT_EQ(tower->m_ModeMgr->bigRangeSprite, c.sprite);
    unit->OnApplyDamage(100000, true);
    RunSeconds(1);
    EXPECT_FALSE(tower->m_ModeMgr->bigRangeActive) << "the target is gone";
    tower->GetGameObject()->SetActive(false);
    registry->OnRemoveBuild(tower);
    RunSeconds(0.5);
  }
}

TEST_F(ArrowTowers, ExcessDamageGoesToTheSameDispatchOnly) {
  stats.buildExtra = 0.2f;  // arrows of 7
  auto* tower = Tower(BuildBelong::Player);
  StartBattle();
  // The arrow of 7 meets 4 power, and the 3 left over pass to the unit of the same team, which
  // drops from 10 to 7. The two others stand 30 away, beyond the reach of 17, so only passed-on
  // damage can touch them.
  auto* near = Unit(BuildBelong::Enemy, {4, 0, 0}, 4, "team-a");
  auto* stranger = Unit(BuildBelong::Enemy, {30, 0, 0}, 10, "team-b");
  auto* mate = Unit(BuildBelong::Enemy, {30, 0, 1}, 10, "team-a");
  auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
  ASSERT_TRUE(engine.RunUntil([&] { return near->IsDead(); }, 100, kStep));
  EXPECT_FLOAT_EQ(mate->power, 7);
  EXPECT_FLOAT_EQ(stranger->power, 10);
  // A single shot explains both losses.
  EXPECT_EQ(turret->shots, 1);
}

TEST_F(ArrowTowers, JumpsHitAtOnceAndRecycledUnitsAreSpared) {
  // Both changes come while the arrow is in the air. A target that jumps is hit at once for the
  // full 7, leaving 93. One whose TeamId has changed counts as a different unit reusing the same
  // object, so the arrow ends without harm.
  struct Case {
    const char* name;
    std::function<void(SoldierPathFinding&)> during;
    float powerAfter;
  };
  const Case cases[] = {
      {"jumps 5 units", [](SoldierPathFinding& u) { u.SetPosition(u.Position() + engine::Vec3{0, 0, 5}); }, 93},
      {"serves another dispatch", [](SoldierPathFinding& u) { u.TeamId = "another"; }, 100},
  };
  stats.buildExtra = 0.2f;
  StartBattle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tower = Tower(BuildBelong::Player);
    engine.RunFrames(1, kStep);
    // At 16 units and a speed of 50 the arrow needs about 0.3 s, which leaves time to interfere
    // before it lands.
    auto* unit = Unit(BuildBelong::Enemy, {16, 0, 0}, 100);
    auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
    engine.RunFrames(2, kStep);  // the first look comes after 0.1 s
    ASSERT_EQ(turret->shots, 1);
    engine::Handle<TurretBullet> arrow = turret->lastBullet;
    engine.RunFrames(2, kStep);
    // Proves the arrow is still under way, otherwise the change would come after an ordinary hit.
    ASSERT_TRUE(arrow && !arrow->IsDone());
    c.during(*unit);
    engine.RunFrames(1, kStep);
    // A finished arrow may already be back in the pool, where the handle reads as empty, so either
    // state counts as ended.
    EXPECT_TRUE(!arrow || arrow->IsDone());
    EXPECT_FLOAT_EQ(unit->power, c.powerAfter);
    unit->OnApplyDamage(1000, true);
    tower->GetGameObject()->SetActive(false);
    registry->OnRemoveBuild(tower);
    RunSeconds(1);
  }
}

TEST_F(ArrowTowers, ArrowWhoseTargetVanishedGoesBackToThePool) {
  auto* tower = Tower(BuildBelong::Player);
  StartBattle();
  auto* unit = Unit(BuildBelong::Enemy, {16, 0, 0}, 100);
  auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
  ASSERT_TRUE(engine.RunUntil([&] { return turret->shots == 1; }, 10, kStep));
  engine::Handle<TurretBullet> arrow = turret->lastBullet;
  engine.RunFrames(1, kStep);
  EXPECT_STREQ(arrow->icon, "P_B");
  // Destroys the object itself, with no damage and no death, so the arrow has to notice that its
  // target is gone.
  engine::Destroy(unit->GetGameObject());
  engine.RunFrames(2, kStep);
  // The handle no longer leads to the arrow, although the pool now counts it as free for the next
  // shot.
  EXPECT_FALSE(arrow);
  EXPECT_EQ(BattleObjectPool::Current().FreeCount(ExpeditionTurretMgr::kBulletTemplate), 1);
}

// A landed arrow is kept for the next shot: that shot flies and hits exactly as
// the first, new one did.
TEST_F(ArrowTowers, KeptArrowFliesAsANewOne) {
  auto* tower = Tower(BuildBelong::Player);
  StartBattle();
  // Off the x axis, so the flight direction has two non-zero parts and a wrong heading would show
  // in the path.
  auto* unit = Unit(BuildBelong::Enemy, {16, 0, 3}, 100);
  auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
  BattleObjectPool& pool = BattleObjectPool::Current();
  struct Flight {
    std::vector<float> path;  // position, forward, pitch and roll, frame by frame
    float damage = 0;
    int keptInFlight = -1;
  };
  // Waits for the next shot, then follows that arrow to its end. The shelf is counted right after
  // the shot, before the arrow can return to it.
  auto fly = [&] {
    const int shots = turret->shots;
    EXPECT_TRUE(engine.RunUntil([&] { return turret->shots == shots + 1; }, 100, kStep));
    engine::Handle<TurretBullet> arrow = turret->lastBullet;
    Flight f;
    f.keptInFlight = pool.ShelvedCount();
    const float before = unit->power;
    // Samples before each step, so the path starts with the state the arrow had when it was fired.
    // The limit of 100 frames ends the loop if it does not land.
    for (int i = 0; i < 100 && arrow && !arrow->IsDone(); ++i) {
      for (float v : {arrow->position.x, arrow->position.y, arrow->position.z, arrow->forward.x,
                      arrow->forward.y, arrow->forward.z, arrow->pitch, arrow->roll})
        f.path.push_back(v);
      engine.RunFrames(1, kStep);
    }
    f.damage = before - unit->power;
    return f;
  };
  const Flight first = fly();
  ASSERT_EQ(pool.ShelvedCount(), 1) << "the landed arrow is kept";
  const Flight second = fly();
  EXPECT_EQ(second.keptInFlight, 0) << "the kept arrow serves the second shot";
  EXPECT_EQ(pool.ShelvedCount(), 1);
  // Eight values are stored per frame, so more than 24 means at least four frames.
  ASSERT_GT(first.path.size(), 8u * 3) << "a flight of a few frames";
  // Compared bit for bit: tower and unit do not move, so anything left over in the kept arrow,
  // such as its old roll, would make the paths differ.
  EXPECT_EQ(second.path, first.path);
  EXPECT_FLOAT_EQ(first.damage, turret->damage);
  EXPECT_FLOAT_EQ(second.damage, first.damage);
}

TEST_F(ArrowTowers, ReArmingTakesTheNewOwnerAndLevelAtOnce) {
  stats.power[BuildBelong::Enemy] = 20;
  auto* tower = Tower(BuildBelong::Player, 3);
  StartBattle();
  auto* turret = ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
  // A unit of the tower's own side: no shot at first, but a target as soon as the owner changes.
  auto* unit = Unit(BuildBelong::Player, {5, 0, 0}, 100);
  RunSeconds(1);
  EXPECT_EQ(turret->shots, 0);
  // Taken by the enemy: level 1 of the new owner, firing at once.
  tower->SetBuildBelong(BuildBelong::Enemy);
  // Owner and level are set by hand here, and the turret takes them over only when InitTurret is
  // called again.
  tower->startLevel = 1;
  ExpeditionTurretMgr::InitTurret(*tower, kMuzzle);
  // No frame has run since InitTurret, so arming fires the first arrow itself when a target is in
  // reach.
  EXPECT_EQ(turret->shots, 1);
  EXPECT_FLOAT_EQ(turret->time, 0.85f);
  EXPECT_FLOAT_EQ(turret->damage, 10);
  EXPECT_EQ(turret->m_type, BuildBelong::Enemy);
  EXPECT_EQ(turret->rangeIcon, BuildBelong::Enemy);
  RunSeconds(0.5);
  // 5 units at speed 50 take about 0.1 s, and the next shot is 0.85 s away, so exactly one arrow
  // of 20 × 0.5 = 10 has landed.
  EXPECT_FLOAT_EQ(unit->power, 90);
  // Arming again reuses the turret. A second component would double the fire.
  EXPECT_EQ(tower->GetComponents<ExpeditionTurretMgr>().size(), 1u);
}

TEST_F(ArrowTowers, TowersArmAtFirstActivationAndOnCapture) {
  stats.power[BuildBelong::Enemy] = 20;
  auto* tower = Tower(BuildBelong::Enemy, 3);
  StartBattle();
  // No call to InitTurret here: the turret must already be there once the battle has started.
  auto* turret = tower->GetComponent<ExpeditionTurretMgr>();
  ASSERT_TRUE(turret);
  EXPECT_FLOAT_EQ(turret->time, 0.55f);
  EXPECT_FLOAT_EQ(turret->damage, 20 * (0 + 0.5f + 0.1f));
  EXPECT_EQ(turret->m_type, BuildBelong::Enemy);
  // One unit for each owner, on opposite sides of the tower and both in reach, so the target tells
  // whose side the tower is on.
  auto* player = Unit(BuildBelong::Player, {5, 0, 0}, 1000);
  auto* enemy = Unit(BuildBelong::Enemy, {-5, 0, 0}, 1000);
  RunSeconds(1.05);
  const int shots = turret->shots;
  EXPECT_GE(shots, 1);
  // Taken by the player: level 1 of the new owner, shooting the enemy at once.
  tower->OnApplyDamage(BuildBelong::Player, tower->buildHp + 50);
  // The damage exceeds the building's hit points by 50, which hands it to the attacker. The same
  // turret pointer stays valid and shows the new owner's values.
  ASSERT_EQ(tower->m_Type, BuildBelong::Player);
  EXPECT_EQ(turret->m_type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(turret->time, 0.85f);
  EXPECT_FLOAT_EQ(turret->damage, 10 * 0.5f);
  // The loop dropped the rest of its wait: the next look for a target comes
  // 0.1 s after the capture, not at the end of the old interval.
  ASSERT_TRUE(engine.RunUntil([&] { return turret->shots == shots + 1; }, 2, kStep));
  engine::Handle<TurretBullet> arrow = turret->lastBullet;
  // The first arrow after the capture goes for the former owner's unit.
  EXPECT_EQ(arrow->m_soldier.Get(), enemy);
  RunSeconds(0.5);
  // One arrow of 5 has landed, and half a second is too short for a second shot.
  EXPECT_FLOAT_EQ(enemy->power, 995);
  (void)player;
}

// The first letter stands for the side, and neutral towers have arrows of their own, unlike their
// range ring.
TEST_F(ArrowTowers, ArrowSpritesBySide) {
  EXPECT_STREQ(TurretBullet::GetIcon(BuildBelong::Player), "P_B");
  EXPECT_STREQ(TurretBullet::GetIcon(BuildBelong::Enemy), "E_B");
  EXPECT_STREQ(TurretBullet::GetIcon(BuildBelong::Neutrality), "N_B");
  EXPECT_STREQ(TurretBullet::GetIcon(BuildBelong::YellowEnemy), "Y_B");
}

}  // namespace
}  // namespace siege::battle::testing
