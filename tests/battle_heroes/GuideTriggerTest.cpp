/*
 * Checks on real buildings that the tutorial's triggers turn building changes into events, and
 * that a cue event makes a building attack. The triggers look at their building at intervals, so
 * each change is followed by some game time before the record is read. That record is never
 * cleared, so its size counts all events since the test began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/input/DispatchCommand.h"
#include "battle_heroes/guide/BattleGuideTrigger.h"
#include "battle_heroes/guide/BuildAttackGuide.h"
#include "core/EventName.h"

namespace siege::battle_heroes {
namespace {

using battle::BuildBelong;
using battle::BuildKind;

class GuideTriggers : public battle::testing::BuildBattleFixture {
 protected:
  GuideTriggers() {
    for (const char* name : {core::EventName::建筑死亡, core::EventName::建筑升级, core::EventName::建筑血量})
      subs.push_back(engine.Events().AddListener(name, [this, name] { raised.push_back(name); }));
  }
  std::vector<std::string> raised;
  std::vector<engine::Subscription> subs;
};

// Each trigger raises its event once, within 0.1 s of its condition, and
// never again however often the condition comes back.
TEST_F(GuideTriggers, EachFiresOnceWhenItsConditionHolds) {
  auto* dead = AddBuild(BuildBelong::Neutrality);
  auto* hp = AddBuild(BuildBelong::Enemy);
  auto* level = AddBuild(BuildBelong::Player);
  dead->GetGameObject()->AddComponent<BuildDeadTrigger>();
  hp->GetGameObject()->AddComponent<BuildHpGuideTrigger>();
  auto* up = level->GetGameObject()->AddComponent<BuildUpLevelTrigger>();
  StartBattle();
  RunSeconds(0.5);
  // The state a building starts in sets off none of the triggers.
  EXPECT_TRUE(raised.empty());

  dead->OnApplyDamage(BuildBelong::Player, 1000);  // captured
  RunSeconds(0.125);
  EXPECT_EQ(raised, std::vector<std::string>{core::EventName::建筑死亡});
  // The condition comes true a second time, but this trigger has already fired.
  dead->OnApplyDamage(BuildBelong::Enemy, 10000);  // captured again
  RunSeconds(0.5);
  EXPECT_EQ(raised.size(), 1u);

  SetStrength(hp, 11, 110);  // 55 %
  RunSeconds(0.5);
  EXPECT_EQ(raised.size(), 1u);
  // 11 and 110 were 55 %, so full is 20 and 200, and this is exactly the limit.
  SetStrength(hp, 10, 100);  // half: at or below the share
  RunSeconds(0.125);
  EXPECT_EQ(raised.back(), core::EventName::建筑血量);

  ASSERT_TRUE(battle::DispatchCommand::Upgrade(*level));
  RunSeconds(1);
  EXPECT_EQ(raised.size(), 2u) << "the upgrade is still under way";
  // 2.5 s after the order the upgrade is done; the event marks its end, not its start.
  RunSeconds(1.5);
  EXPECT_EQ(raised.back(), core::EventName::建筑升级);
  EXPECT_TRUE(up->fired);
  // A trigger that has fired switches itself off.
  EXPECT_FALSE(up->Enabled());
  EXPECT_EQ(raised.size(), 3u);
}

// On its cue a tutorial building attacks its target once, with its own side.
TEST_F(GuideTriggers, AttackGuideSendsOnItsCueOnce) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  auto* target = AddBuild(BuildBelong::Neutrality, BuildKind::Turret);
  Link(enemy, target, 20);
  auto* cue = enemy->GetGameObject()->AddComponent<BuildAttackGuide>();
  cue->attack = target;
  // Lets the new component run a frame before the cue is raised.
  engine.RunFrames(1, kStep);
  engine.Events().Raise(core::EventName::士兵主动出击事件);
  EXPECT_TRUE(cue->attacked);
  EXPECT_EQ(enemy->SoldierNum, 10);
  engine.Events().Raise(core::EventName::士兵主动出击事件);
  // The first cue took the soldiers out at once; a second one takes no more.
  EXPECT_EQ(enemy->SoldierNum, 10);
  RunSeconds(2);
  // Must stop the test here when nothing was released, as front() on an empty list is undefined.
  ASSERT_FALSE(sink.releases.empty());
  EXPECT_EQ(sink.releases.front().info.op, battle::OperationType::Attack);
  EXPECT_EQ(sink.releases.front().info.side, BuildBelong::Enemy);
}

}  // namespace
}  // namespace siege::battle_heroes
