#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BuildBattleFixture.h"
#include "battle/data/IExpeditionGuide.h"
#include "battle/input/DispatchCommand.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;

// The tutorial as the buildings ask it: its answers are set by the test, its
// hears-of are counted.
class GuideAnswers : public IExpeditionGuide {
 public:
  void OnShowCurrent(int) override {}
  void OnHideNow() override { ++hidden; }
  int Index() const override { return step; }
  bool CanOperate() const override { return canOperate; }
  bool CanUpGrade() const override { return canUpGrade; }
  void CheckNeedHide() override { ++dispatchesHeard; }
  bool IsMarkedTarget(int no) const override { return marked.count(no) > 0; }

  int step = 0;
  bool canOperate = true, canUpGrade = true;
  std::set<int> marked;
  int hidden = 0, dispatchesHeard = 0;
};

class GuideScene : public IExpeditionScene {
 public:
  const SectionData* OnGetCurrentSectionData() const override { return nullptr; }
  bool IsShowGuide() const override { return showGuide; }
  void OnCompleteGame(bool) override {}
  bool showGuide = true;
};

class GuideInput : public BuildBattleFixture {
 protected:
  GuideInput() {
    registry->SetScene(&guideScene);
    IExpeditionGuide::Instance = &guide;
  }
  ~GuideInput() override { IExpeditionGuide::Instance = nullptr; }

  void Fight(int level) {
    registry->SetSectionType(SectionType::Main);
    registry->SetLevelId(level);
  }
  static PointerHit On(BuildBaseMgr* b) { return {b, true, false, b->Position()}; }
  // Two presses 0.1 s apart; the second is still held.
  void DoubleTap(BuildBaseMgr* b) {
    b->OnPointerDown({1, 1, 0});
    b->OnPointerUp(PointerHit{});
    engine.Frame(0.1);
    b->OnPointerDown({1, 1, 0});
  }
  // Press on from, drag onto to and release there: the soldiers sent.
  int Send(BuildBaseMgr* from, BuildBaseMgr* to) {
    const int before = from->SoldierNum;
    from->OnPointerDown({1, 1, 0});
    from->OnPointerDrag({50, 50, 0}, On(to));
    from->OnPointerUp(On(to));
    return before - from->SoldierNum;
  }

  GuideAnswers guide;
  GuideScene guideScene;
};

// What the tutorial refuses never reaches the building: no drag begins, no
// upgrade is paid; without the tutorial on screen its answers do not count.
TEST_F(GuideInput, PressesTheTutorialRefuses) {
  struct Case {
    const char* name;
    bool showGuide, canOperate, canUpGrade;
    int step;
    bool upgrades, dragBegins;
  };
  const Case cases[] = {
      {"free step", true, true, true, 3, true, true},
      {"no touching at this step", true, false, true, 1, false, false},
      {"no upgrading at this step: the press ends there", true, true, false, 3, false, false},
      {"the double-tap step takes no drags", true, true, true, 10, true, false},
      {"no tutorial on screen", false, false, false, 1, true, true},
  };
  Fight(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guideScene.showGuide = c.showGuide;
    guide.canOperate = c.canOperate;
    guide.canUpGrade = c.canUpGrade;
    guide.step = c.step;
    auto* b = AddBuild(BuildBelong::Player);
    StartBattle();
    DoubleTap(b);
    EXPECT_EQ(b->startLevel, c.upgrades ? 2 : 1);
    EXPECT_EQ(registry->drag_index != -1, c.dragBegins);
    b->OnPointerUp(PointerHit{});
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// The second fight's double-tap step hides its hint once the upgrade is paid.
TEST_F(GuideInput, UpgradeAtTheDoubleTapStepHidesItsHint) {
  Fight(2);
  guide.step = 10;
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  DoubleTap(b);
  EXPECT_EQ(b->startLevel, 2);
  EXPECT_EQ(guide.hidden, 1);
}

// The third fight is played before its clock: the hero step sends only to the
// building the tutorial marks, and the tutorial hears of the send.
TEST_F(GuideInput, ThirdFightHeroStepSendsOnlyToTheMarkedBuilding) {
  Fight(3);
  guide.step = 13;
  guide.marked = {2};
  auto* own = AddBuild(BuildBelong::Player);
  auto* unmarked = AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {10, 0, 0});
  auto* marked = AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {-10, 0, 0});
  Link(own, unmarked, 10);
  Link(own, marked, 10);
  engine.RunFrames(1, kStep);  // no "OnGameStart"
  EXPECT_EQ(Send(own, unmarked), 0);
  EXPECT_EQ(guide.dispatchesHeard, 0);
  EXPECT_EQ(Send(own, marked), 10);
  EXPECT_EQ(guide.dispatchesHeard, 1);
}

// Any other fight takes no press before its start.
TEST_F(GuideInput, OtherFightsTakeNoPressBeforeTheStart) {
  Fight(1);
  guide.step = 3;
  auto* own = AddBuild(BuildBelong::Player);
  auto* target = AddBuild(BuildBelong::Neutrality, BuildKind::LowBarracks, 1, {10, 0, 0});
  Link(own, target, 10);
  engine.RunFrames(1, kStep);
  EXPECT_EQ(Send(own, target), 0);
  engine.Events().Raise(core::EventName::OnGameStart);
  EXPECT_EQ(Send(own, target), 10);
  EXPECT_EQ(guide.dispatchesHeard, 1);
}

}  // namespace
}  // namespace siege::battle
