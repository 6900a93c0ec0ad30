/*
 * Checks what arriving units and skills do to a building: which defence takes the damage, when the
 * side changes and what a change of side resets. Arrivals pass through OnApplyDamage, where
 * shields, garrison and soldiers share the loss; skills pass through OnSkillDamage, which leaves
 * at least 1 hit point unless a garrison held. The tables use a new building for each case and set
 * its state after the first frame. The other tests follow a capture into upgrades, garrison and
 * the AI loop.
 */
#include <gtest/gtest.h>

#include "BuildBattleFixture.h"
#include "battle/buildings/BuffResultMgr.h"
#include "battle/buildings/SkillResultMgr.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;

class BuildDamage : public BuildBattleFixture {};

// One arrival: the state before it, the attacker with its strength, and the state expected after
// it. The shield is the one in buffMgr, not the invincibility shield in skillMgr.
struct DamageCase {
  const char* name;
  int soldiers;
  float hp;
  std::vector<float> heroes;
  float shield;
  bool emptyCity;
  BuildBelong attacker;
  float hurt;
  // Expected.
  BuildBelong side;
  int level;
  float hpAfter;
  int soldiersAfter;
  float shieldAfter;
  int heroesLeft;
  int deadReported;
};

// The building is the Player's, level 2, power 10.
TEST_F(BuildDamage, ArrivalTable) {
  // A garrison is offered 40% of a hostile hit first. Two heroes of 10 can take only 20 of their
  // 40, so 80 of the 100 reach the building and 20 hit points stay. Without heroes, 100 on 60
  // leaves 40 over; the attacker keeps that as its strength, 4 soldiers. In the last row the hero
  // of 200 takes 20, then also the 20 left over from 30 on 10, and the side does not change.
  const DamageCase cases[] = {
      {"friendly reinforces without cap",
       10,
       100,
       {},
       0,
       false,
       BuildBelong::Player,
       150,  //
       BuildBelong::Player,
       2,
       250,
       25,
       0,
       0,
       0},
      {"hostile to exactly 0 empties, keeps side",
       10,
       100,
       {},
       0,
       false,
       BuildBelong::Enemy,
       100,  //
       BuildBelong::Player,
       2,
       0,
       0,
       0,
       0,
       0},
      {"hostile below zero captures at level 1",
       6,
       60,
       {},
       0,
       false,
       BuildBelong::Enemy,
       100,  //
       BuildBelong::Enemy,
       1,
       40,
       4,
       0,
       0,
       0},
      {"two heroes of 10 take 20 of the 40 share",
       10,
       100,
       {10, 10},
       0,
       false,
       BuildBelong::Enemy,
       100,  //
       BuildBelong::Player,
       2,
       20,
       2,
       0,
       0,
       2},
      {"shield absorbs a smaller hit",
       10,
       100,
       {},
       50,
       false,
       BuildBelong::Enemy,
       30,  //
       BuildBelong::Player,
       2,
       100,
       10,
       20,
       0,
       0},
      {"shield only softens a larger hit",
       10,
       100,
       {},
       50,
       false,
       BuildBelong::Enemy,
       80,  //
       BuildBelong::Player,
       2,
       70,
       7,
       0,
       0,
       0},
      {"empty fort ignores hostile arrivals",
       10,
       100,
       {},
       0,
       true,
       BuildBelong::Enemy,
       500,  //
       BuildBelong::Player,
       2,
       100,
       10,
       0,
       0,
       0},
      {"empty fort still takes friendly arrivals",
       10,
       100,
       {},
       0,
       true,
       BuildBelong::Player,
       50,  //
       BuildBelong::Player,
       2,
       150,
       15,
       0,
       0,
       0},
      {"partial hit rounds soldiers up",
       10,
       100,
       {},
       0,
       false,
       BuildBelong::Enemy,
       5,  //
       BuildBelong::Player,
       2,
       95,
       10,
       0,
       0,
       0},
      // 48 to the hero (52 left), 72 on 10: overflow 62; the hero takes 52 of it
      // and dies, and the new owner gets the whole overflow.
      {"capture with the whole overflow after the last defence",
       1,
       10,
       {100},
       0,
       false,
       BuildBelong::Enemy,
       120,
       BuildBelong::Enemy,
       1,
       62,
       7,
       0,
       0,
       1},
      {"the garrison's last defence holds the building",
       1,
       10,
       {200},
       0,
       false,
       BuildBelong::Enemy,
       50,  //
       BuildBelong::Player,
       2,
       0,
       0,
       0,
       1,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 2);
    // Start fills the building to 30 soldiers, so the case's strength can be written only after
    // this frame.
    engine.RunFrames(1, kStep);
    SetStrength(b, c.soldiers, c.hp);
    if (!c.heroes.empty()) Garrison(b, c.heroes);
    b->buffMgr->shieldNum = c.shield;
    b->skillMgr->isEmptyCityState = c.emptyCity;
    int dead = 0;
    // Set anew in each pass, because it refers to a counter that lives for one pass only.
    registry->onHeroDead = [&](BuildBelong, const progression::Hero::HeroPropertyData&) { ++dead; };
    bool captured = false;
    // The callback is run by a capture and by nothing else in the table: holding at exactly 0 hit
    // points must leave it uncalled.
    b->OnApplyDamage(c.attacker, c.hurt, [&] { captured = true; });
    EXPECT_EQ(b->m_Type, c.side);
    EXPECT_EQ(b->startLevel, c.level);
    EXPECT_FLOAT_EQ(b->buildHp, c.hpAfter);
    EXPECT_EQ(b->SoldierNum, c.soldiersAfter);
    EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, c.shieldAfter);
    // A building that was given no heroes may have no garrison component, which counts as 0.
    EXPECT_EQ(b->m_BuildHero ? b->m_BuildHero->Count() : 0, c.heroesLeft);
    EXPECT_EQ(dead, c.deadReported);
    EXPECT_EQ(captured, c.side != BuildBelong::Player);
    // Destroys the building and runs a frame, so the next case starts without it.
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(BuildDamage, InvincibilityAbsorbsFirstAndSkipsTheResultCheck) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  b->skillMgr->isInvincible = true;
  b->skillMgr->invincibleShield = 500;
  // The invincibility shield takes all 300 and keeps 200. The building's own 200 hit points are
  // untouched, and the hit does not even show the attack look.
  b->OnApplyDamage(BuildBelong::Enemy, 300);
  EXPECT_FLOAT_EQ(b->buildHp, 200);
  EXPECT_FLOAT_EQ(b->skillMgr->invincibleShield, 200);
  EXPECT_FALSE(b->attackLook);
}

TEST_F(BuildDamage, HostileHitShowsTheAttackLookForOneSecond) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  b->OnApplyDamage(BuildBelong::Enemy, 10);
  EXPECT_TRUE(b->attackLook);
  RunSeconds(0.5);
  EXPECT_TRUE(b->attackLook);
  // The two waits round to 8 and 10 frames, 1.125 s together, which is just past the one second.
  RunSeconds(0.6);
  EXPECT_FALSE(b->attackLook);
}

TEST_F(BuildDamage, CaptureCancelsARunningUpgrade) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  ASSERT_TRUE(b->IsCanUpGrade());
  // The level rises at once, but the new limit comes only after the 2 s upgrade time, so the
  // capture below falls into that gap.
  b->OnUpGradeLevel();
  EXPECT_EQ(b->startLevel, 2);
  EXPECT_TRUE(b->isUpGrade);
  // Takes the strength left after the payment and adds 30, so the attacker captures with 30 hit
  // points whatever the upgrade cost.
  b->OnApplyDamage(BuildBelong::Enemy, b->buildHp + 30);
  EXPECT_EQ(b->m_Type, BuildBelong::Enemy);
  EXPECT_EQ(b->startLevel, 1);
  EXPECT_FALSE(b->isUpGrade);
  // Longer than the upgrade time. An upgrade still pending would now raise the limit to 30.
  RunSeconds(3);
  EXPECT_EQ(b->startLevel, 1);
  EXPECT_EQ(b->maxSoldierNum, 20);
}

TEST_F(BuildDamage, CancelHeroSendsTheGarrisonAwayWithoutDeath) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  SetStrength(b, 1, 10);
  Garrison(b, {1000});
  std::vector<int> cleared;
  auto sub = engine.Events().AddListener<int, BuildBaseMgr*>(core::EventName::OnClearHeroFromBuild,
                                                             [&](int id, BuildBaseMgr* where) {
                                                               EXPECT_EQ(where, b);
                                                               cleared.push_back(id);
                                                             });
  // The second call adds another hero with id 101 to the same garrison, which is why the list
  // below holds 101 twice.
  Garrison(b, {500});
  b->CancelHero();
  EXPECT_EQ(cleared, (std::vector<int>{101, 101}));
  // Sending the garrison away also clears the pointer, so code that uses it afterwards must allow
  // for null.
  EXPECT_EQ(b->m_BuildHero, nullptr);
  engine.Events().RemoveListener(sub);
}

// A computer capture resumes or creates the AI loop; a building without an AI
// component (the first campaign levels) simply has none.
TEST_F(BuildDamage, AILoopFollowsTheOwner) {
  auto* withAI = AddBuild(BuildBelong::Player);
  auto* ai = withAI->GetGameObject()->AddComponent<testing::BuildTestAI>();
  auto* without = AddBuild(BuildBelong::Player);
  StartBattle();

  // No frame runs between the captures, so the strengths add up plainly: 1000 on 200 leaves the
  // new owner 800, and in the other building 5000 on 800 leaves 4200, far below the final 50000.
  without->OnApplyDamage(BuildBelong::Enemy, 1000);
  EXPECT_EQ(without->m_Type, BuildBelong::Enemy);
  EXPECT_FALSE(without->enemyAI.IsValid());

  withAI->OnApplyDamage(BuildBelong::Enemy, 1000);
  EXPECT_EQ(ai->created, 1);
  EXPECT_TRUE(withAI->enemyAI.IsRunning());
  // Passing from one computer side to another keeps the loop running and makes no second one.
  withAI->OnApplyDamage(BuildBelong::YellowEnemy, 5000);
  EXPECT_EQ(withAI->m_Type, BuildBelong::YellowEnemy);
  EXPECT_TRUE(withAI->enemyAI.IsRunning());
  EXPECT_EQ(ai->created, 1);
  withAI->OnApplyDamage(BuildBelong::Player, 50000);
  EXPECT_EQ(withAI->m_Type, BuildBelong::Player);
  EXPECT_FALSE(withAI->enemyAI.IsRunning());
  // A stopped loop must not count on: after another second the number of cycles is still the same.
  int cycles = ai->cycles;
  RunSeconds(1);
  EXPECT_EQ(ai->cycles, cycles);
}

// Main levels 1 and 2 run no building AI: their buildings get no AI component,
// and a computer capture there must simply run none.
TEST_F(BuildDamage, FirstMainLevelsGetNoAIComponent) {
  // Hook through which the registry gives a building its AI. The test sees whether it was used by
  // looking for the component.
  registry->attachAI = [](BuildBaseMgr& b) { b.GetGameObject()->AddComponent<testing::BuildTestAI>(); };
  // The Branch row has a lower level than the first Main row and still gets AI, so the level alone
  // does not decide.
  const struct {
    SectionType type;
    int level;
    bool ai;
  } cases[] = {{SectionType::Main, 2, false}, {SectionType::Main, 3, true}, {SectionType::Branch, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Type and level are set before the building's first frame, so they are in place when it
    // starts.
    registry->SetSectionType(c.type);
    registry->SetLevelId(c.level);
    auto* b = AddBuild(BuildBelong::Player);
    StartBattle();
    EXPECT_EQ(b->GetComponent<IBuildingAI>() != nullptr, c.ai);
    b->OnApplyDamage(BuildBelong::Enemy, 1000);
    EXPECT_EQ(b->enemyAI.IsRunning(), c.ai);
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// One skill hit. canDefeat decides whether a building whose strength is used up turns neutral;
// actRan tells whether the callback must have run.
struct SkillCase {
  const char* name;
  float hp;
  std::vector<float> heroes;
  float hurt;
  bool canDefeat;
  BuildBelong side;
  float hpAfter;
  bool actRan;
};

TEST_F(BuildDamage, SkillDamageTable) {
  // A hit of 150 on 100 ends at 1 hit point, not at 0 or below, with or without canDefeat. The
  // callback runs in both cases, so it marks a used up strength and not a change of side. When the
  // garrison takes the excess, the building stays at 0 and the callback does not run.
  const SkillCase cases[] = {
      {"part of the strength", 100, {}, 40, false, BuildBelong::Player, 60, false},
      {"whole strength leaves 1 hit point", 100, {}, 150, false, BuildBelong::Player, 1, true},
      {"fire makes it neutral", 100, {}, 150, true, BuildBelong::Neutrality, 1, true},
      {"exactly the whole strength falls too", 100, {}, 100, true, BuildBelong::Neutrality, 1, true},
      // 40 offered: the hero takes it; 60 on 50 leaves an excess of 10 the hero also takes.
      {"garrison takes the excess", 50, {500}, 100, true, BuildBelong::Player, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 2);
    engine.RunFrames(1, kStep);
    SetStrength(b, static_cast<int>(c.hp / 10), c.hp);
    if (!c.heroes.empty()) Garrison(b, c.heroes);
    bool act = false;
    b->OnSkillDamage(c.hurt, c.canDefeat, [&] { act = true; });
    EXPECT_EQ(b->m_Type, c.side);
    EXPECT_FLOAT_EQ(b->buildHp, c.hpAfter);
    EXPECT_EQ(act, c.actRan);
    // Turning neutral drops the level to 1, as a capture does; otherwise level 2 stays.
    EXPECT_EQ(b->startLevel, c.side == BuildBelong::Neutrality ? 1 : 2);
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(BuildDamage, EmptyFortIgnoresSkillDamage) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  b->skillMgr->isEmptyCityState = true;
  // Far more than the 200 hit points and allowed to defeat, yet neither side nor strength may
  // change.
  b->OnSkillDamage(1000, true);
  EXPECT_EQ(b->m_Type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(b->buildHp, 200);
}

}  // namespace
}  // namespace siege::battle
