/*
 * Runs buildings through whole frames of game time and checks how soldiers and hit points start,
 * grow, decay and stop. A building takes its capacity and strength in its first frame, so a test
 * that needs other values writes them with SetStrength after that frame. Growth also needs the
 * start event, which StartBattle raises. Hit points are the finer measure: at the default power,
 * 10 of them make one soldier.
 */
#include <gtest/gtest.h>

#include "BuildBattleFixture.h"
#include "battle/buildings/BuffResultMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "engine/Log.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;

class BuildCore : public BuildBattleFixture {};

// Every building starts full whatever the template says; the hero bonus adds
// hit points but no soldiers.
TEST_F(BuildCore, StartsFullWithHeroBonusAsHitPoints) {
  stats.heroExtra[BuildBelong::Player] = {0.75f, 0, 0};
  auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 2);
  b->SoldierNum = 3;
  // The first frame replaces the 3 with the level 2 limit of 30. The 7 bonus hit points are not
  // rounded up to a further soldier.
  engine.RunFrames(1, kStep);
  EXPECT_EQ(b->SoldierNum, 30);
  EXPECT_FLOAT_EQ(b->buildHp, 30 * 10 + 7);  // floor(0.75 x 10)
  EXPECT_EQ(b->maxSoldierNum, 30);
  EXPECT_EQ(registry->OnGetAll().size(), 1u);
  EXPECT_EQ(b->No(), 0);
}

struct IntervalCase {
  const char* name;
  float extraGrowth, hurtGrowth, bonus, curse;
  float expected;
};

// interval = max(0.2, (growth - extra - hurt - 0.5 x bonus x (speed - 0.2)) x curse), speed = 1.
TEST_F(BuildCore, GrowthIntervalTable) {
  // The building bonus row gives 1 - 0.5 x 0.5 x 0.8 = 0.8. The floor is applied last: 0.1 x 3
  // stays 0.3, where flooring before the curse would give 0.6.
  const IntervalCase cases[] = {
      {"plain", 0, 0, 0, 1, 1.0f},
      {"buff extra", 0.25f, 0, 0, 1, 0.75f},
      {"hurt buff", 0, 0.5f, 0, 1, 0.5f},
      {"building bonus", 0, 0, 0.5f, 1, 0.8f},
      {"curse doubles", 0, 0, 0, 2, 2.0f},
      {"floor", 0.9f, 0.5f, 0, 1, 0.2f},
      {"floor after curse", 0.9f, 0, 0, 3, 0.3f},
      {"huge bonus cursed", 0, 0, 10, 5, 0.2f},
  };
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  for (const auto& c : cases) {
    b->buffMgr->extraGrowthTime = c.extraGrowth;
    b->buffMgr->hurtGrowthTime = c.hurtGrowth;
    b->buildPropertyData.Value1 = c.bonus;
    b->skillMgr->curseRatio = c.curse;
    EXPECT_NEAR(b->GrowthInterval(), c.expected, 1e-5) << c.name;
  }
}

// One soldier per interval, strength reset to whole soldiers, never above capacity.
TEST_F(BuildCore, GrowsOneSoldierPerIntervalUpToCapacity) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  // Without the reset to whole soldiers, ten growths would end at 94 + 100 = 194 hit points, not
  // at 200.
  SetStrength(b, 10, 94);  // 9.4 soldiers' worth
  std::vector<double> grewAt;
  int last = b->SoldierNum;
  // Twelve seconds at 16 frames each, two seconds more than ten growths need, so growth past the
  // limit would show.
  for (int i = 0; i < 16 * 12; ++i) {
    engine.RunFrames(1, kStep);
    if (b->SoldierNum != last) {
      EXPECT_EQ(b->SoldierNum, last + 1);
      grewAt.push_back(engine.Time().Time());
      last = b->SoldierNum;
    }
  }
  ASSERT_EQ(grewAt.size(), 10u);  // 10 -> 20, then full
  EXPECT_EQ(b->SoldierNum, 20);
  EXPECT_FLOAT_EQ(b->buildHp, 200);
  for (std::size_t i = 1; i < grewAt.size(); ++i) EXPECT_DOUBLE_EQ(grewAt[i] - grewAt[i - 1], 1.0);
}

TEST_F(BuildCore, NothingGrowsBeforeTheStartNorWhileSkillForbids) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  SetStrength(b, 5, 50);
  RunSeconds(5);
  EXPECT_EQ(b->SoldierNum, 5);
  engine.Events().Raise(core::EventName::OnGameStart);
  b->skillMgr->isCanRecover = false;
  RunSeconds(5);
  EXPECT_EQ(b->SoldierNum, 5);
  b->skillMgr->isCanRecover = true;
  // Stops halfway between the third and fourth growth, so the count does not hang on a single
  // frame.
  RunSeconds(3.5);
  EXPECT_EQ(b->SoldierNum, 8);
}

// A friendly arrival of 150 on 100 hit points gives 25 soldiers; the decay then
// takes one soldier's strength every debuff seconds down to the capacity.
TEST_F(BuildCore, ReinforcementAboveCapacityDecays) {
  stats.AddRow(BuildKind::LowBarracks, 1, 10, 2, 1000, 20, 0.5f);  // growth out of the way
  auto* b = AddBuild(BuildBelong::Player);
  std::vector<std::string> tips;
  auto sub = engine.Events().AddListener<std::string, engine::GameObject*>(
      core::EventName::OnShowHurtTips, [&](const std::string& text, engine::GameObject* anchor) {
        EXPECT_EQ(anchor, b->GetGameObject());
        tips.push_back(text);
      });
  StartBattle();
  SetStrength(b, 10, 100);
  b->OnApplyDamage(BuildBelong::Player, 150);
  EXPECT_FLOAT_EQ(b->buildHp, 250);
  EXPECT_EQ(b->SoldierNum, 25);
  // Five steps of 10 hit points, 0.5 s apart, take about 2.5 s; the rest of the time shows that
  // the decay stops at 200.
  RunSeconds(10);
  EXPECT_EQ(b->SoldierNum, 20);
  EXPECT_FLOAT_EQ(b->buildHp, 200);
  EXPECT_EQ(tips, std::vector<std::string>(5, "-10"));
  engine.Events().RemoveListener(sub);
}

TEST_F(BuildCore, TowerNeverGrowsButDecays) {
  auto* t = AddBuild(BuildBelong::Player, BuildKind::Turret);
  StartBattle();
  SetStrength(t, 5, 50);
  RunSeconds(4);
  EXPECT_EQ(t->SoldierNum, 5);
  // Two soldiers above the limit of 20, with 0.5 s for each step, are gone well within the 4 s.
  SetStrength(t, 22, 220);
  RunSeconds(4);
  EXPECT_EQ(t->SoldierNum, 20);
}

TEST_F(BuildCore, GameOverStopsGrowth) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  SetStrength(b, 5, 50);
  engine.Events().Raise<bool>(core::EventName::OnCompletedGame, true);
  RunSeconds(4);
  EXPECT_EQ(b->SoldierNum, 5);
  EXPECT_FALSE(b->colliderEnabled);
}

// A side without soldier power has no soldiers instead of a division by zero.
TEST_F(BuildCore, ZeroSoldierPowerDoesNotDivideByZero) {
  stats.power[BuildBelong::Enemy] = 0;
  auto* b = AddBuild(BuildBelong::Enemy);
  // The limit of 20 times a power of 0 fills the building with 0 hit points, so the 5 that arrive
  // are its whole strength.
  engine.RunFrames(1, kStep);
  b->OnApplyDamage(BuildBelong::Enemy, 5);
  EXPECT_FLOAT_EQ(b->buildHp, 5);
  EXPECT_EQ(b->SoldierNum, 0);
}

TEST_F(BuildCore, MissingRowIsReportedAndKeepsDefaults) {
  auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 9);
  // The capture must exist before the frame in which the building looks up its row. Level 9 has
  // none, so GetBuild returns null.
  engine::LogCapture log;
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No building row"));
  EXPECT_EQ(b->maxSoldierNum, 20);
}

TEST_F(BuildCore, BuildNearFollowsNeighbours) {
  auto* a = AddBuild(BuildBelong::Player);
  auto* n = AddBuild(BuildBelong::Neutrality);
  auto* e = AddBuild(BuildBelong::Enemy);
  auto* inner = AddBuild(BuildBelong::Player);
  Link(a, n, 10);
  Link(inner, a, 10);
  // A neutral neighbour outweighs one of the same side, and an enemy linked later outweighs both.
  // No frame runs in between, so the answer follows the links at once.
  EXPECT_EQ(a->GetBuildNear(), BuildNear::中立);
  EXPECT_EQ(inner->GetBuildNear(), BuildNear::我方);
  Link(a, e, 10);
  EXPECT_EQ(a->GetBuildNear(), BuildNear::对方);
}

}  // namespace
}  // namespace siege::battle
