/*
 * Checks the clock that decides an occupation mission: capturing a marked building starts a count,
 * and a full count raises OnMissionOccupyClock for the side that holds it. The tests set the level
 * first, then create the buildings, start the battle, capture and let time run. The fixture
 * listens for the event and collects the winning sides in won, so its length also shows whether
 * the event came more than once. Further tests cover recapture, neutral falls, the end of the
 * battle, broken parameters and buildings that get no clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleClockFixture.h"
#include "BuildBattleFixture.h"
#include "battle/buildings/BoxCollider.h"
#include "battle/buildings/EmptyBuildMgr.h"
#include "battle/buildings/OccupyClockMgr.h"
#include "battle/buildings/StaticOccupyBuildMgr.h"
#include "engine/Log.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;

class OccupyClock : public BuildBattleFixture {
 protected:
  // Gives the registry a plain pointer to a section that the fixture owns, so the section has to
  // live as long as the battle uses it.
  void Level(const std::string& para, MissionType mission = MissionType::OccupySpecific) {
    auto cells = testing::LevelCells();
    cells["mission_type"] = std::to_string(static_cast<int>(mission));
    cells["para"] = para;
    section = std::make_unique<SectionData>(testing::MakeSection(cells));
    registry->SetSection(section.get());
    // A further call adds another listener and overwrites this handle. Remove the old listener
    // first, or a completed clock is recorded twice.
    clockSub = engine.Events().AddListener<BuildBelong>(core::EventName::OnMissionOccupyClock,
                                                        [this](BuildBelong side) { won.push_back(side); });
  }
  // The listener captures this fixture, so it must be gone before the fixture's members are.
  ~OccupyClock() override { engine.Events().RemoveListener(clockSub); }

  // A building whose template fields are set before it wakes, as a map load does.
  template <class T = BuildBaseMgr>
  T* Marked(BuildBelong side, bool marked = true) {
    auto* obj = engine.CreateObject("Build_" + std::to_string(builds->ChildCount()), builds);
    obj->SetActive(false);
    obj->AddComponent<WorldTransform>();
    auto* b = obj->AddComponent<T>();
    b->SetBuildBelong(side);
    b->isFinalityBuild = marked;
    obj->SetActive(true);
    return b;
  }
  // Unmarked buildings of both sides, so that no capture beats a side.
  void Sides() {
    Marked(BuildBelong::Player, false);
    Marked(BuildBelong::Enemy, false);
  }
  // The blow is 5 above the building's current power, so one call is enough to change its owner: a
  // power of 20 takes 25 damage.
  static void Capture(BuildBaseMgr* b, BuildBelong by) { b->OnApplyDamage(by, b->GetPower() + 5); }

  std::unique_ptr<SectionData> section;
  std::vector<BuildBelong> won;
  engine::Subscription clockSub;
};

// The hold time is para up to its first "|"; the clock completes exactly then.
TEST_F(OccupyClock, HoldTimeFromParaTable) {
  struct Case {
    const char* para;
    double hold;
  } cases[] = {{"30|占领指定建筑", 30}, {"7.5", 7.5}, {"2", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.para);
    won.clear();
    Level(c.para);
    auto* mark = Marked(BuildBelong::Enemy);
    Sides();
    StartBattle();
    ASSERT_NE(mark->m_OccupyClockMgr, nullptr);
    Capture(mark, BuildBelong::Player);
    // Samples on both sides of the limit: for a hold of 7.5 the clock is still open at 7 seconds
    // and complete at 7.5.
    RunSeconds(c.hold - 0.5);
    EXPECT_FALSE(mark->m_OccupyClockMgr->IsCompelet());
    EXPECT_TRUE(won.empty());
    RunSeconds(0.5);
    EXPECT_TRUE(mark->m_OccupyClockMgr->IsCompelet());
    EXPECT_EQ(mark->m_OccupyClockMgr->BuildBelong(), BuildBelong::Player);
    EXPECT_EQ(won, std::vector<BuildBelong>{BuildBelong::Player});
    // Level() subscribes again in the next round, so this listener has to go first.
    engine.Events().RemoveListener(clockSub);
    // A marked building left over would count in the next round too, where all marked buildings
    // must be held by the same side.
    engine::Destroy(mark->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(OccupyClock, ShowsWholeSecondsAtHalfSecondSteps) {
  Level("10");
  auto* mark = Marked(BuildBelong::Enemy);
  Sides();
  StartBattle();
  Capture(mark, BuildBelong::Player);
  // The capture alone shows nothing; the display first appears once time has run.
  EXPECT_FALSE(mark->missionClockActive);
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    RunSeconds(0.5);
    shown.push_back(mark->missionClockText);
  }
  // Elapsed time is rounded down: 0.5 gives "0S", 1 and 1.5 give "1S", 2 and 2.5 give "2S". The
  // fill is not rounded, so 2.5 of 10 seconds is 0.25.
  EXPECT_EQ(shown, (std::vector<std::string>{"0S", "1S", "1S", "2S", "2S"}));
  EXPECT_TRUE(mark->missionClockActive);
  EXPECT_FLOAT_EQ(mark->missionClockFill, 0.25f);
  RunSeconds(7.5);
  EXPECT_EQ(mark->missionClockText, "10S");
  EXPECT_FLOAT_EQ(mark->missionClockFill, 1.f);
  EXPECT_EQ(won.size(), 1u);
}

// A recapture restarts the count from 0 for the new holder.
TEST_F(OccupyClock, RecaptureRestartsFromZero) {
  Level("30");
  auto* mark = Marked(BuildBelong::Neutrality);
  Sides();
  StartBattle();
  Capture(mark, BuildBelong::Player);
  RunSeconds(20);
  Capture(mark, BuildBelong::Enemy);
  EXPECT_FALSE(mark->missionClockActive);  // hidden at the restart
  EXPECT_EQ(mark->m_OccupyClockMgr->BuildBelong(), BuildBelong::Enemy);
  RunSeconds(20);
  Capture(mark, BuildBelong::Player);
  // If the player's first 20 seconds were carried over, the clock would complete after 10 more. It
  // must still be open at 29.5 and complete at 30.
  RunSeconds(29.5);
  EXPECT_TRUE(won.empty());
  RunSeconds(0.5);
  EXPECT_EQ(won, std::vector<BuildBelong>{BuildBelong::Player});
}

// No clock runs at the start, whoever holds the building; a hold time of 0
// or less completes at the capture itself, without a display.
TEST_F(OccupyClock, StartsOnlyAtACaptureAndZeroCompletesAtOnce) {
  Level("0|x");
  auto* mark = Marked(BuildBelong::Player);
  Sides();
  StartBattle();
  // With a hold time of 0, a clock started by the battle itself would have completed long ago, so
  // this shows that the first holder gets no count.
  RunSeconds(5);
  EXPECT_FALSE(mark->m_OccupyClockMgr->IsCompelet());
  EXPECT_TRUE(won.empty());
  Capture(mark, BuildBelong::Enemy);
  // No time has run since the capture, so the completion happened inside that call.
  EXPECT_TRUE(mark->m_OccupyClockMgr->IsCompelet());
  EXPECT_FALSE(mark->missionClockActive);
  EXPECT_EQ(won, std::vector<BuildBelong>{BuildBelong::Enemy});
}

// Every marked building must be complete for the same side.
TEST_F(OccupyClock, AllMarkedBuildingsMustBeHeldBySameSide) {
  Level("4");
  auto* a = Marked(BuildBelong::Enemy);
  auto* b = Marked(BuildBelong::Enemy);
  Sides();
  StartBattle();
  // Four buildings stand here and two are marked, so unmarked ones register no clock.
  EXPECT_EQ(registry->GetOccupyClocks().size(), 2u);
  Capture(a, BuildBelong::Player);
  RunSeconds(4);
  EXPECT_TRUE(a->m_OccupyClockMgr->IsCompelet());
  // One finished clock does not win while the other building is still the enemy's. It stays
  // complete, and the event comes when the second clock fills 4 seconds later.
  EXPECT_TRUE(won.empty());
  Capture(b, BuildBelong::Player);
  RunSeconds(4);
  EXPECT_EQ(won, std::vector<BuildBelong>{BuildBelong::Player});
}

// A skill that makes the building neutral leaves the count going for its side.
TEST_F(OccupyClock, NeutralFallBySkillKeepsCounting) {
  Level("3");
  auto* mark = Marked(BuildBelong::Enemy);
  Sides();
  StartBattle();
  Capture(mark, BuildBelong::Player);
  RunSeconds(1);
  mark->OnSkillDamage(mark->GetPower() + 100, true);
  ASSERT_EQ(mark->m_Type, BuildBelong::Neutrality);
  // 1 second before the fall and 2 after it make up the 3 second hold. A restart at the fall would
  // leave the clock a second short here, and the win still goes to the player although the
  // building is neutral.
  RunSeconds(2);
  EXPECT_EQ(won, std::vector<BuildBelong>{BuildBelong::Player});
}

// After the end nothing restarts: units still marching may capture, but the
// clocks stay stopped.
TEST_F(OccupyClock, StopsForGoodAtTheEnd) {
  Level("2");
  auto* mark = Marked(BuildBelong::Enemy);
  Sides();
  StartBattle();
  Capture(mark, BuildBelong::Player);
  RunSeconds(1);
  engine.Events().Raise<bool>(core::EventName::OnCompletedGame, false);
  // The clock had 1 of its 2 seconds left, so it would complete in this span if the end had not
  // stopped it.
  RunSeconds(2);
  EXPECT_FALSE(mark->m_OccupyClockMgr->IsCompelet());
  Capture(mark, BuildBelong::Enemy);
  // Outlasts the full hold time after the late capture, so a restarted clock would show up in won.
  RunSeconds(3);
  EXPECT_TRUE(mark->m_OccupyClockMgr->IsStoppedForGood());
  EXPECT_FALSE(mark->m_OccupyClockMgr->m_ClockIe.IsValid());
  EXPECT_TRUE(won.empty());
}

// The unreadable time must not be taken as 0, which would win at the capture. The log is opened
// after the battle start, so the message has to come from the capture or later.
TEST_F(OccupyClock, BrokenHoldTimeRunsNoClock) {
  Level("abc|1");
  auto* mark = Marked(BuildBelong::Enemy);
  Sides();
  StartBattle();
  engine::LogCapture log;
  Capture(mark, BuildBelong::Player);
  RunSeconds(3);
  EXPECT_TRUE(won.empty());
  EXPECT_FALSE(mark->m_OccupyClockMgr->IsCompelet());
  EXPECT_TRUE(log.Contains("关卡任务参数错误：abc|1"));
}

// Marked buildings of other missions are ordinary buildings.
TEST_F(OccupyClock, OtherMissionsHaveNoClock) {
  Level("5", MissionType::OccupyAll);
  auto* mark = Marked(BuildBelong::Enemy);
  StartBattle();
  EXPECT_EQ(mark->m_OccupyClockMgr, nullptr);
  // The component itself must be absent, not just the field that points to it.
  EXPECT_EQ(mark->GetComponent<OccupyClockMgr>(), nullptr);
  EXPECT_TRUE(registry->GetOccupyClocks().empty());
  Capture(mark, BuildBelong::Player);
  EXPECT_EQ(mark->m_Type, BuildBelong::Player);
}

// An empty point registers as a waypoint and does nothing else.
TEST_F(OccupyClock, EmptyPointIsAnInertWaypoint) {
  Level("5");
  // Built by hand because the point needs its collider and a sprite child in place before it
  // wakes, which Marked() does not add.
  auto* obj = engine.CreateObject("Build_0", builds);
  obj->SetActive(false);
  obj->AddComponent<WorldTransform>();
  auto* box = obj->AddComponent<BoxCollider>();
  auto* sprite = engine.CreateObject("Sprite", obj);
  auto* point = obj->AddComponent<EmptyBuildMgr>();
  point->m_Kind = BuildKind::EmptyPoint;
  point->SetBuildBelong(BuildBelong::Neutrality);
  // Marked in an occupation level, which gives an ordinary building a clock; the point must get
  // none all the same.
  point->isFinalityBuild = true;
  obj->SetActive(true);
  auto* player = Marked(BuildBelong::Player, false);
  StartBattle();
  RunSeconds(5);
  EXPECT_FALSE(box->Enabled());
  EXPECT_FALSE(point->colliderEnabled);
  EXPECT_FALSE(sprite->ActiveSelf());
  EXPECT_EQ(point->m_OccupyClockMgr, nullptr);
  EXPECT_EQ(point->m_SectionBuild_Data, nullptr);
  EXPECT_EQ(point->SoldierNum, 0);
  EXPECT_EQ(point->skillMgr, nullptr);
  EXPECT_EQ(point->buffMgr, nullptr);
  EXPECT_FALSE(point->heroRecoverHp.IsValid());
  EXPECT_TRUE(point->isStartGame);  // the inherited start handling runs
  auto waypoints = registry->OnGetBuildsByType(BuildBelong::Player, true);
  // With true as the second argument the neutral point is listed beside the player's own building,
  // in order of creation. With false it is left out, even when its own side is asked for.
  EXPECT_EQ(waypoints, (std::vector<BuildBaseMgr*>{point, player}));
  EXPECT_TRUE(registry->OnGetBuildsByType(BuildBelong::Neutrality, false).empty());
}

// The static occupation class is a plain building.
TEST_F(OccupyClock, StaticOccupyBehavesAsABaseBuilding) {
  // The same members that stay empty on the empty point are checked here: soldiers, clock and hero
  // recovery must all be set up as on a base building.
  Level("5");
  auto* b = Marked<StaticOccupyBuildMgr>(BuildBelong::Enemy);
  StartBattle();
  EXPECT_EQ(b->SoldierNum, 20);
  EXPECT_NE(b->m_OccupyClockMgr, nullptr);
  EXPECT_TRUE(b->heroRecoverHp.IsRunning());
}

}  // namespace
}  // namespace siege::battle
