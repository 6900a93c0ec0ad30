#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "battle/FreshPlace.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle_heroes/skills/DragonSpearSkill.h"
#include "battle_heroes/skills/SkillHitFlyEffect.h"

namespace siege::battle_heroes::testing {
namespace {

using battle::BaseSoldierPathFinding;
using battle::BuildBaseMgr;
using battle::BuildBelong;
using engine::Vec3;

class SkillExecutors : public SkillBattle {};

// The budgets of 1001 and 2002 over soldiers of power 30, 30, 50 and 20 in
// list order, with a budget of 100 and a hostile building in the area.
struct BudgetCase {
  const char* name;
  int skill;
  std::vector<float> powers;
  std::vector<bool> alive;
  std::vector<bool> frozen;
  float buildingHpAtOnce;
  float buildingHpAfter;  // a second later
  bool buildingFrozen;
};

TEST_F(SkillExecutors, AreaBudgets) {
  const BudgetCase cases[] = {
      // The third survives and the budget is spent; the fourth is untouched.
      {"1001 stops once spent",
       1001,
       {30, 30, 50, 20},
       {false, false, true, true},
       {false, false, false, false},
       200,
       200,
       false},
      // What the soldiers leave strikes the building 0.3 s later.
      {"1001 leftover on the building", 1001, {30}, {false}, {false}, 200, 130, false},
      // The loop goes on: survivors are frozen; the building frozen, not hurt.
      {"2002 freezes the rest",
       2002,
       {30, 30, 50, 20},
       {false, false, true, true},
       {false, false, true, true},
       200,
       200,
       true},
      // What is left hits the frozen building at once.
      {"2002 leftover on the building", 2002, {30}, {false}, {false}, 130, 130, true},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* target = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {3, 0, 3});
    std::vector<BaseSoldierPathFinding*> soldiers;
    for (std::size_t i = 0; i < c.powers.size(); ++i)
      soldiers.push_back(Soldier(BuildBelong::Enemy, c.powers[i], {static_cast<float>(i) - 2, 0, 0}));
    Settle();
    SetStrength(target, 20, 200);
    events.clear();
    ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(c.skill, 10), SkillTarget::Ground(0, 0)));
    EXPECT_EQ(events, (std::vector<std::string>{"confirm " + Name(c.skill, BuildBelong::Player),
                                                "tips " + Name(c.skill, BuildBelong::Player)}));
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
      EXPECT_EQ(!soldiers[i]->IsDead(), c.alive[i]) << "soldier " << i;
      EXPECT_EQ(soldiers[i]->isFrozen, c.frozen[i]) << "soldier " << i;
    }
    EXPECT_FLOAT_EQ(target->buildHp, c.buildingHpAtOnce);
    std::vector<engine::Handle<BaseSoldierPathFinding>> survivors(soldiers.begin(), soldiers.end());
    RunSeconds(1);
    EXPECT_FLOAT_EQ(target->buildHp, c.buildingHpAfter);
    EXPECT_EQ(target->skillMgr->isFrozen, c.buildingFrozen);
    engine.Destroy(target->GetGameObject());
    for (const auto& s : survivors)
      if (s) engine.Destroy(s->GetGameObject());
    RunSeconds(6);
  }
}

// An area with nothing hostile in it: no effect, no event, no cooldown.
TEST_F(SkillExecutors, AreaWithNothingHostileRaisesNothing) {
  Soldier(BuildBelong::Player, 30, {0, 0, 0});
  AddBuild(BuildBelong::Player, battle::BuildKind::LowBarracks, 1, {2, 0, 2});
  Settle();
  for (int skill : {1001, 2002, 2003})
    EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, Skill(skill, 10), SkillTarget::Ground(0, 0))) << skill;
  // The charm takes soldiers only: a hostile building alone is not enough.
  auto* enemyBuild = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {-2, 0, -2});
  Settle();
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, Skill(2003, 10), SkillTarget::Ground(0, 0)));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(1001, 10), SkillTarget::Ground(0, 0)));
  RunSeconds(1);
  EXPECT_FLOAT_EQ(enemyBuild->buildHp, enemyBuild->soldierPower() * 20 - 100);
}

// The charm turns the first para1 hostile soldiers; 0 turns nobody but casts.
TEST_F(SkillExecutors, CharmTurnsUpToItsStrength) {
  std::vector<BaseSoldierPathFinding*> soldiers;
  for (int i = 0; i < 3; ++i)
    soldiers.push_back(Soldier(BuildBelong::Enemy, 10, {static_cast<float>(i), 0, 0}));
  Settle();
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(2003, 2), SkillTarget::Ground(0, 0)));
  EXPECT_EQ(soldiers[0]->m_BelongType, BuildBelong::Player);
  EXPECT_EQ(soldiers[1]->m_BelongType, BuildBelong::Player);
  EXPECT_EQ(soldiers[2]->m_BelongType, BuildBelong::Enemy);
  EXPECT_EQ(registry->GetSoldiersByBelong(BuildBelong::Enemy).size(), 1u);
  events.clear();
  EXPECT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(2003, 0), SkillTarget::Ground(0, 0)));
  EXPECT_EQ(soldiers[2]->m_BelongType, BuildBelong::Enemy);
  EXPECT_EQ(events.size(), 2u);
}

// The targets of a cast are the area's at that cast: an executor keeps its
// list between casts, and an empty area must find nobody.
TEST_F(SkillExecutors, EachCastFindsOnlyItsOwnArea) {
  BaseSoldierPathFinding* near = Soldier(BuildBelong::Enemy, 10, {0, 0, 0});
  BaseSoldierPathFinding* other = Soldier(BuildBelong::Enemy, 10, {1, 0, 0});
  Soldier(BuildBelong::Player, 10, {30, 0, 0});
  Settle();
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(2003, 1), SkillTarget::Ground(0, 0)));
  EXPECT_EQ(near->m_BelongType, BuildBelong::Player);
  // Only an own soldier stands there.
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, Skill(2003, 1), SkillTarget::Ground(30, 0)));
  EXPECT_EQ(other->m_BelongType, BuildBelong::Enemy);
}

// 1004 with the caster's buildings at 200 and 300 and para1 10: they lose 20
// and 30 at once; the target takes 50 about 1.2 s later.
TEST_F(SkillExecutors, BrutalityDrainsOwnBuildingsAndStrikesLater) {
  auto* a = AddBuild(BuildBelong::Player, battle::BuildKind::LowBarracks, 1, {-10, 0, 0});
  auto* b = AddBuild(BuildBelong::Player, battle::BuildKind::LowBarracks, 1, {10, 0, 0});
  auto* target = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {0, 0, 30});
  Settle();
  SetStrength(a, 20, 200);
  SetStrength(b, 30, 300);
  SetStrength(target, 50, 500);
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(1004, 10), SkillTarget::Build(target->No())));
  EXPECT_FLOAT_EQ(a->buildHp, 180);
  EXPECT_FLOAT_EQ(b->buildHp, 270);
  EXPECT_FLOAT_EQ(target->buildHp, 500);
  RunSeconds(1.1);
  EXPECT_FLOAT_EQ(target->buildHp, 500);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(target->buildHp, 450);
  EXPECT_EQ(a->m_ModeMgr->残暴充能.plays, 1);
}

// 3008 sits where it is aimed, always starts the cooldown, and the dragon
// strikes what lies on its strip while it sweeps: every touch in full.
TEST_F(SkillExecutors, DragonSweepsTheAimedStrip) {
  auto* detector = dynamic_cast<赵云技能指引器*>(detectors->GetDetector(BuildBelong::Player, 3008));
  ASSERT_NE(detector, nullptr);
  detector->SetDetrctorPos(12, 5, -20);
  EXPECT_EQ(detector->GetDetrctorPos(), (Vec3{12, 5, -20}));

  Settle();
  EXPECT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(3008, 3), SkillTarget::Ground(12, -20)));
  EXPECT_EQ(events.size(), 2u);
  RunSeconds(1.5);

  auto* onStrip = Soldier(BuildBelong::Enemy, 50, {0, 0, -20});
  engine::Handle<BaseSoldierPathFinding> weak = Soldier(BuildBelong::Enemy, 20, {20, 0, -21});
  auto* offStrip = Soldier(BuildBelong::Enemy, 50, {0, 0, 0});
  auto* own = Soldier(BuildBelong::Player, 50, {5, 0, -20});
  auto* build = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {25, 0, -20});
  Settle();
  SetStrength(build, 20, 200);
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(3008, 3), SkillTarget::Ground(12, -20)));
  RunSeconds(1.25);
  EXPECT_FLOAT_EQ(onStrip->GetPower(), 20);
  EXPECT_FALSE(weak);  // killed outright, and its body is gone
  EXPECT_FLOAT_EQ(offStrip->GetPower(), 50);
  EXPECT_FLOAT_EQ(own->GetPower(), 50);
  EXPECT_FLOAT_EQ(build->buildHp, 170);
  auto* dragon = dynamic_cast<枪出如龙技能*>(BaseSkillExecute::Find(BuildBelong::Player, 3008));
  ASSERT_NE(dragon, nullptr);
  EXPECT_FALSE(dragon->枪出如龙->ActiveSelf());
  EXPECT_TRUE(dragon->龙特效->ActiveSelf());
}

// Building skills take their target's side from the drop rules.
struct DropCase {
  const char* name;
  int skill;
  BuildBelong targetSide;
  bool cast;
};

TEST_F(SkillExecutors, BuildingSkillsFollowTheDropRules) {
  const DropCase cases[] = {
      {"shield on own", 1002, BuildBelong::Player, true},
      {"shield on hostile", 1002, BuildBelong::Enemy, false},
      {"reinforce on own", 1003, BuildBelong::Player, true},
      {"fire on neutral", 2005, BuildBelong::Neutrality, true},
      {"fire on own", 2005, BuildBelong::Player, false},
      {"strike on hostile", 3002, BuildBelong::Enemy, true},
      {"empty fort on own", 3004, BuildBelong::Player, true},
      {"empty fort on hostile", 3004, BuildBelong::Enemy, false},
      {"blessing on own", 2001, BuildBelong::Player, true},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = AddBuild(c.targetSide, battle::BuildKind::LowBarracks, 1, {0, 0, 10});
    Settle();
    events.clear();
    EXPECT_EQ(SkillCast::Cast(BuildBelong::Player, Skill(c.skill, 1), SkillTarget::Build(b->No())), c.cast);
    EXPECT_EQ(events.size(), c.cast ? 2u : 0u);
    engine.Destroy(b->GetGameObject());
    RunSeconds(6);
  }
  // 2001 at the top level has nothing to gain.
  auto* top = AddBuild(BuildBelong::Player, battle::BuildKind::LowBarracks, 3, {0, 0, 10});
  Settle();
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, Skill(2001, 1), SkillTarget::Build(top->No())));
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, Skill(1002, 1), SkillTarget::None()));
}

// The building executors start their effects on the target.
TEST_F(SkillExecutors, BuildingSkillsStartTheirEffects) {
  auto* own = AddBuild(BuildBelong::Player, battle::BuildKind::LowBarracks, 1, {0, 0, 10});
  auto* hostile = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {0, 0, 20});
  Settle();
  SetStrength(own, 10, 100);
  SetStrength(hostile, 10, 100);
  std::vector<BuildBaseMgr*> reversed;
  auto sub = engine.Events().AddListener<BuildBaseMgr*>(core::EventName::OnReversePath,
                                                        [&](BuildBaseMgr* b) { reversed.push_back(b); });
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(3004, 3), SkillTarget::Build(own->No())));
  EXPECT_TRUE(own->skillMgr->isEmptyCityState);
  EXPECT_EQ(reversed, std::vector<BuildBaseMgr*>{own});
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(1002, 4), SkillTarget::Build(own->No())));
  EXPECT_FLOAT_EQ(own->skillMgr->invincibleShield, 40);
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(2001, 2), SkillTarget::Build(own->No())));
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(2005, 1), SkillTarget::Build(hostile->No())));
  EXPECT_FALSE(hostile->skillMgr->isCanRecover);
  RunSeconds(0.25);
  EXPECT_EQ(own->startLevel, 2);
  EXPECT_FLOAT_EQ(own->buildHp, 120);
  EXPECT_TRUE(own->获取是否正在升级());
  RunSeconds(3);
  EXPECT_FALSE(own->skillMgr->isEmptyCityState);
  EXPECT_FALSE(own->skillMgr->isInvincible);
  engine.Events().RemoveListener(sub);
}

// Tap skills raise the confirmation, the effect for the skill panel and the
// banner, in that order.
TEST_F(SkillExecutors, TapSkillsLeaveTheEffectToThePanel) {
  for (int skill : {3001, 3003, 9999}) {
    events.clear();
    EXPECT_TRUE(SkillCast::Cast(BuildBelong::Enemy, Skill(skill, 2), SkillTarget::None()));
    EXPECT_EQ(events, (std::vector<std::string>{"confirm " + Name(skill, BuildBelong::Enemy),
                                                "execute " + Name(skill, BuildBelong::Enemy),
                                                "tips " + Name(skill, BuildBelong::Enemy)}));
  }
  // A side without executors casts nothing.
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::YellowEnemy, Skill(3001, 2), SkillTarget::None()));
}

// From the tables: a row per level, 9999 always at level 1; bad ids refused.
TEST_F(SkillExecutors, CastByLevelReadsTheTables) {
  EXPECT_TRUE(SkillCast::Cast(BuildBelong::Player, 9999, 7, SkillTarget::None()));
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, 4242, 1, SkillTarget::None()));
  EXPECT_FALSE(SkillCast::Cast(BuildBelong::Player, 1001, 0, SkillTarget::Ground(0, 0)));
  EXPECT_EQ(SkillCast::KindOf(3001), SkillCastKind::Tap);
  EXPECT_EQ(SkillCast::KindOf(2002), SkillCastKind::Area);
  EXPECT_EQ(SkillCast::KindOf(1004), SkillCastKind::Building);
}

// The single-soldier power of a side is its basic soldier's.
TEST_F(SkillExecutors, SinglePowerIsTheSidesBasicSoldier) {
  stats.power[BuildBelong::Enemy] = 37;
  EXPECT_FLOAT_EQ(BaseSkillExecute::Find(BuildBelong::Player, 1001)->GetSinglePower(), 10);
  EXPECT_FLOAT_EQ(BaseSkillExecute::Find(BuildBelong::Enemy, 1001)->GetSinglePower(), 37);
}

// The third tutorial fight's lightning completes step 14 and fells every
// enemy soldier, wherever it walks, and no building.
TEST_F(SkillExecutors, TutorialLightningClearsTheEnemySoldiers) {
  battle::BattleEntry::SetLevelID(3, battle::SectionType::Main);
  std::vector<int> steps;
  battle::ExpeditionSceneMgr::completeGuideStep = [&](int step) { steps.push_back(step); };
  auto* inside = Soldier(BuildBelong::Enemy, 500, {0, 0, 0});
  auto* far = Soldier(BuildBelong::Enemy, 500, {30, 0, 30});
  auto* build = AddBuild(BuildBelong::Enemy, battle::BuildKind::LowBarracks, 1, {2, 0, 2});
  Settle();
  SetStrength(build, 20, 200);
  EXPECT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(1001, 1), SkillTarget::Ground(0, 0)));
  EXPECT_EQ(steps, std::vector<int>{14});
  EXPECT_TRUE(inside->IsDead());
  EXPECT_TRUE(far->IsDead());
  EXPECT_TRUE(registry->GetSoldiersByBelong(BuildBelong::Enemy).empty());
  EXPECT_EQ(detectors->GetDetector(BuildBelong::Player, 1001)->GetDetrctorPos(), (Vec3{20, 5, -16}));
  RunSeconds(1);
  EXPECT_FLOAT_EQ(build->buildHp, 200);
  battle::ExpeditionSceneMgr::completeGuideStep = nullptr;
  battle::BattleEntry::ResetForTests();
}

// Soldiers killed by one strike at (0,0,0), (2,0,0) and (4,0,0) are thrown
// apart: the first along -x, the last along +x, the middle one not at all.
TEST_F(SkillExecutors, KilledSoldiersAreThrownFromTheirCentre) {
  std::vector<engine::Handle<BaseSoldierPathFinding>> soldiers;
  for (float x : {0.f, 2.f, 4.f}) soldiers.emplace_back(Soldier(BuildBelong::Enemy, 10, {x, 0, 0}));
  Settle();
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(1001, 10), SkillTarget::Ground(2, 0)));
  Settle();
  const auto& flights = SkillHitFlyEffect::Instance().Flights();
  ASSERT_EQ(flights.size(), 3u);
  EXPECT_LT(flights[0].velocity.x, 0);
  EXPECT_EQ(flights[1].velocity, Vec3{});
  EXPECT_GT(flights[2].velocity.x, 0);
  EXPECT_FLOAT_EQ(flights[2].velocity.x, SkillHitFlyEffect::kForce * SkillHitFlyEffect::kPushSeconds);
  RunSeconds(0.25);  // the bodies slide while their death plays (0.5 s)
  for (const auto& s : soldiers) ASSERT_TRUE(s);
  EXPECT_LT(soldiers[0]->Position().x, 0);
  EXPECT_EQ(soldiers[1]->Position().x, 2);
  EXPECT_GT(soldiers[2]->Position().x, 4);
  // The push moves the place the registry's readers see, not only the position.
  for (const auto& s : soldiers) EXPECT_EQ(s->GetPosition(), battle::testing::FreshPlace(*s));
  RunSeconds(0.5);
  EXPECT_TRUE(SkillHitFlyEffect::Instance().Flights().empty());
  // A soldier killed alone is not pushed.
  Soldier(BuildBelong::Enemy, 10, {10, 0, 10});
  Settle();
  ASSERT_TRUE(SkillCast::Cast(BuildBelong::Player, Skill(1001, 10), SkillTarget::Ground(10, 10)));
  Settle();
  ASSERT_EQ(SkillHitFlyEffect::Instance().Flights().size(), 1u);
  EXPECT_EQ(SkillHitFlyEffect::Instance().Flights()[0].velocity, Vec3{});
}

}  // namespace
}  // namespace siege::battle_heroes::testing
