/*
 * Plays pointer input on buildings and checks what the player can set off with it: upgrades by
 * double tap, and dispatches by dragging over own buildings and releasing on a target. A press
 * begins the drag and drag_index names its building; moves gather buildings in dargList, and the
 * release sends from those still held by the player. Input works only after the start event, so
 * most tests call StartBattle first. Hits are made by hand, so no camera or collider takes part.
 */
#include <gtest/gtest.h>

#include "BuildBattleFixture.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/SkillResultMgr.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;

class PlayerInput : public BuildBattleFixture {
 protected:
  // A hit on a building, at its own position.
  static PointerHit On(BuildBaseMgr* b) {
    PointerHit hit;
    hit.build = b;
    hit.hitAnything = true;
    hit.point = b->Position();
    return hit;
  }
  // A hit on bare ground: it moves the arrow but offers no building to gather or attack.
  static PointerHit Ground(engine::Vec3 p) {
    PointerHit hit;
    hit.hitAnything = true;
    hit.ground = true;
    hit.point = p;
    return hit;
  }
  // The empty hit on release stands for a pointer over nothing, so a tap can never send soldiers.
  void Tap(BuildBaseMgr* b) {
    b->OnPointerDown({1, 1, 0});
    b->OnPointerUp(PointerHit{});
  }
};

// Two taps with a gap between them. wallClockMillis shifts the device clock within the gap, and a
// negative value sets it back.
struct TapCase {
  const char* name;
  double gapSeconds;  // of the frame clock's real time
  int64_t wallClockMillis;
  bool dragBetween;
  bool upgrades;
};

// The frame clock's real time decides: a paused game (time scale 0) still
// takes double taps, and the device clock moving in between changes nothing.
TEST_F(PlayerInput, DoubleTapTable) {
  // 500 ms first, while the clock still holds exact binary fractions.
  const TapCase cases[] = {
      {"500 ms apart", 0.5, 0, false, false},
      {"499 ms apart", 0.499, 0, false, true},
      {"a drag in between", 0.1, 0, true, false},
      {"100 ms apart, the device clock set back an hour", 0.1, -3'600'000, false, true},
      {"100 ms apart, the device clock 10 s on", 0.1, 10'000, false, true},
      {"2 s apart, the device clock standing still", 2, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = AddBuild(BuildBelong::Player);
    StartBattle();
    // Stops game time, so the gap frame advances real time only. No soldier grows meanwhile, and
    // the counts below are exact.
    engine.Time().SetTimeScale(0);
    b->OnPointerDown({1, 1, 0});
    if (c.dragBetween) b->OnPointerDrag({40, 1, 0}, Ground({3, 0, 3}));
    b->OnPointerUp(PointerHit{});
    clock.AdvanceMillis(c.wallClockMillis);
    // The whole gap passes in a single frame, after the device clock has been shifted.
    engine.Frame(c.gapSeconds);
    b->OnPointerDown({1, 1, 0});
    b->OnPointerUp(PointerHit{});
    EXPECT_EQ(b->startLevel, c.upgrades ? 2 : 1);
    // An upgrade takes its 10 soldiers at once; without it the full 20 remain.
    EXPECT_EQ(b->SoldierNum, c.upgrades ? 10 : 20);
    // The scale belongs to the shared engine, so it must be back at 1 before the next case.
    engine.Time().SetTimeScale(1);
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(PlayerInput, TapsBeforeTheStartAreIgnored) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  // Only the start event is missing here: the building has had its first frame, and two taps
  // without a gap would otherwise upgrade it.
  Tap(b);
  Tap(b);
  EXPECT_EQ(b->startLevel, 1);
  // -1 means that no drag is under way.
  EXPECT_EQ(registry->drag_index, -1);
}

TEST_F(PlayerInput, UpgradePaysAtOnceAndTakesEffectAfterItsTime) {
  auto* b = AddBuild(BuildBelong::Player);
  std::vector<std::string> tips;
  auto sub = engine.Events().AddListener<std::string, engine::GameObject*>(
      core::EventName::OnShowBuildTips,
      [&](const std::string& text, engine::GameObject*) { tips.push_back(text); });
  StartBattle();
  Tap(b);
  // One frame is 62.5 ms, well within the limit for a double tap.
  engine.RunFrames(1, kStep);
  Tap(b);
  EXPECT_EQ(b->startLevel, 2);
  EXPECT_EQ(b->SoldierNum, 10);
  // The price is taken in both measures: 10 soldiers and their 100 hit points.
  EXPECT_FLOAT_EQ(b->buildHp, 100);
  EXPECT_TRUE(b->isUpGrade);
  EXPECT_EQ(b->maxSoldierNum, 20);
  // A third tap during the upgrade does nothing.
  engine.RunFrames(1, kStep);
  // Close enough to the second tap to make another pair, so only the running upgrade keeps the
  // level at 2.
  Tap(b);
  EXPECT_EQ(b->startLevel, 2);
  // 34 frames or 2.125 s, just past the upgrade time of 2 s. Only then does the limit rise from 20
  // to 30.
  RunSeconds(2.1);
  EXPECT_FALSE(b->isUpGrade);
  EXPECT_EQ(b->maxSoldierNum, 30);
  RunSeconds(0.6);
  // The second tip gives the limit in hit points, 30 soldiers x 10, and may come a little after
  // the first.
  EXPECT_EQ(tips, (std::vector<std::string>{"升到2级", "兵力上限:300"}));
  engine.Events().RemoveListener(sub);
}

TEST_F(PlayerInput, FreeUpgradeStopsAtTheTopLevel) {
  auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 2);
  StartBattle();
  // Asks for two levels from level 2, but the rows end at level 3, so only one is given.
  b->OnGetCanUpNum(2, true);
  EXPECT_EQ(b->startLevel, 3);
  EXPECT_EQ(b->SoldierNum, 30);  // free
  // The limit of a free upgrade also waits for the upgrade time.
  RunSeconds(2.1);
  EXPECT_EQ(b->maxSoldierNum, 40);
  EXPECT_TRUE(b->isMaxLevel());
  b->OnGetCanUpNum(2, true);
  EXPECT_EQ(b->startLevel, 3);
}

struct AmountCase {
  const char* name;
  int soldiers;
  float hp;
  bool hero;
  bool frozen;
  bool canDispatch;
  int sent;
};

// The amount is half the soldiers, rounded down, so 7 send 3; a single soldier goes whole. Hit
// points cap it as well: 9.5 is less than one soldier's 10, so none leaves. A hero allows a
// dispatch even with no soldiers.
TEST_F(PlayerInput, DispatchAmountTable) {
  const AmountCase cases[] = {
      {"1 soldier, no hero", 1, 10, false, false, false, 1},
      {"1 soldier and a hero: all", 1, 10, true, false, true, 1},
      {"7: the lower half", 7, 70, false, false, true, 3},
      {"0 and a hero: no soldiers", 0, 0, true, false, true, 0},
      {"below one soldier's strength", 1, 9.5f, true, false, true, 0},
      {"frozen", 10, 100, false, true, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = AddBuild(BuildBelong::Player);
    engine.RunFrames(1, kStep);
    SetStrength(b, c.soldiers, c.hp);
    if (c.hero) Garrison(b, {50});
    b->skillMgr->isFrozen = c.frozen;
    EXPECT_EQ(b->IsCanDispatch(), c.canDispatch);
    // Returns the amount and takes it from the building in one step, so it must be called once per
    // dispatch. It does not ask IsCanDispatch: the frozen building still gives up 5, and the check
    // is left to the caller.
    EXPECT_EQ(b->OnDispatchMaxNum(), c.sent);
    EXPECT_EQ(b->SoldierNum, c.soldiers - c.sent);
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(PlayerInput, ASoldierAndNoHeroSendsNothingThroughTheCommand) {
  auto* s = AddBuild(BuildBelong::Player);
  auto* t = AddBuild(BuildBelong::Enemy);
  Link(s, t, 10);
  StartBattle();
  SetStrength(s, 1, 10);
  // The command asks first whether the building can dispatch, so the lone soldier is not taken
  // off.
  EXPECT_FALSE(DispatchCommand::Send(*s, *t, BuildBelong::Player));
  EXPECT_EQ(s->SoldierNum, 1);
  EXPECT_TRUE(sink.releases.empty());
}

// Press on A, drag over B and C, release on E: every gathered building sends.
TEST_F(PlayerInput, DragGathersAndReleaseSendsFromEveryGatheredBuilding) {
  auto* a = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {20, 0, 0});
  auto* c = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {40, 0, 0});
  auto* e = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {20, 0, 20});
  Link(a, e, 20);
  Link(b, e, 20);
  Link(c, e, 20);
  // Gathering needs no lane between the gathered buildings: c is linked only to e and still joins.
  Link(a, b, 20);
  StartBattle();
  a->OnPointerDown({0, 0, 0});
  EXPECT_EQ(registry->drag_index, a->No());
  b->OnPointerDown({5, 0, 0});  // a second finger starts no second drag
  EXPECT_EQ(registry->drag_index, a->No());
  // The second visit to b adds no second entry but makes b the arrow's target again. Hence the
  // arrow of a points to x = 20, raised by 5.
  for (auto* hit : {a, b, c, b}) a->OnPointerDrag({9, 9, 0}, On(hit));
  EXPECT_EQ(a->dargList, (std::vector<BuildBaseMgr*>{a, b, c}));
  EXPECT_TRUE(c->selectEffect);
  ASSERT_TRUE(a->arrowTarget.has_value());
  EXPECT_FLOAT_EQ(a->arrowTarget->x, 20);
  EXPECT_FLOAT_EQ(a->arrowTarget->y, 5);
  // Pointing at itself collapses the arrow onto the building.
  ASSERT_TRUE(b->arrowTarget.has_value());
  EXPECT_FLOAT_EQ(b->arrowTarget->y, 0);
  a->OnPointerDrag({9, 9, 0}, On(e));
  EXPECT_EQ(a->dargEnemyList, (std::vector<BuildBaseMgr*>{e}));
  b->OnPointerUp(On(e));  // only the building where the drag began acts
  EXPECT_EQ(registry->drag_index, a->No());
  a->OnPointerUp(On(e));
  EXPECT_EQ(registry->drag_index, -1);
  EXPECT_EQ(a->SoldierNum, 10);
  EXPECT_EQ(b->SoldierNum, 10);
  EXPECT_EQ(c->SoldierNum, 10);
  // Three buildings send, but the sound is played once for the whole release.
  EXPECT_EQ(sounds, std::vector<std::string>{"expedition_lock_target"});
  EXPECT_TRUE(a->dargList.empty());
  // The release clears all drag state, the highlight of the enemy target included.
  EXPECT_FALSE(c->selectEffect || e->selectEffect || b->arrowTarget.has_value());
}

// The views sleep while nothing moves; through a whole drag each one's arrow
// and highlight still match its building's after every frame.
TEST_F(PlayerInput, ViewsFollowADragFrameByFrameAfterIdleFrames) {
  auto* a = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {20, 0, 0});
  auto* c = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {40, 0, 0});
  auto* e = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {20, 0, 20});
  Link(a, e, 20);
  Link(b, e, 20);
  Link(c, e, 20);
  StartBattle();
  const std::vector<BuildBaseMgr*> all{a, b, c, e};
  // Runs one frame and compares each view with its building, then three more, after which a view
  // without an arrow must have stopped updating. A change that fails to wake a view shows up at
  // the next step.
  auto followed = [&](const char* step) {
    SCOPED_TRACE(step);
    engine.RunFrames(1, kStep);
    for (BuildBaseMgr* x : all) {
      const BuildModeMgr& view = *x->m_ModeMgr;
      EXPECT_EQ(view.selcetEffect, x->selectEffect) << x->Name();
      // An arrow counts as drawn only if it leaves the building on the ground plane. A difference
      // in height alone is an arrow pointing at itself.
      const bool drawn = x->arrowTarget && (x->arrowTarget->x != x->Position().x || x->arrowTarget->z != x->Position().z);
      EXPECT_EQ(!view.m_ArrowMgr.IsCollapsed(), drawn) << x->Name();
      if (drawn) {
        EXPECT_EQ(view.m_ArrowMgr.start, *x->arrowTarget) << x->Name();
      }
    }
    engine.RunFrames(3, kStep);
    for (BuildBaseMgr* x : all) {
      if (!x->arrowTarget) {
        EXPECT_TRUE(x->m_ModeMgr->UpdatesAsleep()) << x->Name();
      }
    }
  };
  followed("idle");
  a->OnPointerDown({0, 0, 0});
  a->OnPointerDrag({9, 9, 0}, On(a));
  followed("on itself");
  a->OnPointerDrag({9, 9, 0}, On(b));
  followed("over b");
  a->OnPointerDrag({9, 9, 0}, On(e));
  followed("over the enemy");
  a->OnPointerDrag({9, 9, 0}, Ground({30, 0, 5}));
  followed("over the ground");
  // The 1000 exceed the 200 hit points, so b changes side while it is gathered.
  b->OnApplyDamage(BuildBelong::Enemy, 1000);  // lost mid-drag: its highlight goes
  a->OnPointerDrag({9, 9, 0}, On(c));
  followed("b lost, over c");
  a->OnPointerUp(On(e));
  followed("released");
  EXPECT_FALSE(a->m_ModeMgr->selcetEffect || c->m_ModeMgr->selcetEffect || e->m_ModeMgr->selcetEffect);
}

TEST_F(PlayerInput, ReleaseOnAGatheredBuildingMovesTheOthersThere) {
  auto* a = AddBuild(BuildBelong::Player);
  auto* b = AddBuild(BuildBelong::Player);
  auto* c = AddBuild(BuildBelong::Player);
  Link(a, b, 20);
  Link(c, b, 20);
  StartBattle();
  a->OnPointerDown({0, 0, 0});
  for (auto* hit : {a, b, c}) a->OnPointerDrag({9, 9, 0}, On(hit));
  a->OnPointerUp(On(b));
  EXPECT_EQ(a->SoldierNum, 10);
  // The target is in the gathered list too but sends nothing to itself, so it keeps its 20.
  EXPECT_EQ(b->SoldierNum, 20);
  EXPECT_EQ(c->SoldierNum, 10);
  // Stops the test before front() is used on an empty list. No frame has run since the release, so
  // the first unit leaves at once.
  ASSERT_FALSE(sink.releases.empty());
  EXPECT_EQ(sink.releases.front().info.op, OperationType::Move);
}

TEST_F(PlayerInput, CapturedDuringTheDragDropsOut) {
  auto* a = AddBuild(BuildBelong::Player);
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  a->OnPointerDown({0, 0, 0});
  a->OnPointerDrag({9, 9, 0}, On(a));
  a->OnPointerDrag({9, 9, 0}, On(b));
  b->OnApplyDamage(BuildBelong::Enemy, 1000);
  // The capture comes first and this move follows, so the list is checked after the drag has had a
  // chance to drop b.
  a->OnPointerDrag({9, 9, 0}, Ground({3, 0, 3}));
  EXPECT_EQ(a->dargList, std::vector<BuildBaseMgr*>{a});
  EXPECT_FALSE(b->arrowTarget.has_value());
}

// A building lost after the press or the last drag move does not answer to
// the release: the player must never send the enemy's soldiers.
struct LostCase {
  const char* name;
  // Chooses the lost building: the one pressed, or the one gathered after it.
  bool pressedLost;
  int pressedLeft, gatheredLeft;  // soldiers just after the release
};

// Takes only the parameter interface, since PlayerInput already brings the test base class.
class LostBeforeRelease : public PlayerInput, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostBeforeRelease, SendsNothingFromTheLostBuilding) {
  const LostCase& c = GetParam();
  auto* a = AddBuild(BuildBelong::Player);
  auto* b = AddBuild(BuildBelong::Player);
  auto* e = AddBuild(BuildBelong::Enemy);
  Link(a, e, 20);
  Link(b, e, 20);
  StartBattle();
  a->OnPointerDown({0, 0, 0});
  for (auto* hit : {a, b}) a->OnPointerDrag({9, 9, 0}, On(hit));
  BuildBaseMgr* lost = c.pressedLost ? a : b;
  // Changes the side directly and keeps the strength. No drag move follows, so the release has to
  // notice the loss by itself.
  lost->ResetBuildInfo(BuildBelong::Enemy, lost->buildHp, 1);
  a->OnPointerUp(On(e));
  // With the pressed building lost, the whole drag is void and even b keeps its 20. With the
  // gathered one lost, a still sends 10.
  EXPECT_EQ(a->SoldierNum, c.pressedLeft);
  EXPECT_EQ(b->SoldierNum, c.gatheredLeft);
  // Gives units that leave over time the chance to do so, so that a late release by the enemy side
  // would be seen.
  RunSeconds(3);
  for (const auto& r : sink.releases) EXPECT_EQ(r.info.side, BuildBelong::Player);
  EXPECT_EQ(sink.releases.empty(), c.pressedLost);
}

INSTANTIATE_TEST_SUITE_P(PlayerInput, LostBeforeRelease,
                         ::testing::Values(LostCase{"pressed", true, 20, 20},
                                           LostCase{"gathered", false, 10, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInput, ReleaseOverNothingSendsNothing) {
  auto* a = AddBuild(BuildBelong::Player);
  auto* e = AddBuild(BuildBelong::Enemy);
  Link(a, e, 10);
  StartBattle();
  a->OnPointerDown({0, 0, 0});
  a->OnPointerDrag({9, 9, 0}, On(a));
  // An enemy with a lane is in reach, yet a release on the ground picks no target. The arrow must
  // go all the same.
  a->OnPointerUp(Ground({5, 0, 5}));
  EXPECT_EQ(a->SoldierNum, 20);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(a->arrowTarget.has_value());
}

TEST_F(PlayerInput, SkillDragHighlightsWhereTheRuleAllows) {
  auto* own = AddBuild(BuildBelong::Player);
  auto* foe = AddBuild(BuildBelong::Enemy);
  // Allows a skill on sides other than the caster's and ignores the skill id, so the id raised
  // below has no effect on the result.
  registry->skillDropRule = [](int, BuildBelong build, BuildBelong caster) { return build != caster; };
  // The buildings need their first frame before the drag event for the highlight to be checked.
  engine.RunFrames(1, kStep);
  engine.Events().Raise<int, BuildBelong>(core::EventName::OnDragSkill, 1001, BuildBelong::Player);
  EXPECT_FALSE(own->canUseSkill);
  EXPECT_TRUE(foe->canUseSkill);
  engine.Events().Raise(core::EventName::OnEndDragSkill);
  EXPECT_FALSE(foe->canUseSkill);
}

}  // namespace
}  // namespace siege::battle
