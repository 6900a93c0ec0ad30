/*
 * Checks how the controller turns AI states into the animator's status, attack triggers, win plays
 * and death effects. Setting a state acts on the attached animator at once, while the end of a
 * death is reported through a callback that depends on Tick being called.
 */
#include <gtest/gtest.h>

#include "battle/units/SoldierAnimatorController.h"

namespace siege::battle {
namespace {

TEST(SoldierAnimatorController, MapsStatesToStatusAndTriggers) {
  struct Case {
    AIState state;
    int status;
  };
  const Case cases[] = {{AIState::Idle, 0},  {AIState::Run, 1}, {AIState::Attack, 2},
                        {AIState::Skill, 3}, {AIState::Win, 4}, {AIState::Die, 5}};
  for (const auto& c : cases) {
    // A new pair for each case keeps the previous state from affecting the next one.
    UnitAnimator animator;
    SoldierAnimatorController bridge;
    bridge.SetAnimator(&animator);
    bridge.SetAnimatorState(c.state);
    EXPECT_EQ(animator.status, c.status) << static_cast<int>(c.state);
  }
}

TEST(SoldierAnimatorController, AttackFiresEveryTimeWinPlaysOnlyOnChange) {
  UnitAnimator animator;
  animator.layerCount = 2;
  SoldierAnimatorController bridge;
  bridge.SetAnimator(&animator);
  bridge.SetAnimatorState(AIState::Attack);
  bridge.SetAnimatorState(AIState::Attack);
  EXPECT_EQ(animator.attackTriggers, 2);
  bridge.SetAnimatorState(AIState::Win);
  bridge.SetAnimatorState(AIState::Win);
  EXPECT_EQ(animator.winPlays, 2);  // layers 0 and 1, once
  // Win already left the status at 4, so setting 4 again reports no change.
  EXPECT_FALSE(bridge.Set(4));
}

TEST(SoldierAnimatorController, DeathEndsAfterItsAnimation) {
  UnitAnimator animator;
  SoldierAnimatorController bridge;
  int deaths = 0;
  bridge.SetDeadAction([&] { ++deaths; });
  bridge.SetAnimatorState(AIState::Die);  // no animator: nothing plays, nothing ends
  bridge.Tick(10);
  EXPECT_EQ(deaths, 0);
  bridge.SetAnimator(&animator);
  bridge.SetAnimatorState(AIState::Die);
  EXPECT_TRUE(animator.deathParticles);
  bridge.Tick(SoldierAnimatorController::kDeathDuration / 2);
  EXPECT_EQ(deaths, 0);
  // The two halves add up to the full duration, so the callback fires here; the later Tick(10)
  // must not fire it again.
  bridge.Tick(SoldierAnimatorController::kDeathDuration / 2);
  EXPECT_EQ(deaths, 1);
  bridge.Tick(10);
  EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace siege::battle
