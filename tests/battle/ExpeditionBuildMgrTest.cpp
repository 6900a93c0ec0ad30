/*
 * Stages small battles from a few buildings and marching units, and checks how the building
 * registry answers questions about sides and decides the end of a fight. Tests place buildings,
 * run a frame or StartBattle so that they register, act on them, then query the registry or call a
 * check and read scene.outcomes, the ranking or the raised events. Two tests keep a plain model
 * beside the registry and compare both after changes. The last part sends buffs through the event
 * bus and collects the events they become. Loops over cases reuse one engine and registry, so each
 * round must clean up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "battle/buildings/EmptyBuildMgr.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/input/DispatchCommand.h"
#include "engine/Log.h"
#include "tests/battle/BattleClockFixture.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;
using testing::BuildTestUnit;

// Adds marching units and an event recorder to the battle fixture. Names of events land in raised
// in the order they fire, so comparing it with a one-element list also proves that the event fired
// just once.
class Referee : public BuildBattleFixture {
 protected:
  // Side, strength and place are set before OnAddSoldiers, because the registry files a unit under
  // the side it carries at that moment. The unit counts at once, while a building has to wait for
  // a frame to register.
  BuildTestUnit* AddUnit(BuildBelong side, float power = 10, engine::Vec3 pos = {}) {
    auto* obj = engine.CreateObject("unit", root);
    auto* u = obj->AddComponent<BuildTestUnit>();
    u->m_BelongType = side;
    u->power = power;
    u->SetPosition(pos);
    registry->OnAddSoldiers(u);
    return u;
  }
  // The lambda keeps the bare pointer and copies the text only when the event fires, so pass a
  // constant that outlives the listener.
  void Count(const char* event) {
    subs.push_back(engine.Events().AddListener(event, [this, event] { raised.push_back(event); }));
  }
  // The listeners hold this, so they must go before raised and the engine do. The destructor body
  // runs while the members and the base part are still alive.
  ~Referee() override {
    for (auto& s : subs) engine.Events().RemoveListener(s);
  }
  std::vector<std::string> raised;
  std::vector<engine::Subscription> subs;
};

// The last enemy building falls while an enemy unit still marches: only the
// check after that unit's arrival ends the fight.
TEST_F(Referee, OccupyAllWaitsForTheLastMarchingUnit) {
  UseSection(SectionType::Main, MissionType::OccupyAll);
  Count(core::EventName::OnMissionOccupyAll);
  AddBuild(BuildBelong::Player);
  auto* e = AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::YellowEnemy);
  StartBattle();
  auto* unit = AddUnit(BuildBelong::Enemy);
  // The blow takes the only building of this side, yet nothing is raised, since the unit added
  // above still counts for it.
  e->OnApplyDamage(BuildBelong::Player, 1000);
  EXPECT_TRUE(raised.empty());
  registry->OnReduceSoldiers(unit);
  registry->OnCheckResult();
  // The yellow side holds its building to the end and does not keep the event back. In this
  // mission the check answers with the event and records no outcome in the scene.
  EXPECT_EQ(raised, std::vector<std::string>{"OnMissionOccupyAll"});
  EXPECT_TRUE(scene.outcomes.empty());
}

// The unit vanishes without ever calling OnReduceSoldiers, so the registry has to notice by itself
// that it is gone. The first check, with the unit alive and no enemy building on the map, shows
// that the unit alone keeps the fight open.
TEST_F(Referee, DestroyedUnitsArePurgedBeforeCounting) {
  UseSection(SectionType::Main, MissionType::OccupyAll);
  Count(core::EventName::OnMissionOccupyAll);
  AddBuild(BuildBelong::Player);
  auto* unit = AddUnit(BuildBelong::Enemy);
  engine.RunFrames(1, kStep);
  registry->OnCheckResult();
  EXPECT_TRUE(raised.empty());
  engine.Destroy(unit->GetGameObject());
  engine.RunFrames(1, kStep);
  registry->OnCheckResult();
  EXPECT_EQ(raised.size(), 1u);
}

// Units leave their side's list on arrival or death, some are destroyed
// without leaving and some change side; the lists are compacted now and
// then. At every step the queries answer as lists erased at once would.
TEST_F(Referee, UnitQueriesMatchListsErasedAtOnce) {
  const BuildBelong sides[] = {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy};
  std::map<BuildBelong, std::vector<ISoldierPathFinding*>> expected;
  std::vector<BuildTestUnit*> gone;  // left their list, still alive
  // A generator of its own with a fixed seed, so a failing step number can be reached again. The
  // product wraps at 32 bits, and the low 8 bits are dropped because they repeat in short cycles.
  // First draw: 12345 becomes 87628868, shifted 342300, and modulo 10 that is 0, so step 0 adds a
  // unit.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // Picks a side and a position in its list. The tries are bounded because all lists are empty at
  // the start and an open loop would not end. None may also come back when eight draws happened to
  // hit empty sides; the caller then adds a unit and never indexes an empty list.
  auto pickListed = [&]() -> std::pair<BuildBelong, std::size_t> {
    for (int tries = 0; tries < 8; ++tries) {
      BuildBelong s = sides[next(3)];
      if (!expected[s].empty()) return {s, next(static_cast<uint32_t>(expected[s].size()))};
    }
    return {BuildBelong::None, 0};
  };
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const uint32_t what = next(10);
    auto [side, at] = pickListed();
    // Of ten draws, 0 to 3 add a unit, 4 to 6 let one leave, 7 destroys one, 8 changes a side and
    // 9 repeats an earlier leave. Additions outweigh single removals, so the lists tend to grow
    // over the run.
    if (what < 4 || side == BuildBelong::None) {
      // All at one place: the nearest is the first in list order.
      BuildBelong s = sides[next(3)];
      expected[s].push_back(AddUnit(s, 5));
    } else if (what < 7) {
      auto* u = static_cast<BuildTestUnit*>(expected[side][at]);
      registry->OnReduceSoldiers(u);
      expected[side].erase(expected[side].begin() + static_cast<std::ptrdiff_t>(at));
      gone.push_back(u);
    } else if (what == 7) {
      // No OnReduceSoldiers here: this is the destroyed-without-leaving case. The unit is not put
      // into gone either, because the last branch calls the registry with units from gone and they
      // must still exist.
      engine.Destroy(expected[side][at]->GetGameObject());
      engine.RunFrames(1, kStep);
      expected[side].erase(expected[side].begin() + static_cast<std::ptrdiff_t>(at));
    } else if (what == 8) {
      // Charmed: it counts for another side from now on, last in its list.
      auto* u = expected[side][at];
      // The unit leaves while it still carries its old side and joins after the change. Swapping
      // these steps would ask the registry to take it out under a side it was never filed under.
      registry->OnReduceSoldiers(u);
      expected[side].erase(expected[side].begin() + static_cast<std::ptrdiff_t>(at));
      u->m_BelongType = side == BuildBelong::Player ? BuildBelong::Enemy : BuildBelong::Player;
      registry->OnAddSoldiers(u);
      expected[u->m_BelongType].push_back(u);
    } else if (!gone.empty()) {
      // Leaving twice changes nothing.
      registry->OnReduceSoldiers(gone[next(static_cast<uint32_t>(gone.size()))]);
    }
    for (BuildBelong s : sides) {
      SCOPED_TRACE(ToString(s));
      // The comparison covers order as well as content. It is an ASSERT because once the two lists
      // differ, the later steps would only repeat the same failure.
      ASSERT_EQ(registry->GetSoldiersByBelong(s), expected[s]);
      EXPECT_EQ(registry->OnGetSoldierNum(s), static_cast<int>(expected[s].size()));
      EXPECT_EQ(registry->IsDeadByBuildBlong(s), expected[s].empty());
    }
    const auto& enemies = expected[BuildBelong::Enemy];
    const auto& yellows = expected[BuildBelong::YellowEnemy];
    // Every unit stands at the origin, so all distances tie. The expected answer is then the first
    // Enemy unit, and the first yellow one only when the Enemy list is empty.
    ISoldierPathFinding* nearest = !enemies.empty() ? enemies.front() : !yellows.empty() ? yellows.front() : nullptr;
    EXPECT_EQ(registry->GetNearSoldier(BuildBelong::Player, {}, 1), nearest);
  }
}

// One row of the end rules. A beaten side is staged by giving it a neutral building in place of
// its own, so the map holds two buildings in every case.
struct EndCase {
  const char* name;
  SectionType type;
  MissionType mission;
  bool enemyBeaten, playerBeaten;
  // Results the scene receives, true for a win; empty means that the check did not end the battle
  // this way.
  std::vector<bool> outcomes;
  int occupyClockEvents;
  // The loop sets the ranking to 第一 before each case, so that value also stands for a ranking left
  // untouched.
  ArenaRanking ranking;
};

TEST_F(Referee, EndRulesTable) {
  const EndCase cases[] = {
      {"main, specific target: clock event for Player",
       SectionType::Main,
       MissionType::OccupySpecific,
       true,
       false,
       {},
       1,
       ArenaRanking::第一},
      {"main, clock mission: no event",
       SectionType::Main,
       MissionType::Clock,
       true,
       false,
       {},
       0,
       ArenaRanking::第一},
      {"main, player beaten: lost",
       SectionType::Main,
       MissionType::OccupyAll,
       false,
       true,
       {false},
       0,
       ArenaRanking::第一},
      {"arena, enemy beaten: won first",
       SectionType::PVP,
       MissionType::None,
       true,
       false,
       {true},
       0,
       ArenaRanking::第一},
      {"arena, player beaten: lost second",
       SectionType::PVP,
       MissionType::None,
       false,
       true,
       {false},
       0,
       ArenaRanking::第二},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows run on one fixture, so whatever the previous row left in the outcomes and the
    // ranking has to be reset first.
    scene.outcomes.clear();
    registry->ranking = ArenaRanking::第一;
    UseSection(c.type, c.mission);
    int clock = 0;
    // The listener holds the local counter by reference and therefore must be removed before this
    // round of the loop ends.
    auto sub =
        engine.Events().AddListener<BuildBelong>(core::EventName::OnMissionOccupyClock, [&](BuildBelong s) {
          EXPECT_EQ(s, BuildBelong::Player);
          ++clock;
        });
    auto* p = AddBuild(c.playerBeaten ? BuildBelong::Neutrality : BuildBelong::Player);
    auto* e = AddBuild(c.enemyBeaten ? BuildBelong::Neutrality : BuildBelong::Enemy);
    engine.RunFrames(1, kStep);
    registry->OnCheckResult();
    EXPECT_EQ(scene.outcomes, c.outcomes);
    EXPECT_EQ(clock, c.occupyClockEvents);
    EXPECT_EQ(registry->ranking, c.ranking);
    engine.Events().RemoveListener(sub);
    // Both buildings must be gone, with a frame run to carry it out, or the next row would count
    // them too.
    for (auto* b : {p, e}) engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

struct LevelGoalCase {
  const char* name;
  // In the form "N|L". With "2|2" and levels 2 and 3, two buildings reach level 2 and the goal is
  // met; with levels 2 and 1 only one does.
  const char* para;
  std::vector<int> playerLevels;  // the player's buildings
  bool emptyPointToo;             // the player holds an empty point as well (never counted)
  std::vector<bool> outcomes;
};

// A level won by owning N buildings of level L or higher ("N|L") ends the
// moment the player holds them, whatever else is left on the map.
TEST_F(Referee, OwnLevelBuildGoalTable) {
  const LevelGoalCase cases[] = {
      {"two of level 2 held", "2|2", {2, 3}, false, {true}},
      {"one short", "2|2", {2, 1}, false, {}},
      {"levels above count", "1|2", {3}, false, {true}},
      {"empty points do not count", "2|1", {1}, true, {}},
      {"a parameter that is no goal never wins", "2", {5, 5}, false, {}},
      {"text in the parameter", "a|b", {5, 5}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene.outcomes.clear();
    core::RowMap cells = testing::LevelCells();
    cells["mission_type"] = "4";
    cells["para"] = c.para;
    const SectionData section = testing::MakeSection(cells, SectionType::Branch);
    registry->SetSection(&section);
    // The enemy always keeps a building, so a win recorded here can come only from the goal and
    // not from a beaten enemy.
    std::vector<BuildBaseMgr*> made{AddBuild(BuildBelong::Enemy)};
    for (int level : c.playerLevels)
      made.push_back(AddBuild(BuildBelong::Player, BuildKind::LowBarracks, level));
    if (c.emptyPointToo) made.push_back(AddBuild<EmptyBuildMgr>(BuildBelong::Player, BuildKind::EmptyPoint));
    engine.RunFrames(1, kStep);
    registry->OnCheckResult();
    EXPECT_EQ(scene.outcomes, c.outcomes);
    for (auto* b : made) engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
    // The section is a local of this round, so the registry lets go of it before it disappears.
    registry->SetSection(nullptr);
  }
}

// The goal is met by an upgrade as soon as it is paid for, not when it ends.
TEST_F(Referee, OwnLevelBuildIsWonByTheUpgradeThatReachesIt) {
  core::RowMap cells = testing::LevelCells();
  cells["mission_type"] = "4";
  cells["para"] = "1|2";
  const SectionData section = testing::MakeSection(cells, SectionType::Branch);
  registry->SetSection(&section);
  AddBuild(BuildBelong::Enemy);
  auto* own = AddBuild(BuildBelong::Player);
  StartBattle();
  SetStrength(own, 15, 150);
  // Shows that the goal is still open before the upgrade, so the win below cannot stem from the
  // starting position.
  registry->OnCheckResult();
  EXPECT_TRUE(scene.outcomes.empty());
  // No OnCheckResult follows this call. The win must be recorded by the upgrade itself, while
  // isUpGrade is still set.
  ASSERT_TRUE(DispatchCommand::Upgrade(*own));
  EXPECT_TRUE(own->isUpGrade);
  EXPECT_EQ(scene.outcomes, std::vector<bool>{true});
  registry->SetSection(nullptr);
}

// Both sides own one identical building and no marching units, so their strength is equal. In the
// two-sided arena the tie goes against the player: second place and a loss.
TEST_F(Referee, ArenaTimeOverTieLoses) {
  UseSection(SectionType::PVP, MissionType::None);
  AddBuild(BuildBelong::Player);
  AddBuild(BuildBelong::Enemy);
  engine.RunFrames(1, kStep);
  registry->OnCheckPVPResultByTimeOver();
  EXPECT_EQ(scene.outcomes, std::vector<bool>{false});
  EXPECT_EQ(registry->ranking, ArenaRanking::第二);
  EXPECT_TRUE(registry->isTimeOver);
}

// Only the yellow side's buildHp is changed, which leaves Player and Enemy tied. The player takes
// second of three, and here that is a win, whereas second place in the two-sided arena is a loss.
// This check also leaves isTimeOver unset, unlike the two-sided one.
TEST_F(Referee, ThreeSidedTimeOverPlacesEqualStrengthHigher) {
  UseSection(SectionType::PVPVP, MissionType::None);
  engine::LogCapture log;
  AddBuild(BuildBelong::Player);
  AddBuild(BuildBelong::Enemy);
  auto* y = AddBuild(BuildBelong::YellowEnemy);
  engine.RunFrames(1, kStep);
  y->buildHp = 500;
  registry->OnCheckPVPVPResultByTimeOver();
  EXPECT_EQ(registry->ranking, ArenaRanking::第二);
  EXPECT_EQ(scene.outcomes, std::vector<bool>{true});
  EXPECT_FALSE(registry->isTimeOver);
}

TEST_F(Referee, StrengthCountsUnitsBuildingsAndHeroesButNotEmptyPoints) {
  auto* b = AddBuild(BuildBelong::Player);
  auto* empty = AddBuild(BuildBelong::Player, BuildKind::EmptyPoint);
  engine.RunFrames(1, kStep);
  (void)empty;
  Garrison(b, {30.5f});
  AddUnit(BuildBelong::Player, 12.25f);
  // The building gives 200, the hero 30.5 and the unit 12.25. That makes 242.75, and the
  // whole-number answer is 242.
  EXPECT_EQ(registry->GetSoldierPowerByBuildBelong(BuildBelong::Player), 200 + 30 + 12);
  EXPECT_EQ(registry->OnGetSoldierNum(BuildBelong::Player), 21);
  EXPECT_EQ(registry->OnGetBuildsByType(BuildBelong::Player, false).size(), 1u);
  // With the flag set, empty points are returned whichever side is asked for: the enemy owns
  // nothing, yet gets the player's point.
  EXPECT_EQ(registry->OnGetBuildsByType(BuildBelong::Enemy, true).size(), 1u);
}

// The side queries read lists filed by side: after captures, a building that
// leaves and one that registers late they still answer as a walk over every
// building in registration order would.
TEST_F(Referee, SideQueriesFollowCapturesAndRemovals) {
  const BuildBelong sides[] = {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::Neutrality,
                               BuildBelong::YellowEnemy};
  // Works out every answer afresh from OnGetAll and the current m_Type of each building, then
  // compares it with the side queries. It can be called after any change, as long as that change
  // has reached the registry.
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    const auto& all = registry->OnGetAll();
    for (BuildBelong side : sides) {
      SCOPED_TRACE(ToString(side));
      for (bool withEmpty : {false, true}) {
        std::vector<BuildBaseMgr*> expected;
        for (auto* b : all) {
          bool empty = b->m_Kind == BuildKind::EmptyPoint;
          // With empty points wanted, all of them pass regardless of owner, next to the side's own
          // buildings. Otherwise only the side's own buildings pass, and its empty points are left
          // out.
          if (withEmpty ? (empty || b->m_Type == side) : (!empty && b->m_Type == side)) expected.push_back(b);
        }
        EXPECT_EQ(registry->OnGetBuildsByType(side, withEmpty), expected) << withEmpty;
        std::vector<BuildBaseMgr*> walked;
        registry->ForEachBuild(side, withEmpty, [&](BuildBaseMgr* b) { walked.push_back(b); });
        EXPECT_EQ(walked, expected) << withEmpty;
      }
      const auto held = std::count_if(all.begin(), all.end(), [&](auto* b) { return b->m_Type == side; });
      const auto neutral =
          std::count_if(all.begin(), all.end(), [](auto* b) { return b->m_Type == BuildBelong::Neutrality; });
      EXPECT_EQ(registry->IsAllBuildByType(side), held == static_cast<long>(all.size()));
      // Neutral buildings do not stand in a side's way here, and they must not be added twice when
      // the side is neutral itself. At the start the player holds 2 of 7 and 3 are neutral; 2 + 3
      // is short of 7, so the answer is false.
      EXPECT_EQ(registry->IsAllBelongByType(side),
                held + (side == BuildBelong::Neutrality ? 0 : neutral) == static_cast<long>(all.size()));
      // No units are added in this test, so a side is dead exactly when it holds nothing. An empty
      // point counts as held.
      if (side != BuildBelong::Neutrality) {
        EXPECT_EQ(registry->IsDeadByBuildBlong(side), held == 0);
      }
    }
  };
  auto* p = AddBuild(BuildBelong::Player);
  auto* e = AddBuild(BuildBelong::Enemy);
  auto* n = AddBuild(BuildBelong::Neutrality);
  AddBuild<EmptyBuildMgr>(BuildBelong::Neutrality, BuildKind::EmptyPoint);
  auto* y = AddBuild(BuildBelong::YellowEnemy);
  auto* n2 = AddBuild(BuildBelong::Neutrality, BuildKind::Turret);
  AddBuild(BuildBelong::Player, BuildKind::EmptyPoint);
  StartBattle();
  check("start");
  n->OnApplyDamage(BuildBelong::Player, 1000);
  e->OnApplyDamage(BuildBelong::YellowEnemy, 1000);
  check("captures");
  // These two change owner by a direct call, without any damage, and must be refiled just as the
  // captures above were.
  y->SetBuildBelong(BuildBelong::Enemy);
  n->SetBuildBelong(BuildBelong::Neutrality);
  check("set sides");
  // Afterwards the player holds only its empty point, which is still enough for it not to count as
  // dead.
  engine.Destroy(p->GetGameObject());
  engine.Destroy(n2->GetGameObject());
  engine.RunFrames(1, kStep);
  check("removals");
  auto* late = AddBuild(BuildBelong::Enemy);
  late->SetBuildBelong(BuildBelong::Player);  // before it registers
  engine.RunFrames(1, kStep);
  check("late registration");
  // Filed back in front of the later one.
  e->SetBuildBelong(BuildBelong::Player);
  EXPECT_EQ(registry->OnGetBuildsByType(BuildBelong::Player, false), (std::vector<BuildBaseMgr*>{e, late}));
  check("earlier one joins");
}

// The unit at distance 1 has no strength left and is passed over, and the player's own unit is no
// target. Of the other two, the yellow one is about 8.6 away and wins over the one at 10001. With
// a radius of 4 nobody remains and the answer is null.
TEST_F(Referee, NearSoldierSkipsTheDeadAndTheFar) {
  AddUnit(BuildBelong::Enemy, 0, {1, 0, 0});
  AddUnit(BuildBelong::Enemy, 10, {10001, 0, 0});
  auto* near = AddUnit(BuildBelong::YellowEnemy, 10, {5, 7, 0});
  AddUnit(BuildBelong::Player, 10, {0, 0, 0});
  EXPECT_EQ(registry->GetNearSoldier(BuildBelong::Player, {0, 0, 0}, 20000), near);
  EXPECT_EQ(registry->GetNearSoldier(BuildBelong::Player, {0, 0, 0}, 4), nullptr);
}

TEST_F(Referee, RandomBuildsKeepOrderWhenFewer) {
  auto* a = AddBuild(BuildBelong::Enemy);
  auto* b = AddBuild(BuildBelong::Enemy);
  engine.RunFrames(1, kStep);
  EXPECT_EQ(registry->OnGetRandomNumBuildsByType(BuildBelong::Enemy, 3), (std::vector<BuildBaseMgr*>{a, b}));
  // Only the size and the difference are checked, since the order of a real draw is not promised.
  auto two = registry->OnGetRandomNumBuildsByType(BuildBelong::Enemy, 2);
  EXPECT_EQ(two.size(), 2u);
  EXPECT_NE(two[0], two[1]);
  EXPECT_TRUE(registry->OnGetRandomNumBuildsByType(BuildBelong::Enemy, 0).empty());
}

// The single pick makes the list form's draw: same seed, same buildings, and
// the random numbers left in the same state for what draws next.
TEST_F(Referee, OneRandomBuildIsTheListsPick) {
  AddBuild(BuildBelong::Player);
  for (int i = 0; i < 5; ++i) AddBuild(BuildBelong::Enemy);
  engine.RunFrames(1, kStep);
  for (uint64_t seed : {1u, 7u, 42u}) {
    std::vector<BuildBaseMgr*> fromList, single;
    random.Seed(seed);
    // Calling front() is allowed because five enemy buildings exist; a side without any would give
    // an empty list.
    for (int i = 0; i < 12; ++i) fromList.push_back(registry->OnGetRandomNumBuildsByType(BuildBelong::Enemy, 1).front());
    // One more draw after the twelve exposes the generator's state. Had the single pick used more
    // or fewer numbers than the list form, this value would no longer match.
    const int32_t afterList = random.Range(0, 1 << 30);
    random.Seed(seed);
    for (int i = 0; i < 12; ++i) single.push_back(registry->OnGetRandomBuildByType(BuildBelong::Enemy));
    EXPECT_EQ(single, fromList) << "seed " << seed;
    EXPECT_EQ(random.Range(0, 1 << 30), afterList) << "seed " << seed;
  }
  EXPECT_EQ(registry->OnGetRandomBuildByType(BuildBelong::YellowEnemy), nullptr);
}

// A hero record as the hero tables hand it out: force, no battle health yet.
progression::Hero::HeroPropertyData Hero(int id, int para1) {
  progression::Hero::HeroPropertyData h;
  h.HeroId = id;
  h.para1 = para1;
  return h;
}

// Front-line buildings first; more heroes than buildings wrap around.
TEST_F(Referee, HeroesArePlacedHalfASecondAfterTheStart) {
  // The inner building is placed first on purpose: if heroes followed the order of placement, hero
  // 1 would end up here and not at the front.
  auto* inner = AddBuild(BuildBelong::Player);
  auto* front = AddBuild(BuildBelong::Player);
  auto* foe = AddBuild(BuildBelong::Enemy);
  Link(inner, front, 10);
  Link(front, foe, 10);
  registry->SetStartHeroes(BuildBelong::Player, {Hero(1, 150), Hero(2, 300), Hero(3, 450)});
  registry->SetStartHeroes(BuildBelong::Enemy, {Hero(7, 70), Hero(8, 80)});
  engine.RunFrames(1, kStep);
  // Together with the one frame this stays short of half a second; the next 0.2 seconds pass it.
  RunSeconds(0.4);
  EXPECT_EQ(front->m_BuildHero, nullptr);
  RunSeconds(0.2);
  ASSERT_NE(front->m_BuildHero, nullptr);
  ASSERT_NE(inner->m_BuildHero, nullptr);
  // Hero 1 goes to the front, hero 2 to the inner building, and hero 3 starts over at the front.
  EXPECT_EQ(front->m_BuildHero->Count(), 2);
  EXPECT_EQ(front->m_BuildHero->heros[0].HeroId, 1);
  EXPECT_EQ(front->m_BuildHero->heros[1].HeroId, 3);
  // Full health for its building: (450 / 150) x 7 x the soldier power of 10.
  EXPECT_FLOAT_EQ(front->m_BuildHero->heros[1].maxHp, 210);
  EXPECT_FLOAT_EQ(front->m_BuildHero->heros[1].currentHp, 210);
  EXPECT_EQ(inner->m_BuildHero->heros[0].HeroId, 2);
  EXPECT_EQ(foe->m_BuildHero->Count(), 2);
}

// A side with heroes but no building at that moment places nobody.
TEST_F(Referee, HeroPlacementWithoutBuildingsDoesNotCrash) {
  AddBuild(BuildBelong::Player);
  registry->SetStartHeroes(BuildBelong::Enemy, {Hero(7, 70)});
  engine.RunFrames(1, kStep);
  RunSeconds(1);
  // The enemy case above runs through the timed placement, this one calls the placement directly.
  // Getting past both is the whole check.
  registry->PlaceHeroes(BuildBelong::YellowEnemy, {Hero(9, 10)});
  SUCCEED();
}

// These rules are static and need no buildings. The two enemy colours are foes of each other,
// neutral buildings can be hurt but have no AI, and a neutral first argument never counts as
// hurting an enemy in the pair tested.
TEST_F(Referee, SideRules) {
  EXPECT_TRUE(ExpeditionBuildMgr::IsHurtBehavior(BuildBelong::Player, BuildBelong::Neutrality));
  EXPECT_FALSE(ExpeditionBuildMgr::IsHurtEnemyBehavior(BuildBelong::Neutrality, BuildBelong::Enemy));
  EXPECT_TRUE(ExpeditionBuildMgr::IsHurtEnemyBehavior(BuildBelong::YellowEnemy, BuildBelong::Enemy));
  EXPECT_FALSE(ExpeditionBuildMgr::IsHaveAIBuildBelong(BuildBelong::Neutrality));
  EXPECT_TRUE(ExpeditionBuildMgr::IsHaveAIBuildBelong(BuildBelong::YellowEnemy));
}

}  // namespace
}  // namespace siege::battle

namespace siege::battle {
namespace {

class BuffDispatch : public testing::BuildBattleFixture {};

// Buffs arrive as OnBuffGet, and the registry answers with one event per building concerned. The
// gift must pick the lower of the two player buildings, since the other one already has the top
// level, and the meteor must name both enemy buildings.
TEST_F(BuffDispatch, TakenBuffsBecomeTheirEvents) {
  auto* top = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 3);
  auto* low = AddBuild(BuildBelong::Player);
  AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::Enemy);
  engine.RunFrames(1, kStep);
  (void)top;
  std::vector<int> levels, hurts;
  int shields = 0;
  auto s1 = engine.Events().AddListener<int, ExpeditionBuffData>(
      core::EventName::OnAddBuildLevel, [&](int no, const ExpeditionBuffData&) { levels.push_back(no); });
  auto s2 = engine.Events().AddListener<int>(core::EventName::OnHurtEnemyBuild,
                                             [&](int no) { hurts.push_back(no); });
  auto s3 = engine.Events().AddListener<ExpeditionBuffData>(
      core::EventName::OnAddShield,
      [&](const ExpeditionBuffData& b) { shields += static_cast<int>(b.value); });
  ExpeditionBuffData buff;
  buff.type = BuffType::幸运礼物;
  engine.Events().Raise<ExpeditionBuffData>(core::EventName::OnBuffGet, buff);
  buff.type = BuffType::天降陨石;
  engine.Events().Raise<ExpeditionBuffData>(core::EventName::OnBuffGet, buff);
  buff.type = BuffType::护盾;
  // The same buff object is reused, so the value is set only now that the shield needs it.
  buff.value = 50;
  engine.Events().Raise<ExpeditionBuffData>(core::EventName::OnBuffGet, buff);
  EXPECT_EQ(levels, std::vector<int>{low->No()});
  EXPECT_EQ(hurts, (std::vector<int>{2, 3}));
  EXPECT_EQ(shields, 50);

  engine::LogCapture log;
  // Lifts the second building to the top level as well. With nothing left to raise, the gift must
  // add no level event and leave only the log line.
  low->startLevel = 3;
  low->InitConfig(false);
  buff.type = BuffType::幸运礼物;
  registry->OnSelectBuff(buff);
  EXPECT_EQ(levels.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "都最大级别了!"));
}

}  // namespace
}  // namespace siege::battle
