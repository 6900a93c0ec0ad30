#include <gtest/gtest.h>

#include <vector>

#include "SkillFixture.h"
#include "battle_heroes/skills/ContinuousSkillTrigger.h"
#include "engine/BoxCollider.h"

namespace siege::battle_heroes::testing {
namespace {

using battle::BaseSoldierPathFinding;
using battle::BuildBaseMgr;
using engine::Vec3;

class SkillTargeting : public SkillBattle {
 protected:
  RangeSkillDetector* Lightning() { return detectors->GetDetector(BuildBelong::Player, 1001); }
};

// A detector hears of what enters and leaves its volume, in the order it
// came; switching it off empties it, so a detector switched on again starts
// from nothing.
TEST_F(SkillTargeting, DetectorListsWhatIsInsideInOrder) {
  RangeSkillDetector* d = Lightning();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->IsOn());  // off until switched on
  auto* late = Soldier(BuildBelong::Enemy, 10, {40, 0, 0});
  auto* first = Soldier(BuildBelong::Enemy, 10, {1, 0, 0});
  auto* build = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {-3, 0, 2});
  Settle();
  d->SetEnabled(true);
  d->SetDetrctorPos(0, 5, 0);
  Settle();
  EXPECT_EQ(d->GetTriggerSoldiers(), std::vector<BaseSoldierPathFinding*>{first});
  EXPECT_EQ(d->GetTriggerBuilds(), std::vector<BuildBaseMgr*>{build});
  late->SetPosition({-2, 0, 0});
  Settle();
  EXPECT_EQ(d->GetTriggerSoldiers(), (std::vector<BaseSoldierPathFinding*>{first, late}));
  first->SetPosition({0, 0, 30});
  Settle();
  EXPECT_EQ(d->GetTriggerSoldiers(), std::vector<BaseSoldierPathFinding*>{late});

  d->SetEnabled(false);
  EXPECT_TRUE(d->GetTriggerSoldiers().empty());
  EXPECT_TRUE(d->GetTriggerBuilds().empty());
  EXPECT_FALSE(d->IsOn());
  d->SetDetrctorPos(0, 5, 60);
  d->SetEnabled(true);
  Settle();
  EXPECT_TRUE(d->GetTriggerSoldiers().empty());
  EXPECT_TRUE(d->GetTriggerBuilds().empty());
}

// A soldier that dies inside stays listed until its body goes; the cast
// skips it.
TEST_F(SkillTargeting, DeadSoldiersStayListedButAreSkipped) {
  RangeSkillDetector* d = Lightning();
  auto* dying = Soldier(BuildBelong::Enemy, 10, {0, 0, 0});
  auto* alive = Soldier(BuildBelong::Enemy, 10, {1, 0, 0});
  Settle();
  d->SetEnabled(true);
  d->SetDetrctorPos(0, 5, 0);
  Settle();
  dying->OnApplyDamage(10, true);
  EXPECT_EQ(d->GetTriggerSoldiers().size(), 2u);
  EXPECT_EQ(d->LiveSoldiers(), std::vector<BaseSoldierPathFinding*>{alive});
  RunSeconds(1);  // the death has played and the body is gone
  EXPECT_EQ(d->GetTriggerSoldiers(), std::vector<BaseSoldierPathFinding*>{alive});
}

// A detector moved and cast in the same frame sees what is there now.
TEST_F(SkillTargeting, RefreshCatchesUpWithoutAStep) {
  RangeSkillDetector* d = Lightning();
  auto* a = Soldier(BuildBelong::Enemy, 10, {0, 0, 0});
  auto* b = Soldier(BuildBelong::Enemy, 10, {30, 0, 0});
  Settle();
  d->SetEnabled(true);
  d->SetDetrctorPos(0, 5, 0);
  d->Refresh();
  EXPECT_EQ(d->GetTriggerSoldiers(), std::vector<BaseSoldierPathFinding*>{a});
  d->SetDetrctorPos(30, 5, 0);
  d->Refresh();
  EXPECT_EQ(d->GetTriggerSoldiers(), std::vector<BaseSoldierPathFinding*>{b});
  Settle();  // the step's notices agree with it
  EXPECT_EQ(d->GetTriggerSoldiers(), std::vector<BaseSoldierPathFinding*>{b});
}

// The registry gives each side its own detectors; with two entries for the
// same side and skill the first one is used.
TEST_F(SkillTargeting, RegistryTakesTheFirstEntry) {
  for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy, BuildBelong::YellowEnemy})
    for (int skill : {1001, 2002, 2003, 3008}) EXPECT_NE(detectors->GetDetector(side, skill), nullptr);
  EXPECT_NE(detectors->GetDetector(BuildBelong::Player, 1001),
            detectors->GetDetector(BuildBelong::Enemy, 1001));
  EXPECT_EQ(detectors->GetDetector(BuildBelong::Player, 3001), nullptr);
  EXPECT_EQ(detectors->GetDetector(BuildBelong::Neutrality, 1001), nullptr);
  RangeSkillDetector* first = Lightning();
  RangeSkillDetector* other = detectors->GetDetector(BuildBelong::Player, 2002);
  detectors->detectorDatas.push_back({BuildBelong::Player, {{1001}, other}});
  EXPECT_EQ(Lightning(), first);
  EXPECT_EQ(SkillDetectorMgr::Instance, detectors);
}

// The detector of 枪出如龙 sits where it is aimed, x included.
TEST_F(SkillTargeting, DragonDetectorSitsWhereAimed) {
  auto* d = dynamic_cast<赵云技能指引器*>(detectors->GetDetector(BuildBelong::Player, 3008));
  ASSERT_NE(d, nullptr);
  d->SetDetrctorPos(12, 5, -20);
  EXPECT_EQ(d->GetDetrctorPos(), (Vec3{12, 5, -20}));
  EXPECT_EQ(d->GetStartPos(), (Vec3{42, 5, -20}));
  EXPECT_EQ(d->GetEndPos(), (Vec3{-18, 5, -20}));
}

// The relay calls every callback with what entered; removed ones are not called.
TEST_F(SkillTargeting, ContinuousTriggerRelaysEntries) {
  auto* effect = engine.CreateObject("effect", root);
  effect->AddComponent<battle::WorldTransform>()->position = {0, 0, 0};
  effect->AddComponent<engine::BoxCollider>()->isTrigger = true;
  auto* relay = effect->AddComponent<ContinuousSkillTrigger>();
  std::vector<engine::GameObject*> a, b;
  relay->AddTriggerEvent([&](engine::GameObject* o) { a.push_back(o); });
  const int id = relay->AddTriggerEvent([&](engine::GameObject* o) { b.push_back(o); });
  EXPECT_EQ(relay->AddTriggerEvent(nullptr), 0);
  auto* s = Soldier(BuildBelong::Enemy, 10, {0, 0, 0});
  Settle();
  EXPECT_EQ(a, std::vector<engine::GameObject*>{s->GetGameObject()});
  EXPECT_EQ(b, a);
  relay->RemoveTriggerEvent(id);
  EXPECT_EQ(relay->CallbackCount(), 1);
  auto* t = Soldier(BuildBelong::Enemy, 10, {0.5f, 0, 0});
  Settle();
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a.back(), t->GetGameObject());
  EXPECT_EQ(b.size(), 1u);
}

}  // namespace
}  // namespace siege::battle_heroes::testing
