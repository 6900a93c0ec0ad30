#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "BuildBattleFixture.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/SkillResultMgr.h"
#include "battle/data/RouteVersion.h"
#include "support/AllocationCount.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;

class RouteSearch : public BuildBattleFixture {
 protected:
  struct EnemyStart {
    BuildBaseMgr *s, *own, *p, *n;
  };
  // An enemy start with its own building beside it, a player building behind
  // that and a neutral one a long lane away.
  EnemyStart EnemyStartWithThreeTargets() {
    auto* s = AddBuild(BuildBelong::Enemy);
    auto* own = AddBuild(BuildBelong::Enemy);
    auto* p = AddBuild(BuildBelong::Player);
    auto* n = AddBuild(BuildBelong::Neutrality);
    Link(s, own, 10);
    Link(own, p, 10);
    Link(s, n, 30);
    engine.RunFrames(1, kStep);
    return {s, own, p, n};
  }
  // How many of the moves and attacks from s to each target find a route.
  int RoutesFound(BuildBaseMgr* s, std::initializer_list<BuildBaseMgr*> targets) {
    int found = 0;
    for (auto* to : targets)
      for (auto order : {OperationType::Move, OperationType::Attack})
        found += paths->SetBuildPos(BuildBelong::Enemy, order, s, to, false) ? 1 : 0;
    return found;
  }
  std::vector<int> RouteNos() const {
    std::vector<int> out;
    for (auto* b : paths->route) out.push_back(b->No());
    return out;
  }
};

TEST_F(RouteSearch, CheaperDetourThroughOwnBuildingWins) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  auto* a = AddBuild(BuildBelong::Player);
  Link(s, t, 60);
  Link(s, a, 10);
  Link(a, t, 10);
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false));
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 2, 1}));
  ASSERT_EQ(paths->lanes.size(), 2u);
  EXPECT_EQ(sink.releases.size(), 0u);
  EXPECT_EQ(s->SoldierNum, 20);  // a trial takes nobody
}

TEST_F(RouteSearch, DirectNeighbourWhenTheDetourCostsMore) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  auto* a = AddBuild(BuildBelong::Player);
  Link(s, t, 25);
  Link(s, a, 10);
  Link(a, t, 10);  // 20 + 20 > 35
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false));
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 1}));
}

// Two stops at equal distance: the earlier in registry order settles first, and
// the equal route found later does not replace its route.
TEST_F(RouteSearch, EqualCostsKeepTheEarlierStop) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  auto* a = AddBuild(BuildBelong::Player);
  auto* b = AddBuild(BuildBelong::Player);
  const auto* first = Curve(10);
  const auto* second = Curve(15);
  Link(s, b, first);
  Link(s, a, first);
  Link(b, t, second);
  Link(a, t, second);
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false));
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 2, 1}));
}

struct BoundCase {
  const char* name;
  float direct;  // 0: no direct lane
  float toStop, stopToTarget;
  bool reachable;
  std::vector<int> route;
};

TEST_F(RouteSearch, BoundsTable) {
  const BoundCase cases[] = {
      {"direct lane of 1000 or more is unreachable", 995, 0, 0, false, {}},
      {"direct lane just under the bound", 985, 0, 0, true, {0, 1}},
      {"relaxed from a settled stop, whatever the cost", 0, 10, 2000, true, {0, 2, 1}},
      {"a stop at 1000 or more never settles", 0, 995, 10, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = AddBuild(BuildBelong::Player);
    auto* t = AddBuild(BuildBelong::Enemy);
    auto* a = AddBuild(BuildBelong::Player);
    if (c.direct > 0) Link(s, t, c.direct);
    if (c.toStop > 0) Link(s, a, c.toStop);
    if (c.stopToTarget > 0) Link(a, t, c.stopToTarget);
    engine.RunFrames(1, kStep);
    EXPECT_EQ(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false), c.reachable);
    if (c.reachable) {
      EXPECT_EQ(RouteNos(), c.route);
    }
    for (auto* b : {s, t, a}) engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// The bot and the attack AI skip every target outside OneLaneFrom without a
// search, so no route may end outside it.
TEST_F(RouteSearch, OnlyOwnBuildingsEmptyPointsAndTheTargetAreNodes) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* far = AddBuild(BuildBelong::Enemy);
  auto* near = AddBuild(BuildBelong::Enemy);
  auto* empty = AddBuild(BuildBelong::Neutrality, BuildKind::EmptyPoint);
  auto* beyond = AddBuild(BuildBelong::Neutrality);
  auto* own = AddBuild(BuildBelong::Player);
  auto* listsOnlyItself = AddBuild(BuildBelong::Neutrality);
  Link(s, near, 10);
  Link(near, far, 10);
  Link(s, empty, 10);
  Link(empty, beyond, 10);
  Link(s, own, 10);
  listsOnlyItself->m_NearbyBuild.push_back({s, Curve(10)});  // s does not list it
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, far, false));
  ASSERT_TRUE(paths->SetBuildPos(BuildBelong::Player, OperationType::Occupy, s, beyond, false));
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 3, 4}));
  // A move only reaches own buildings.
  EXPECT_FALSE(paths->SetBuildPos(BuildBelong::Player, OperationType::Move, s, beyond, false));

  const std::vector<int> oneLane = paths->OneLaneFrom(BuildBelong::Player);
  // From s: near, empty, own; from the empty point: s and beyond; from own: s.
  EXPECT_EQ(oneLane, (std::vector<int>{0, 2, 3, 4, 5}));
  for (auto* start : {s, own})
    for (auto* target : registry->OnGetAll())
      for (auto order : {OperationType::Move, OperationType::Occupy, OperationType::Attack})
        if (paths->SetBuildPos(BuildBelong::Player, order, start, target, false)) {
          EXPECT_TRUE(std::binary_search(oneLane.begin(), oneLane.end(), target->No())) << target->No();
        }
  // A start that is not the side's own brings its lanes too.
  EXPECT_EQ(paths->OneLaneFrom(BuildBelong::Enemy, listsOnlyItself), (std::vector<int>{0, 1, 2, 4}));
}

TEST_F(RouteSearch, LaneListedOnOneEndStillCarriesTheRoute) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  s->m_NearbyBuild.push_back({t, Curve(10)});
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false));
  EXPECT_EQ(paths->lanes.size(), 1u);
}

// Answers are remembered between questions: a building changing hands or a
// new lane must give a new answer, and the old answer must come back with its state.
TEST_F(RouteSearch, RepeatedQuestionFollowsOwnershipAndLanes) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  auto* a = AddBuild(BuildBelong::Enemy);
  Link(s, t, 60);
  Link(s, a, 10);
  Link(a, t, 10);
  engine.RunFrames(1, kStep);
  auto ask = [&] { return paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false); };
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 1}));
  a->SetBuildBelong(BuildBelong::Player);  // the detour becomes the player's
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(paths->lanes.size(), 2u);
  a->SetBuildBelong(BuildBelong::Enemy);
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 1}));
  EXPECT_EQ(paths->lanes.size(), 1u);

  auto* u = AddBuild(BuildBelong::Enemy);
  engine.RunFrames(1, kStep);
  auto askU = [&] { return paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, u, false); };
  EXPECT_FALSE(askU());
  EXPECT_TRUE(paths->lanes.empty());
  Link(s, u, 5);  // a lane laid after the first question
  ASSERT_TRUE(askU());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 3}));
  // The attack AI compares the costs of the routes it was last given.
  EXPECT_EQ(paths->OnEnemyAttackAI(BuildBelong::Enemy, s), u);
}

// A building leaving renumbers the ones after it, and routes name buildings by number.
TEST_F(RouteSearch, RenumberedBuildingsKeepTheirRoutes) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* gone = AddBuild(BuildBelong::Neutrality);
  auto* t = AddBuild(BuildBelong::Enemy);
  Link(s, t, 10);
  engine.RunFrames(1, kStep);
  auto ask = [&] { return paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false); };
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 2}));
  engine.Destroy(gone->GetGameObject());
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 1}));
  EXPECT_EQ(paths->lanes.size(), 1u);
}

// A building that goes takes its lanes with it: its neighbours keep none to
// it, and a route that ran through it is found anew around it.
TEST_F(RouteSearch, DestroyedBuildingLeavesNoLaneBehind) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  auto* gone = AddBuild(BuildBelong::Player);
  Link(s, t, 60);
  Link(s, gone, 10);
  Link(gone, t, 10);
  engine.RunFrames(1, kStep);
  auto ask = [&] { return paths->SetBuildPos(BuildBelong::Player, OperationType::Attack, s, t, false); };
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 2, 1}));
  engine.Destroy(gone->GetGameObject());
  engine.RunFrames(1, kStep);
  for (auto* b : {s, t}) {
    ASSERT_EQ(b->m_NearbyBuild.size(), 1u);
    EXPECT_EQ(b->m_NearbyBuild[0].m_Pos, b == s ? t : s);
  }
  ASSERT_TRUE(ask());
  EXPECT_EQ(RouteNos(), (std::vector<int>{0, 1}));
}

struct TieCase {
  const char* name;
  OperationType order;
  BuildBelong targetSide;
  // Lanes as (from, to, length) between s = 0, a = 1, b = 2 and the target = 3.
  std::vector<std::array<int, 3>> links;
  std::vector<int> route;  // by place: 0 s, 1 a, 2 b, 3 target
};

// Routes of equal cost: the first found stands (the direct lane, or the stop
// settled first: the cheaper, and among equals the one registered first).
TEST_F(RouteSearch, TiesTable) {
  const TieCase cases[] = {
      {"attack: direct lane against an equal detour", OperationType::Attack, BuildBelong::Enemy,
       {{0, 3, 30}, {0, 1, 5}, {1, 3, 15}}, {0, 3}},
      {"move: two equal stops, the first registered", OperationType::Move, BuildBelong::Player,
       {{0, 2, 10}, {0, 1, 10}, {2, 3, 15}, {1, 3, 15}}, {0, 1, 3}},
      {"move: the cheaper first stop settles first", OperationType::Move, BuildBelong::Player,
       {{0, 1, 12}, {0, 2, 4}, {1, 3, 10}, {2, 3, 18}}, {0, 2, 3}},
      {"occupy: a direct lane to the stop against an equal chain", OperationType::Occupy,
       BuildBelong::Neutrality, {{0, 1, 5}, {1, 2, 5}, {2, 3, 5}, {0, 2, 20}}, {0, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BuildBaseMgr*> at = {AddBuild(BuildBelong::Player), AddBuild(BuildBelong::Player),
                                     AddBuild(BuildBelong::Player), AddBuild(c.targetSide)};
    for (const auto& [from, to, length] : c.links)
      Link(at[static_cast<std::size_t>(from)], at[static_cast<std::size_t>(to)], static_cast<float>(length));
    engine.RunFrames(1, kStep);
    ASSERT_TRUE(paths->SetBuildPos(BuildBelong::Player, c.order, at[0], at[3], false));
    std::vector<int> places;
    for (auto* b : paths->route)
      places.push_back(static_cast<int>(std::find(at.begin(), at.end(), b) - at.begin()));
    EXPECT_EQ(places, c.route);
    for (auto* b : at) engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// One search per start answers all its targets: an answer must not depend on
// which questions came before it.
TEST_F(RouteSearch, AnswerDoesNotDependOnTheQuestionsBefore) {
  std::vector<BuildBaseMgr*> all;
  const BuildBelong sides[] = {BuildBelong::Player, BuildBelong::Neutrality, BuildBelong::Player,
                               BuildBelong::Enemy,  BuildBelong::Player,     BuildBelong::Neutrality};
  for (BuildBelong side : sides) all.push_back(AddBuild(side));
  all.push_back(AddBuild(BuildBelong::Neutrality, BuildKind::EmptyPoint));
  // Equal lanes everywhere, so ties decide most routes.
  const int links[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 5}, {4, 6}, {6, 5}, {0, 6}};
  for (const auto& [a, b] : links) Link(all[static_cast<std::size_t>(a)], all[static_cast<std::size_t>(b)], 10);
  engine.RunFrames(1, kStep);
  struct Asked {
    bool found;
    std::vector<int> route;
    std::size_t lanes;
    bool operator==(const Asked&) const = default;
  };
  auto ask = [&](BuildBaseMgr* from, BuildBaseMgr* to, OperationType order) {
    const bool found = paths->SetBuildPos(BuildBelong::Player, order, from, to, false);
    return Asked{found, found ? RouteNos() : std::vector<int>{}, paths->lanes.size()};
  };
  const OperationType orders[] = {OperationType::Move, OperationType::Occupy, OperationType::Attack};
  std::vector<Asked> inTurn;
  for (auto* from : all)
    for (auto* to : all)
      for (OperationType order : orders) inTurn.push_back(ask(from, to, order));
  std::size_t k = 0;
  int found = 0;
  for (auto* from : all)
    for (auto* to : all)
      for (OperationType order : orders) {
        RouteVersion::Bump();  // everything known is forgotten: this question comes first
        const Asked alone = ask(from, to, order);
        EXPECT_EQ(alone, inTurn[k++]) << from->No() << " to " << to->No() << " order " << static_cast<int>(order);
        // The bot's check answers the same, first or not, and leaves the last route alone.
        RouteVersion::Bump();
        EXPECT_EQ(paths->HasRoute(BuildBelong::Player, order, from, to), alone.found);
        EXPECT_EQ(paths->HasRoute(BuildBelong::Player, order, from, to), alone.found);
        EXPECT_EQ(RouteNos(), alone.route);
        found += alone.found ? 1 : 0;
      }
  EXPECT_GT(found, 20);
}

// Routes remembered through a change answer as routes found afresh: a
// capture between two other sides keeps a side's routes, one that gives or
// takes a building of the side, a lane laid and a building gone do not.
TEST_F(RouteSearch, KeptRoutesFollowEveryChange) {
  auto* p0 = AddBuild(BuildBelong::Player);
  auto* p1 = AddBuild(BuildBelong::Player);
  auto* e0 = AddBuild(BuildBelong::Enemy);
  auto* e1 = AddBuild(BuildBelong::Enemy);
  auto* n0 = AddBuild(BuildBelong::Neutrality);
  auto* y0 = AddBuild(BuildBelong::YellowEnemy);
  auto* gone = AddBuild(BuildBelong::Neutrality);
  std::vector<BuildBaseMgr*> builds{p0, p1, e0, e1, n0, y0, gone};
  Link(p0, p1, 10);
  Link(p1, n0, 10);
  Link(n0, e0, 10);
  Link(e0, e1, 10);
  Link(e1, y0, 10);
  Link(p0, gone, 10);
  Link(gone, e1, 10);
  Link(p1, e0, 40);
  engine.RunFrames(1, kStep);
  const OperationType orders[] = {OperationType::Move, OperationType::Occupy, OperationType::Attack};
  // Every side's every question, the route and its lane count, and the AI's picks.
  auto askAll = [&] {
    std::vector<std::vector<int>> out;
    for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
      for (auto* from : builds)
        for (auto* to : builds)
          for (OperationType order : orders) {
            const bool has = paths->HasRoute(side, order, from, to);
            const bool found = paths->SetBuildPos(side, order, from, to, false);
            std::vector<int> asked = found ? RouteNos() : std::vector<int>{};
            asked.push_back(has ? 1 : 0);
            asked.push_back(static_cast<int>(paths->lanes.size()));
            out.push_back(std::move(asked));
          }
    for (auto* from : builds) {
      auto* target = paths->OnEnemyAttackAI(BuildBelong::Enemy, from);
      out.push_back({target ? target->No() : -1});
    }
    return out;
  };
  struct Change {
    const char* name;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"the enemy takes a neutral building", [&] { n0->SetBuildBelong(BuildBelong::Enemy); }},
      {"the third side takes an enemy building", [&] { e1->SetBuildBelong(BuildBelong::YellowEnemy); }},
      {"the player takes a building", [&] { e0->SetBuildBelong(BuildBelong::Player); }},
      {"the player loses a building", [&] { p1->SetBuildBelong(BuildBelong::Enemy); }},
      {"a lane is laid", [&] { Link(p0, y0, 5); }},
      {"a building goes", [&] {
         builds.pop_back();
         engine.Destroy(gone->GetGameObject());
         engine.RunFrames(1, kStep);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const auto before = askAll();
    change.make();
    const auto kept = askAll();
    RouteVersion::Bump();  // everything known is forgotten
    const auto fresh = askAll();
    EXPECT_EQ(kept, fresh);
    EXPECT_NE(fresh, before);  // the change moved some route
  }
}

#if defined(SIEGE_COUNTS_ALLOCATIONS)
// The bot and the AI ask the same questions frame after frame.
TEST_F(RouteSearch, RepeatedQuestionsAllocateNothing) {
  ASSERT_TRUE(siege::testing::AllocationCount::Installed());
  const EnemyStart start = EnemyStartWithThreeTargets();
  auto *s = start.s, *own = start.own, *p = start.p, *n = start.n;
  auto askAll = [&] {
    int found = RoutesFound(s, {own, p, n});
    found += paths->OnEnemyAttackAI(BuildBelong::Player, s) == p ? 1 : 0;
    found += paths->OnEnemyMoveAI(s) == own ? 1 : 0;
    return found;
  };
  ASSERT_EQ(askAll(), 6);
  siege::testing::AllocationCount::Start();
  const int again = askAll();
  EXPECT_EQ(siege::testing::AllocationCount::Stop(), 0);
  EXPECT_EQ(again, 6);
}

// A capture makes the side's searches run again: once they have run, the
// answers they give again use the storage of the ones before.
TEST_F(RouteSearch, SearchesRunAgainAllocateNothing) {
  ASSERT_TRUE(siege::testing::AllocationCount::Installed());
  const EnemyStart start = EnemyStartWithThreeTargets();
  auto *s = start.s, *own = start.own, *p = start.p, *n = start.n;
  // The side list of the registry may grow on a capture: only the asking is counted.
  auto capture = [&] {
    n->SetBuildBelong(n->m_Type == BuildBelong::Enemy ? BuildBelong::Neutrality : BuildBelong::Enemy);
  };
  auto ask = [&] { return RoutesFound(s, {own, p, n}); };
  capture();
  const int taken = ask();
  capture();
  const int lost = ask();
  for (const int expected : {taken, lost}) {
    capture();
    siege::testing::AllocationCount::Start();
    const int again = ask();
    EXPECT_EQ(siege::testing::AllocationCount::Stop(), 0);
    EXPECT_EQ(again, expected);
  }
  EXPECT_NE(taken, lost);  // the captures changed what is found
}

// Between two captures the AI and the bot ask from each building for its
// side. Whichever side a building goes over to, the room the route finder
// took when it met the battle holds every search, lane and answer: a search
// gone stale serves a new start.
TEST_F(RouteSearch, QuestionsFromEveryBuildingThroughCapturesAllocateNothing) {
  ASSERT_TRUE(siege::testing::AllocationCount::Installed());
  const BuildBelong sides[] = {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy,
                               BuildBelong::Neutrality};
  std::vector<BuildBaseMgr*> builds;
  for (int i = 0; i < 7; ++i) builds.push_back(AddBuild(sides[i % 4]));
  builds.push_back(AddBuild(BuildBelong::Neutrality, BuildKind::EmptyPoint));
  for (std::size_t i = 0; i < builds.size(); ++i) Link(builds[i], builds[(i + 1) % builds.size()], 10);
  Link(builds[0], builds[4], 25);  // a chord, so some routes have a choice
  engine.RunFrames(1, kStep);
  auto askAll = [&] {
    int found = 0;
    for (auto* s : builds) {
      for (auto* t : builds)
        for (auto op : {OperationType::Move, OperationType::Attack})
          found += s != t && paths->SetBuildPos(s->m_Type, op, s, t, false) ? 1 : 0;
      for (BuildBelong side : sides) found += paths->OnEnemyAttackAI(side, s) ? 1 : 0;
      found += paths->OnEnemyMoveAI(s) ? 1 : 0;
    }
    return found;
  };
  ASSERT_GT(askAll(), 0);
  // Each round moves every building on to the next side: over the rounds
  // every building is asked from for every side.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    for (std::size_t i = 0; i + 1 < builds.size(); ++i)
      builds[i]->SetBuildBelong(sides[(i + static_cast<std::size_t>(round) + 1) % 4]);
    siege::testing::AllocationCount::Start();
    const int found = askAll();
    EXPECT_EQ(siege::testing::AllocationCount::Stop(), 0);
    EXPECT_GT(found, 0);
  }
}
#endif

TEST_F(RouteSearch, AttackAIPicksTheNearestReachableAndSkipsEmptyForts) {
  auto* s = AddBuild(BuildBelong::Enemy);
  auto* p1 = AddBuild(BuildBelong::Player);
  auto* p2 = AddBuild(BuildBelong::Player);
  auto* p3 = AddBuild(BuildBelong::Player);
  Link(s, p1, 30);
  Link(s, p2, 20);
  Link(s, p3, 5);
  engine.RunFrames(1, kStep);
  p3->skillMgr->isEmptyCityState = true;
  EXPECT_EQ(paths->OnEnemyAttackAI(BuildBelong::Player, s), p2);
  EXPECT_EQ(paths->OnEnemyAttackAI(BuildBelong::Neutrality, s), nullptr);
}

TEST_F(RouteSearch, MoveAIPicksAReachableOwnBuilding) {
  auto* s = AddBuild(BuildBelong::Enemy);
  auto* a = AddBuild(BuildBelong::Enemy);
  auto* cut = AddBuild(BuildBelong::Enemy);
  Link(s, a, 10);
  (void)cut;
  engine.RunFrames(1, kStep);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(paths->OnEnemyMoveAI(s), a);
  EXPECT_EQ(paths->OnEnemyMoveAI(cut), nullptr);
}

class Dispatch : public BuildBattleFixture {};

struct WaveCase {
  const char* name;
  BuildKind kind;
  int soldiers;
  bool hero;
  int sent;
  std::vector<int> waves;  // soldiers per release time, in order
};

TEST_F(Dispatch, WavesTable) {
  stats.AddRow(BuildKind::HighBarracks, 1, 10, 2, 1000, 20, 1000);
  stats.AddRow(BuildKind::LowBarracks, 1, 10, 2, 1000, 20, 1000);
  const WaveCase cases[] = {
      {"7 from low barracks", BuildKind::LowBarracks, 14, false, 7, {3, 3, 1}},
      {"5 from high barracks", BuildKind::HighBarracks, 10, false, 5, {2, 2, 1}},
      {"2 leave together", BuildKind::LowBarracks, 4, false, 2, {2}},
      {"hero first, then waves", BuildKind::LowBarracks, 14, true, 7, {0, 3, 3, 1}},
      {"1 soldier and a hero: all of it", BuildKind::LowBarracks, 1, true, 1, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink.releases.clear();
    auto* s = AddBuild(BuildBelong::Player, c.kind);
    auto* t = AddBuild(BuildBelong::Enemy);
    Link(s, t, 20);
    StartBattle();
    SetStrength(s, c.soldiers, 10.f * static_cast<float>(c.soldiers));
    if (c.hero) Garrison(s, {50});
    std::vector<int> events;
    auto sub = engine.Events().AddListener<int>(core::EventName::AIGetAttackEvent,
                                                [&](int no) { events.push_back(no); });
    ASSERT_TRUE(DispatchCommand::Send(*s, *t, BuildBelong::Player));
    EXPECT_EQ(s->SoldierNum, c.soldiers - c.sent);
    RunSeconds(2);
    std::vector<int> waves;
    double last = -1;
    for (const auto& r : sink.releases) {
      if (r.time != last) {
        if (!waves.empty()) {
          EXPECT_GE(r.time - last, 0.3 - 1e-9);
          EXPECT_LT(r.time - last, 0.3 + kStep);
        }
        waves.push_back(0);
        last = r.time;
      }
      if (!r.hero) ++waves.back();
    }
    EXPECT_EQ(waves, c.waves);
    EXPECT_EQ(sink.Soldiers(), c.sent);
    EXPECT_EQ(events, std::vector<int>{t->No()});
    if (!sink.releases.empty()) {
      const auto& info = sink.releases.back().info;
      EXPECT_EQ(info.op, OperationType::Attack);
      EXPECT_FLOAT_EQ(info.power, 10);
      EXPECT_EQ(info.lanes.size(), 1u);
      for (const auto& r : sink.releases) EXPECT_EQ(r.info.teamId, info.teamId);
    }
    engine.Events().RemoveListener(sub);
    for (auto* b : {s, t}) engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(Dispatch, SoldierOffsetsBesideTheLane) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* h = AddBuild(BuildBelong::Player, BuildKind::HighBarracks);
  auto* t = AddBuild(BuildBelong::Player);
  Link(s, t, 10);
  Link(h, t, 10);
  StartBattle();
  SetStrength(s, 6, 60);
  SetStrength(h, 4, 40);
  ASSERT_TRUE(DispatchCommand::Send(*s, *t, BuildBelong::Player));
  ASSERT_TRUE(DispatchCommand::Send(*h, *t, BuildBelong::Player));
  ASSERT_EQ(sink.releases.size(), 5u);
  EXPECT_FLOAT_EQ(sink.releases[0].xOffset, -1.5f);
  EXPECT_FLOAT_EQ(sink.releases[1].xOffset, 0.f);
  EXPECT_FLOAT_EQ(sink.releases[2].xOffset, 1.5f);
  EXPECT_FLOAT_EQ(sink.releases[3].xOffset, -1.5f);
  EXPECT_FLOAT_EQ(sink.releases[4].xOffset, 1.5f);
  EXPECT_EQ(sink.releases[0].info.op, OperationType::Move);
  EXPECT_NE(sink.releases[0].info.teamId, sink.releases[3].info.teamId);
}

TEST_F(Dispatch, NoAttackEventForOwnOrNeutralTargets) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* own = AddBuild(BuildBelong::Player);
  auto* neutral = AddBuild(BuildBelong::Neutrality);
  Link(s, own, 10);
  Link(s, neutral, 10);
  StartBattle();
  int events = 0;
  auto sub = engine.Events().AddListener<int>(core::EventName::AIGetAttackEvent, [&](int) { ++events; });
  EXPECT_TRUE(DispatchCommand::Send(*s, *own, BuildBelong::Player));
  EXPECT_TRUE(DispatchCommand::Send(*s, *neutral, BuildBelong::Player));
  RunSeconds(1);
  EXPECT_EQ(events, 0);
  int occupy = 0;
  for (const auto& r : sink.releases) occupy += r.info.op == OperationType::Occupy ? 1 : 0;
  EXPECT_EQ(occupy, 5);
  engine.Events().RemoveListener(sub);
}

}  // namespace
}  // namespace siege::battle
