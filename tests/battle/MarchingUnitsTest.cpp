#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "FreshPlace.h"
#include "ReferenceWalk.h"
#include "battle/buildings/HeroDefenseRange.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/CavalryPathFinding.h"
#include "battle/units/HeroPathFindingMgr.h"
#include "battle/units/IMarchContext.h"
#include "battle/units/LancerPathFinding.h"
#include "battle/units/UnitDispatchSink.h"
#include "engine/Log.h"

namespace siege::battle::testing {
namespace {

class FakeMarchContext : public IMarchContext {
 public:
  bool IsPauseGame() const override { return paused; }
  float OnGetExtraMoveSpeed(BuildBelong side) const override {
    return side == BuildBelong::Player ? buffMove : 0;
  }
  float OnGetExtraAttack(BuildBelong side) const override {
    return side == BuildBelong::Player ? buffAttack : 0;
  }
  float OnSkillAddMoveSpeedValue(BuildBelong side) const override {
    return side == BuildBelong::Enemy ? enemySkillMove : skillMove;
  }
  float OnGetBeautiesSkillValue(BuildBelong) const override { return slow; }
  bool IsSkillMomentPending() const override { return skillMomentPending; }
  void OnSkillMoment() override { ++skillMoments; }
  void AddBeHitFlyObj(ISoldierPathFinding&) override { ++flung; }

  bool paused = false;
  float buffMove = 0, buffAttack = 0, skillMove = 0, enemySkillMove = 0, slow = 1;
  bool skillMomentPending = false;
  int skillMoments = 0, flung = 0;
};

class MarchingUnits : public BuildBattleFixture {
 protected:
  MarchingUnits() {
    units = root->AddComponent<UnitDispatchSink>();
    units->SetContext(&context);
    paths->SetSink(units);
    // Buildings that do not grow during a march keep the arithmetic plain.
    for (auto kind : {BuildKind::LowBarracks, BuildKind::HighBarracks})
      stats.AddRow(kind, 1, 10, 2, 1000, 20, 0.5f);
  }

  // A straight lane between the two buildings' positions, drawn from `from` to `to`.
  const engine::BezierPath* Road(BuildBaseMgr* from, BuildBaseMgr* to) {
    lanes.push_back(std::make_unique<engine::BezierPath>(
        engine::BezierPath::FromPolyline({from->Position(), to->Position()})));
    return Link(from, to, lanes.back().get());
  }

  std::vector<SoldierPathFinding*> Marching(BuildBelong side) {
    std::vector<SoldierPathFinding*> out;
    for (auto* u : registry->GetSoldiersByBelong(side)) out.push_back(dynamic_cast<SoldierPathFinding*>(u));
    return out;
  }

  // Dispatches soldiers from start to end (all of them: soldiers 2n sends n).
  void Send(BuildBaseMgr* start, BuildBaseMgr* end, int soldiers) {
    SetStrength(start, soldiers, static_cast<float>(soldiers) * start->soldierPower());
    OperationType op = end->m_Type == start->m_Type             ? OperationType::Move
                       : end->m_Type == BuildBelong::Neutrality ? OperationType::Occupy
                                                                : OperationType::Attack;
    ASSERT_TRUE(paths->SetBuildPos(start->m_Type, op, start, end, true));
  }

  // Frames until the side has no marching soldier left; the game time then.
  double TimeUntilNoneMarch(BuildBelong side, int maxFrames = 4000) {
    bool done =
        engine.RunUntil([&] { return registry->GetSoldiersByBelong(side).empty(); }, maxFrames, kStep);
    EXPECT_TRUE(done);
    return engine.Time().Time();
  }

  FakeMarchContext context;
  UnitDispatchSink* units = nullptr;
};

TEST_F(MarchingUnits, WavesLeaveByThreeOrByTwoFromHighBarracks) {
  struct Case {
    const char* name;
    BuildKind kind;
    int sent;
    std::vector<int> countAfterWave;  // soldiers marching after each 0.3 s
    std::vector<float> firstWaveOffsets;
  };
  const Case cases[] = {
      {"low barracks, 7", BuildKind::LowBarracks, 7, {3, 6, 7}, {-1.5f, 0, 1.5f}},
      {"high barracks, 5", BuildKind::HighBarracks, 5, {2, 4, 5}, {-1.5f, 1.5f}},
      {"low barracks, 2", BuildKind::LowBarracks, 2, {2, 2}, {-1.5f, 0}},
  };
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* start = AddBuild(BuildBelong::Player, c.kind, 1, {x, 0, 0});
    auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {x, 0, 400});
    Road(start, target);
    x += 100;
    StartBattle();
    Send(start, target, c.sent * 2);
    std::vector<float> offsets;
    for (auto* u : Marching(BuildBelong::Player)) offsets.push_back(u->x_Offset);
    EXPECT_EQ(offsets, c.firstWaveOffsets);
    for (std::size_t w = 0; w < c.countAfterWave.size(); ++w) {
      EXPECT_EQ(static_cast<int>(Marching(BuildBelong::Player).size()), c.countAfterWave[w]) << "wave " << w;
      RunSeconds(0.3);
    }
    // One dispatch, one team id; each soldier carries the start's power.
    auto marching = Marching(BuildBelong::Player);
    for (auto* u : marching) {
      EXPECT_EQ(u->TeamId, marching.front()->TeamId);
      EXPECT_FLOAT_EQ(u->power, 10);
      EXPECT_EQ(u->m_Model, c.kind == BuildKind::HighBarracks ? "lv2" : "lv1");
    }
    // Next case starts from a clean field.
    for (auto* u : marching) u->OnApplyDamage(100, true);
    RunSeconds(1);
  }
}

TEST_F(MarchingUnits, SpeedAndArrivalTimeOnAStraightLane) {
  struct Case {
    const char* name;
    BuildBelong side;
    BuildKind kind;
    float buffMove;
    float heroValue2;
    float speed;
  };
  const Case cases[] = {
      {"player infantry", BuildBelong::Player, BuildKind::LowBarracks, 0, 0, 6},
      {"player cavalry", BuildBelong::Player, BuildKind::HighBarracks, 0, 0, 8},
      {"player infantry, buff and heroes", BuildBelong::Player, BuildKind::LowBarracks, 0.5f, 0.25f,
       6 * 1.75f},
      {"enemy infantry ignores every bonus", BuildBelong::Enemy, BuildKind::LowBarracks, 0.5f, 0.25f, 8},
      {"enemy cavalry", BuildBelong::Enemy, BuildKind::HighBarracks, 0, 0, 8},
  };
  constexpr float kLength = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    context.buffMove = c.buffMove;
    stats.heroExtra[c.side] = progression::HeroPropertyData{0, c.heroValue2, 0};
    auto* start = AddBuild(c.side, c.kind, 1, {0, 0, 0});
    auto* target = AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {kLength, 0, 0});
    Road(start, target);
    StartBattle();
    SetStrength(target, 10, 100);
    const double t0 = engine.Time().Time();
    Send(start, target, 2);
    auto marching = Marching(c.side);
    ASSERT_EQ(marching.size(), 1u);
    engine.RunFrames(2, kStep);
    EXPECT_FLOAT_EQ(marching.front()->speed, c.speed);
    const double took = TimeUntilNoneMarch(c.side) - t0;
    // It reaches the end on the frame its walk covers the length and is
    // counted in on the next one.
    EXPECT_GE(took, kLength / c.speed);
    EXPECT_LE(took, kLength / c.speed + 2 * kStep + 1e-9);
    // The arrival hands its power to the target's damage entry.
    EXPECT_FLOAT_EQ(target->buildHp, 90);
    EXPECT_EQ(target->SoldierNum, 9);
    start->GetGameObject()->SetActive(false);
    target->GetGameObject()->SetActive(false);
    registry->OnRemoveBuild(start);
    registry->OnRemoveBuild(target);
  }
}

TEST_F(MarchingUnits, ArrivalReinforcesOwnAndCapturesHostile) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* own = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {30, 0, 0});
  auto* enemy = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {0, 0, 30});
  Road(start, own);
  Road(start, enemy);
  StartBattle();
  SetStrength(own, 5, 50);
  SetStrength(enemy, 1, 15);
  Send(start, own, 2);
  TimeUntilNoneMarch(BuildBelong::Player);
  EXPECT_FLOAT_EQ(own->buildHp, 60);
  Send(start, enemy, 4);
  TimeUntilNoneMarch(BuildBelong::Player);
  EXPECT_EQ(enemy->m_Type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(enemy->buildHp, 5);
}

TEST_F(MarchingUnits, TurnsAtWaypointsAndWalksReversedLanesFromTheirEnd) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* waypoint = AddBuild(BuildBelong::Neutrality, BuildKind::EmptyPoint, 1, {30, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {30, 0, 40});
  Road(start, waypoint);
  Road(target, waypoint);  // drawn from the target towards the waypoint
  StartBattle();
  SetStrength(target, 10, 100);
  Send(start, target, 2);
  auto* unit = Marching(BuildBelong::Player).front();
  ASSERT_EQ(unit->m_PathList.size(), 2u);
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(unit->isNeedReverse);
  EXPECT_EQ(unit->curretIndex, 0);
  std::vector<float> percents;
  bool sawWaypoint = false;
  while (unit->curretIndex == 0) {
    engine.RunFrames(1, kStep);
    sawWaypoint = sawWaypoint || unit->Position() == waypoint->Position();
  }
  EXPECT_TRUE(sawWaypoint);
  EXPECT_EQ(unit->curretIndex, 1);
  EXPECT_TRUE(unit->isNeedReverse);
  EXPECT_FLOAT_EQ(unit->currentTime, 40);
  // Walked backwards, the percent still rises from 0 to 1 and the unit heads +z.
  float last = -1;
  while (!unit->HasArrived()) {
    engine.RunFrames(1, kStep);
    EXPECT_GE(unit->GetCurrentPathPercent(), last);
    last = unit->GetCurrentPathPercent();
  }
  EXPECT_EQ(unit->Position(), target->Position());
  EXPECT_FLOAT_EQ(unit->Forward().z, 1);
  TimeUntilNoneMarch(BuildBelong::Player);
  EXPECT_FLOAT_EQ(target->buildHp, 90);
}

TEST_F(MarchingUnits, NothingMovesWhilePaused) {
  struct Case {
    const char* name;
    std::function<void()> pause, resume;
  };
  const Case cases[] = {
      {"time scale 0", [this] { engine.Time().SetTimeScale(0); }, [this] { engine.Time().SetTimeScale(1); }},
      {"pause popup", [this] { context.paused = true; }, [this] { context.paused = false; }},
      {"tutorial skill moment", [this] { engine.Events().Raise(core::EventName::SkillTimeState, true); },
       [this] { engine.Events().Raise(core::EventName::OnGameStart); }},
  };
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {500, 0, 0});
  Road(start, target);
  StartBattle();
  Send(start, target, 2);
  auto* unit = Marching(BuildBelong::Player).front();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunSeconds(0.5);
    c.pause();
    const engine::Vec3 at = unit->Position();
    RunSeconds(1);
    EXPECT_EQ(unit->Position(), at);
    c.resume();
    RunSeconds(0.5);
    EXPECT_GT(unit->Position().x, at.x);
  }
  EXPECT_FLOAT_EQ(unit->animator.speed, 1);
}

// Soldiers of a frame read their context together; an arrival that changes
// it must reach the units after it in that frame.
TEST_F(MarchingUnits, AContextChangedByAnArrivalHoldsTheUnitsAfterItInTheSameFrame) {
  struct Case {
    const char* name;
    std::function<void()> change, undo;
  };
  const Case cases[] = {
      {"pause popup", [this] { context.paused = true; }, [this] { context.paused = false; }},
      {"slowed to a standstill", [this] { context.slow = 0; }, [this] { context.slow = 1; }},
  };
  const auto previous = BaseSoldierPathFinding::onArrive;
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* near = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x, 0, 0});
    auto* nearTarget = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x + 10, 0, 0});
    auto* far = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x, 0, 20});
    auto* farTarget = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x, 0, 500});
    x += 100;
    Road(near, nearTarget);
    Road(far, farTarget);
    StartBattle();
    // The nearer unit comes first in the update order.
    Send(near, nearTarget, 2);
    Send(far, farTarget, 2);
    auto marching = Marching(BuildBelong::Player);
    ASSERT_EQ(marching.size(), 2u);
    SoldierPathFinding* later = marching.back();
    bool arrived = false;
    BaseSoldierPathFinding::onArrive = [&](BaseSoldierPathFinding&, BuildBaseMgr&) {
      arrived = true;
      c.change();
    };
    engine::Vec3 before = later->Position();
    while (!arrived && engine.Time().FrameCount() < 4000) {
      before = later->Position();
      engine.RunFrames(1, kStep);
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(later->Position(), before);
    BaseSoldierPathFinding::onArrive = previous;
    c.undo();
    engine.RunFrames(1, kStep);
    EXPECT_NE(later->Position(), before);
    later->OnApplyDamage(100, true);
    RunSeconds(1);
  }
}

TEST_F(MarchingUnits, TutorialSkillMomentPausesEveryUnitOnce) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {60, 0, 0});
  Road(start, target);
  StartBattle();
  context.skillMomentPending = true;
  Send(start, target, 2);
  auto* unit = Marching(BuildBelong::Player).front();
  RunSeconds(8);
  EXPECT_EQ(context.skillMoments, 1);
  EXPECT_TRUE(unit->isSkillTime);
  EXPECT_FLOAT_EQ(unit->animator.speed, 0.01f);
  EXPECT_GE(unit->GetCurrentPathPercent(), 0.6f);
  EXPECT_LT(unit->GetCurrentPathPercent(), 0.65f);
}

TEST_F(MarchingUnits, ArrivalsAfterTheEndChangeNothing) {
  auto* start = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {40, 0, 0});
  auto* neutral = AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {0, 0, -40});
  // A capture by the computer side would start these AI loops.
  auto* targetAI = target->GetGameObject()->AddComponent<BuildTestAI>();
  auto* neutralAI = neutral->GetGameObject()->AddComponent<BuildTestAI>();
  Road(start, target);
  Road(start, neutral);
  StartBattle();
  SetStrength(target, 1, 5);
  SetStrength(neutral, 1, 5);
  Send(start, target, 2);
  engine.Events().Raise(core::EventName::OnCompletedGame, false);
  // A wave released after the end marches too, and changes nothing either.
  Send(start, neutral, 2);
  TimeUntilNoneMarch(BuildBelong::Enemy);
  EXPECT_EQ(target->m_Type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(target->buildHp, 5);
  EXPECT_EQ(neutral->m_Type, BuildBelong::Neutrality);
  EXPECT_FLOAT_EQ(neutral->buildHp, 5);
  EXPECT_EQ(targetAI->created + neutralAI->created, 0);
  EXPECT_TRUE(registry->GetSoldiersByBelong(BuildBelong::Enemy).empty());
  EXPECT_TRUE(scene.outcomes.empty());
}

TEST_F(MarchingUnits, DeathLeavesTheListAndFlingsOnlySkillKills) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {500, 0, 0});
  Road(start, target);
  StartBattle();
  Send(start, target, 6);
  auto marching = Marching(BuildBelong::Player);
  ASSERT_EQ(marching.size(), 3u);
  marching[0]->OnApplyDamage(4, true);
  EXPECT_FLOAT_EQ(marching[0]->power, 6);
  marching[0]->OnApplyDamage(6, true);  // an arrow
  marching[1]->落雷(20);                // lightning
  marching[1]->落雷(20);                // a second hit on the falling body
  EXPECT_EQ(context.flung, 1);
  EXPECT_EQ(marching[0]->State, AIState::Die);
  EXPECT_EQ(marching[0]->animator.status, 5);
  EXPECT_EQ(Marching(BuildBelong::Player).size(), 1u);
  engine::Handle<SoldierPathFinding> dead = marching[0];
  RunSeconds(SoldierAnimatorController::kDeathDuration + 0.2);
  EXPECT_FALSE(dead);
  // The objects went back to the pool and serve the next dispatch.
  auto& pool = BattleObjectPool::Current();
  const int made = pool.MadeCount(UnitDispatchSink::kPlayerTemplate);
  Send(start, target, 4);
  EXPECT_EQ(pool.MadeCount(UnitDispatchSink::kPlayerTemplate), made);
}

// What a soldier shows of itself right after its release.
std::string Looks(const SoldierPathFinding& u) {
  std::ostringstream out;
  out << "power " << u.power << " speed " << u.speed << " scale " << u.modelScale << " model " << u.m_Model
      << " state " << static_cast<int>(u.State) << " lane " << u.curretIndex << "/" << u.m_PathList.size()
      << " at " << u.Position().x << "," << u.Position().z << " placed " << u.GetPosition().x << ","
      << u.GetPosition().z << " facing " << u.Forward().z << " side "
      << static_cast<int>(u.m_BelongType) << " frozen " << u.isFrozen << u.frozenTint << " charm " << u.charmShown
      << " attack " << u.attackEffectShown << " end " << u.isEnd << " skill " << u.isSkillTime << " status "
      << u.animator.status << " speedAnim " << u.animator.speed << " team " << !u.TeamId.empty();
  return out.str();
}

TEST_F(MarchingUnits, AReusedSoldierStartsAsANewOne) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* cavalryHome = AddBuild(BuildBelong::Player, BuildKind::HighBarracks, 1, {0, 0, 40});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {500, 0, 0});
  Road(start, target);
  Road(cavalryHome, target);
  StartBattle();
  context.buffAttack = 0.2f;
  const int listeners = engine.Events().ListenerCount(core::EventName::OnBuffGet);
  Send(start, target, 2);
  auto* first = Marching(BuildBelong::Player).front();
  const std::string fresh = Looks(*first);
  const engine::StoreString firstTeam = first->TeamId;
  // A life that leaves marks: frozen (a routine running), charmed, turned, hit, then killed.
  RunSeconds(1);
  first->美丽冻人(5);
  first->魅惑(BuildBelong::Enemy);
  first->魅惑(BuildBelong::Player);
  first->OnApplyDamage(3, true);
  engine.Events().Raise<bool>(core::EventName::SkillTimeState, true);
  engine::Handle<SoldierPathFinding> stale = first;
  first->OnApplyDamage(1000, true);
  RunSeconds(SoldierAnimatorController::kDeathDuration + 0.2);
  engine.Events().Raise<bool>(core::EventName::SkillTimeState, false);
  auto& pool = BattleObjectPool::Current();
  ASSERT_EQ(pool.ShelvedCount(), 1);
  EXPECT_FALSE(stale);
  // Kept off the bus while it waits.
  EXPECT_EQ(engine.Events().ListenerCount(core::EventName::OnBuffGet), listeners);

  // A cavalry soldier is another kind: it does not take the infantry's place.
  Send(cavalryHome, target, 2);
  EXPECT_EQ(pool.ShelvedCount(), 1);
  Send(start, target, 2);
  EXPECT_EQ(pool.ShelvedCount(), 0);
  auto* reused = static_cast<SoldierPathFinding*>(units->lastSoldier);
  EXPECT_EQ(reused, first);  // the same component serves again
  EXPECT_EQ(Looks(*reused), fresh);
  EXPECT_NE(reused->TeamId, firstTeam);
  EXPECT_FALSE(stale);
  EXPECT_EQ(engine.Events().ListenerCount(core::EventName::OnBuffGet), listeners + 2);
  // It walks, arrives and hands over its power as a new one does.
  const float hp = target->buildHp;
  engine.Events().Raise<bool>(core::EventName::OnCompletedGame, false);
  EXPECT_TRUE(reused->isEnd);
  TimeUntilNoneMarch(BuildBelong::Player);
  EXPECT_FLOAT_EQ(target->buildHp, hp);  // arrived after the end: captures nothing
}

// More soldiers alive at once than ever before in the battle: the pool makes
// new objects and soldiers, and every block they and their buffers, listeners
// and ids take comes from the room the battle reserved at its start, none
// from the heap (a real battle does this a few hundred times).
TEST_F(MarchingUnits, SoldiersMadePastTheEarlierPeakTakeReservedRoom) {
  auto* infantryHome = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* cavalryHome = AddBuild(BuildBelong::Player, BuildKind::HighBarracks, 1, {0, 0, 40});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {500, 0, 0});
  auto release = [&](BuildBaseMgr* home) {
    DispatchInfo info;
    info.teamId = "6f1c2a9e-0d44-4b7e-9a51-3e8f2b7c1d05";  // as long as the route search's
    info.start = home;
    info.target = target;
    info.lanes = {Road(home, target)};
    info.side = BuildBelong::Player;
    info.op = OperationType::Attack;
    info.power = 10;
    return info;
  };
  const DispatchInfo infantry = release(infantryHome), cavalry = release(cavalryHome);
  StartBattle();
  auto& pool = BattleObjectPool::Current();
  const int made = pool.MadeCount(UnitDispatchSink::kPlayerTemplate);
  const engine::BlockStore& store = *engine::BlockStore::Local();
  const std::size_t misses = store.Misses();
  constexpr int kSoldiers = 60;
  for (int i = 0; i < kSoldiers; ++i) units->OnReleaseSoldier(i % 2 ? cavalry : infantry, 0, 0);
  EXPECT_GT(pool.MadeCount(UnitDispatchSink::kPlayerTemplate), made + kSoldiers / 2) << "the pool grew";
  EXPECT_EQ(store.Misses(), misses);
  // They march as any soldier does.
  RunSeconds(1);
  const auto marching = Marching(BuildBelong::Player);
  ASSERT_EQ(static_cast<int>(marching.size()), kSoldiers);
  for (auto* u : marching) {
    EXPECT_GT(u->currentTime, 0);
    EXPECT_EQ(std::string_view(u->TeamId), infantry.teamId);
  }
}

TEST_F(MarchingUnits, TurnedBackUnitsReturnToTheirStart) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* mid = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {60, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {60, 0, 60});
  Road(start, mid);
  Road(mid, target);
  StartBattle();
  SetStrength(target, 10, 100);
  Send(start, target, 2);
  auto* unit = Marching(BuildBelong::Player).front();
  RunSeconds(2);  // 12 of the first 60
  ASSERT_EQ(unit->curretIndex, 0);
  const float startHp = start->buildHp;
  engine.Events().Raise<BuildBaseMgr*>(core::EventName::OnReversePath, mid);  // not its target: ignored
  EXPECT_EQ(unit->m_PathList.size(), 2u);
  engine.Events().Raise<BuildBaseMgr*>(core::EventName::OnReversePath, target);
  EXPECT_EQ(unit->m_PathList.size(), 1u);
  EXPECT_EQ(unit->GetTargetBuild(), start);
  const double t0 = engine.Time().Time();
  const double took = TimeUntilNoneMarch(BuildBelong::Player) - t0;
  EXPECT_NEAR(took, 2, 3 * kStep);
  EXPECT_FLOAT_EQ(start->buildHp, startHp + 10);
  EXPECT_FLOAT_EQ(target->buildHp, 100);
}

TEST_F(MarchingUnits, BuffsApplyOnceNotCompounding) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {500, 0, 0});
  Road(start, target);
  StartBattle();
  context.buffAttack = 0.2f;
  Send(start, target, 2);
  auto* unit = Marching(BuildBelong::Player).front();
  EXPECT_FLOAT_EQ(unit->power, 12);
  EXPECT_FLOAT_EQ(unit->modelScale, 3.6f);
  EXPECT_TRUE(unit->attackEffectShown);
  ExpeditionBuffData speedBuff;
  speedBuff.type = BuffType::士气高涨;
  context.buffMove = 0.5f;
  engine.Events().Raise(core::EventName::OnBuffGet, speedBuff);
  engine.Events().Raise(core::EventName::OnBuffGet, speedBuff);
  EXPECT_FLOAT_EQ(unit->speed, 9);
  EXPECT_FLOAT_EQ(unit->power, 12);
  EXPECT_FLOAT_EQ(unit->modelScale, 3.6f);
  // A stronger attack bonus replaces the old one, damage taken stays taken.
  unit->OnApplyDamage(6, true);
  ExpeditionBuffData attackBuff;
  attackBuff.type = BuffType::全副武装;
  context.buffAttack = 0.5f;
  engine.Events().Raise(core::EventName::OnBuffGet, attackBuff);
  EXPECT_FLOAT_EQ(unit->power, 7.5f);
  // Other buff types and other sides' units are left alone.
  attackBuff.type = BuffType::护盾;
  context.buffAttack = 1;
  engine.Events().Raise(core::EventName::OnBuffGet, attackBuff);
  EXPECT_FLOAT_EQ(unit->power, 7.5f);
}

TEST_F(MarchingUnits, FreezeHoldsForItsGameTimeAndCharmChangesSides) {
  auto* start = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {40, 0, 0});
  Road(start, target);
  StartBattle();
  SetStrength(target, 5, 50);
  engine.Time().SetTimeScale(1.5f);
  Send(start, target, 2);
  auto* unit = Marching(BuildBelong::Enemy).front();
  engine.RunFrames(1, kStep);
  unit->美丽冻人(2);
  EXPECT_EQ(unit->State, AIState::Idle);
  const engine::Vec3 at = unit->Position();
  const double frozenAt = engine.Time().Time();
  ASSERT_TRUE(engine.RunUntil([&] { return !unit->isFrozen; }, 1000, kStep));
  EXPECT_NEAR(engine.Time().Time() - frozenAt, 2, 1.5 * kStep + 1e-9);
  EXPECT_EQ(unit->Position(), at);
  EXPECT_EQ(unit->State, AIState::Run);
  unit->魅惑(BuildBelong::Player);
  EXPECT_TRUE(registry->GetSoldiersByBelong(BuildBelong::Enemy).empty());
  EXPECT_EQ(Marching(BuildBelong::Player).size(), 1u);
  TimeUntilNoneMarch(BuildBelong::Player);
  EXPECT_FLOAT_EQ(target->buildHp, 60);  // reinforced as a unit of its new side
}

TEST_F(MarchingUnits, QueriesFollowTheWalk) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* mid = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {30, 0, 0});
  auto* enemy = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {30, 0, 30});
  auto* neutral = AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {-30, 0, 0});
  Road(start, mid);
  Road(mid, enemy);
  Road(start, neutral);
  StartBattle();
  Send(start, neutral, 2);
  auto* toNeutral = Marching(BuildBelong::Player).front();
  EXPECT_EQ(toNeutral->m_OperationType, OperationType::Occupy);
  EXPECT_FALSE(toNeutral->IsAttackEnemy());
  Send(start, enemy, 2);
  SoldierPathFinding* toEnemy = nullptr;
  for (auto* u : Marching(BuildBelong::Player))
    if (u->GetTargetBuild() == enemy) toEnemy = u;
  ASSERT_TRUE(toEnemy);
  EXPECT_TRUE(toEnemy->IsAttackEnemy());
  EXPECT_EQ(toEnemy->GetTargetBuildBelong(), BuildBelong::Enemy);
  RunSeconds(2.5);  // 15 of the first lane's 30
  EXPECT_NEAR(toEnemy->GetCurrentPathPercent(), 0.5f, 0.05f);
  EXPECT_FALSE(toEnemy->IsImmediatelyArrive(0.1f));
  EXPECT_FALSE(toEnemy->IsNeedArriveHero(enemy));
  RunSeconds(5);  // 15 of the last lane's 30
  EXPECT_EQ(toEnemy->curretIndex, 1);
  EXPECT_TRUE(toEnemy->IsImmediatelyArrive(0.4f));
  EXPECT_FALSE(toEnemy->IsImmediatelyArrive(0.6f));
  EXPECT_TRUE(toEnemy->IsNeedArriveHero(enemy));
  EXPECT_FALSE(toEnemy->IsNeedArriveHero(mid));
  // The model walks beside the unit: heading +z, its right is +x.
  toEnemy->SetModelLocalPosition({1.5f, 0, 0});
  EXPECT_FLOAT_EQ(toEnemy->pos().x, toEnemy->Position().x + 1.5f);
}

TEST_F(MarchingUnits, HeroWalksFirstAndTheWaveFollows) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {40, 0, 0});
  Road(start, target);
  StartBattle();
  Garrison(start, {70});
  Send(start, target, 2);
  ASSERT_TRUE(start->m_BuildHero);
  EXPECT_EQ(start->m_BuildHero->Count(), 0);
  ASSERT_NE(units->lastHero, nullptr);
  EXPECT_FLOAT_EQ(units->lastHero->GetPower(), 70);
  // The hero is not listed with the referee; the wave leaves 0.3 s after it.
  EXPECT_EQ(Marching(BuildBelong::Player).size(), 0u);
  RunSeconds(0.3);
  EXPECT_EQ(Marching(BuildBelong::Player).size(), 1u);
}

// A soldier walking a long lane, with nobody else leaving or arriving, is seen
// coming by the garrison of the building it walks to: each step of the walk
// reaches the registry's unit index, not only the dispatch.
TEST_F(MarchingUnits, GarrisonSeesASoldierWalkIntoItsBox) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {0, 0, 200});
  Road(start, target);
  StartBattle();
  progression::Hero::HeroPropertyData hero(1, 101, 150, 100, 20, 10);
  target->SetHeroToBuild(hero, true, nullptr);
  engine.RunFrames(1, kStep);
  HeroDefenseRange* range = target->m_BuildHero->m_HeroDefenseRange;
  ASSERT_NE(range, nullptr);
  Send(start, target, 2);
  ASSERT_EQ(Marching(BuildBelong::Player).size(), 1u);

  ASSERT_TRUE(engine.RunUntil([&] { return range->haveDefenseHero(); }, 1000, kStep)) << "never seen";
  // Seen on the edge of the box, coming from the start's side.
  EXPECT_NEAR(range->direction.z, -HeroDefenseRange::kSizeZ / 2, 0.5f);
  EXPECT_EQ(range->InsideUnits().size(), 1u);
}

// The place the garrisons' boxes read is kept, not worked out on each read:
// after every kind of write each unit's kept place is the one its position,
// facing and model offset make. Each step moves someone, so none is a no-op.
TEST_F(MarchingUnits, EveryUnitsKeptPlaceFollowsEachKindOfWrite) {
  auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* waypoint = AddBuild(BuildBelong::Neutrality, BuildKind::EmptyPoint, 1, {30, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {30, 0, 40});
  Road(start, waypoint);
  Road(target, waypoint);  // walked from its end
  StartBattle();
  SetStrength(target, 50, 500);
  Garrison(start, {70});
  auto soldierOnLane = [&](int lane) {
    for (auto* u : Marching(BuildBelong::Player))
      if (u->curretIndex == lane) return true;
    return false;
  };
  auto heroStriking = [&] { return units->lastHero && units->lastHero->State == AIState::Attack; };
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"hero set-up", [&] { Send(start, target, 6); }},
      {"soldiers' set-up, beside the lane", [&] { RunSeconds(0.3); }},
      {"walk", [&] { RunSeconds(1); }},
      {"next lane, turned a quarter", [&] { ASSERT_TRUE(engine.RunUntil([&] { return soldierOnLane(1); }, 2000, kStep)); }},
      {"hero's stand-off before striking", [&] { ASSERT_TRUE(engine.RunUntil(heroStriking, 2000, kStep)); }},
      {"turned back", [&] {
         engine.Events().Raise<BuildBaseMgr*>(core::EventName::OnReversePath, target);
         RunSeconds(0.5);
       }},
      {"moved by a collider", [&] {
         SoldierPathFinding* u = Marching(BuildBelong::Player).back();
         u->SetWorldPosition(u->pos() + engine::Vec3{0.25f, 0, -3});
       }},
  };
  std::map<const SoldierPathFinding*, engine::Vec3> was;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.write();
    bool moved = false;
    for (const SoldierPathFinding* u : engine.FindObjectsOfType<SoldierPathFinding>()) {
      EXPECT_EQ(u->pos(), FreshPlace(*u)) << u->Name();
      EXPECT_EQ(u->GetPosition(), u->pos());
      auto before = was.find(u);
      moved = moved || before == was.end() || before->second != u->pos();
      was[u] = u->pos();
    }
    EXPECT_TRUE(moved);
  }
  // The soldiers walk beside the lane: the offset really turned with them.
  int beside = 0;
  for (auto* u : Marching(BuildBelong::Player)) {
    if (u->ModelLocalPosition().x == 0) continue;
    ++beside;
    EXPECT_NE(u->pos(), u->Position());
  }
  EXPECT_GT(beside, 0);
}

}  // namespace
}  // namespace siege::battle::testing

namespace siege::battle::testing {
namespace {

TEST_F(MarchingUnits, EveryFrameOfTheWalkIsThePlainStepOfOneUnit) {
  struct Case {
    const char* name;
    std::function<void(SoldierPathFinding&)> atSecondHalf;  // done after 0.5 s of walking
    int ReferenceWalk::Counts::*shown;                      // what the case must have walked
  };
  const Case cases[] = {
      {"skill speed", [this](SoldierPathFinding&) { context.skillMove = 2.5f; }, &ReferenceWalk::Counts::sped},
      {"slowed", [this](SoldierPathFinding&) { context.slow = 0.45f; }, &ReferenceWalk::Counts::slowed},
      {"frozen", [](SoldierPathFinding& u) { u.美丽冻人(0.5f); }, &ReferenceWalk::Counts::held},
      {"turned back",
       [this](SoldierPathFinding& u) {
         engine.Events().Raise<BuildBaseMgr*>(core::EventName::OnReversePath, u.GetTargetBuild());
       },
       &ReferenceWalk::Counts::reversed},
      // The second lane is drawn from the target, so it is walked from its end.
      {"next lane, entered from its end", [](SoldierPathFinding&) {}, &ReferenceWalk::Counts::reversed},
      // Wave-mates then share the lane and the distance but not the point they leave.
      {"every other soldier pushed aside",
       [n = 0](SoldierPathFinding& u) mutable {
         if (n++ % 2 == 0) u.SetWorldPosition(u.pos() + engine::Vec3{0.5f, 0, -0.25f});
       },
       &ReferenceWalk::Counts::walked},
  };
  // A time scale that makes the frame's step inexact, so arithmetic done in another order shows.
  engine.Time().SetTimeScale(1.3f);
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* start = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x, 0, 0});
    auto* mid = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {x + 7, 0, 3});
    auto* target = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {x + 20, 0, 9});
    x += 100;
    lanes.push_back(std::make_unique<engine::BezierPath>(engine::BezierPath::FromControlPoints(
        {start->Position(), start->Position() + engine::Vec3{2, 0, 4}, mid->Position() + engine::Vec3{-1, 0, 3},
         mid->Position()})));
    Link(start, mid, lanes.back().get());
    Road(target, mid);
    StartBattle();
    SetStrength(target, 50, 500);
    Send(start, target, 6);
    ReferenceWalk walk;
    for (int frame = 0; frame < 300 && !Marching(BuildBelong::Player).empty(); ++frame) {
      if (frame == 30)
        for (auto* u : Marching(BuildBelong::Player)) c.atSecondHalf(*u);
      walk.Before(*registry);
      engine.RunFrames(1, kStep);
      walk.After(*registry, engine.Time().DeltaTime());
    }
    EXPECT_GT(walk.counts.walked, 100);
    EXPECT_GT(walk.counts.*c.shown, 0);
    context.skillMove = 0;
    context.slow = 1;
    for (auto* u : Marching(BuildBelong::Player)) u->OnApplyDamage(100, true);
    RunSeconds(1);
  }
}

// Sends of two sides leaving on the same frames share the update order, so
// one run of soldiers holds both; each must walk at its own side's speed.
TEST_F(MarchingUnits, SidesInOneRunWalkAtTheirOwnSpeeds) {
  context.skillMove = 1.5f;
  context.enemySkillMove = 4;
  engine.Time().SetTimeScale(1.3f);
  auto* player = AddBuild(BuildBelong::Player, BuildKind::HighBarracks, 1, {0, 0, 0});
  auto* enemy = AddBuild(BuildBelong::Enemy, BuildKind::HighBarracks, 1, {0, 0, 30});
  auto* playerTarget = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {150, 0, 0});
  auto* enemyTarget = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {150, 0, 30});
  Road(player, playerTarget);
  Road(enemy, enemyTarget);
  StartBattle();
  Send(player, playerTarget, 10);
  Send(enemy, enemyTarget, 10);
  ReferenceWalk walk;
  std::map<BuildBelong, int> seen;
  for (int frame = 0; frame < 200; ++frame) {
    for (auto side : {BuildBelong::Player, BuildBelong::Enemy}) seen[side] += !Marching(side).empty();
    walk.Before(*registry);
    engine.RunFrames(1, kStep);
    walk.After(*registry, engine.Time().DeltaTime());
  }
  EXPECT_GT(seen[BuildBelong::Player], 150);
  EXPECT_GT(seen[BuildBelong::Enemy], 150);
  EXPECT_GT(walk.counts.walked, 1000);
  EXPECT_EQ(walk.counts.sped, walk.counts.walked);
}

// HasArrived() reads the end without clamping a percent; it must agree with
// GetCurrentPathPercent() == 1 everywhere, above all in the last ulps of
// either end, where a float share rounds to 1 or 1 - share does.
TEST(MarchArrival, HasArrivedIsThePercentReadingOne) {
  const float lengths[] = {1, 3, 40, 123.456f, 1000.1f, 7e-4f, 0};
  std::vector<std::unique_ptr<engine::BezierPath>> lanes;
  LancerPathFinding unit;
  int arrived = 0, notArrived = 0;
  for (float length : lengths) {
    lanes.push_back(std::make_unique<engine::BezierPath>(
        engine::BezierPath::FromPolyline({{0, 0, 0}, {length, 0, 0}})));
    const engine::BezierPath* lane = lanes.back().get();
    unit.m_PathList = {lane};
    const float l = lane->Length();
    // Where each end is read: around the length, around 2^-25 of it, around 0.
    std::vector<float> times{-1, -0.f, std::numeric_limits<float>::quiet_NaN(), l * 0.5f, l + 1};
    for (float around : {l, l * 0x1p-25f, 0.f}) {
      float t = around;
      for (int i = 0; i < 40; ++i) t = std::nextafter(t, -INFINITY);
      for (int i = 0; i < 80; ++i, t = std::nextafter(t, INFINITY)) times.push_back(t);
    }
    for (bool reverse : {false, true})
      for (float t : times) {
        unit.curretIndex = 0;
        unit.isNeedReverse = reverse;
        unit.currentTime = t;
        const bool expected = unit.GetCurrentPathPercent() == 1;
        ASSERT_EQ(unit.HasArrived(), expected) << "length " << l << " time " << t << " reverse " << reverse;
        (expected ? arrived : notArrived)++;
      }
  }
  // Off the lanes: before the first one nothing is reached, past the last one everything is.
  for (int index : {-1, 1, 2}) {
    unit.curretIndex = index;
    EXPECT_EQ(unit.HasArrived(), unit.GetCurrentPathPercent() == 1) << index;
  }
  EXPECT_GT(arrived, 100);
  EXPECT_GT(notArrived, 100);
}

}  // namespace
}  // namespace siege::battle::testing
