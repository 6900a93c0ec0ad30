/*
 * Checks what sets the special soldier kinds and their add-on components apart from a plain
 * soldier. Most tests place soldiers through the fixture, run a frame so that they settle, then
 * force the moment of interest by setting a target, a skill clock or a state by hand. Results are
 * read from blood, state, credited damage and the effect objects found in the engine. Times follow
 * from 60 frames a second.
 */
#include <gtest/gtest.h>

#include "engine/Materials.h"
#include "legacy/effects/AttackEffect.h"
#include "legacy/soldiers/SoldierAddOns.h"
#include "legacy/soldiers/SoldierKinds.h"
#include "legacy/soldiers/SoldierSetMaterials.h"
#include "tests/legacy/ArmyFieldFixture.h"

namespace siege::legacy {
namespace {

using engine::Vec3;
using Kinds = testing::ArmyField;
using State = Soldier::SoldierState;

TEST_F(Kinds, ADeadBossStaysOnTheFieldAndDiesOnce) {
  auto* boss = Field<SoldierBoss>(CountryType::Deity, {0, 0, 0}, 100, 40, SoldierType::Boss);
  Soldier* hero = Field(CountryType::Human, {1, 0, 0}, 1000, 10, SoldierType::Hero);
  // This second Deity makes the total telling: 40 + 5 less the boss's 40 leaves 5, while taking
  // the 40 off twice would read as zero. It also gives the hero someone else to target.
  Field(CountryType::Deity, {9, 0, 9}, 50, 5);
  Frames(1);
  for (int i = 0; i < 4; ++i) boss->BeAssaulted(Unit::FromInt(500), hero);
  Frames(2);
  EXPECT_EQ(boss->deathRuns, 1);
  EXPECT_EQ(deaths, std::vector<int>{boss->Id});
  EXPECT_EQ(hero->HeadCount, 1) << "a kill is counted once";
  EXPECT_EQ(list->DeityAttack(), Unit::FromInt(5)) << "the boss's attack leaves the side's total once";
  EXPECT_FALSE(boss->GetGameObject()->IsDestroying());
  EXPECT_EQ(boss->CurrentSoldierState, State::Die);
  EXPECT_NE(list->MatchingTarget(*hero), boss) << "no one targets the fallen boss";
}

TEST_F(Kinds, ArcherSkillHurtsEveryEnemyNearTheArrowWithoutCreditingAKill) {
  auto* archer = Field<SoldierSuperTypeB>(CountryType::Human, {0, 0, 0}, 1000, 10, SoldierType::SoldierTypeB);
  Soldier* target = Field(CountryType::Deity, {0, 0, 5}, 1000, 0);
  Soldier* near = Field(CountryType::Demon, {1.5f, 0, 5}, 1000, 0);
  Soldier* far = Field(CountryType::Deity, {2.5f, 0, 5}, 1000, 0);
  Soldier* friendly = Field(CountryType::Human, {0.5f, 0, 5}, 1000, 0);
  Frames(1);
  archer->Target = target;
  // No arrow is flown; the landing point is set by hand, and SkillRange measures from it rather
  // than from the archer. The soldier 1.5 away is hit, the one 2.5 away is not, and the friend at
  // 0.5 is spared for its side.
  archer->arrowAt = target->Position();
  archer->SkillRange();
  // The loss of 30 is three times the archer's attack of 10.
  EXPECT_EQ(target->Blood, Unit::FromInt(970));
  EXPECT_EQ(near->Blood, Unit::FromInt(970));
  EXPECT_EQ(far->Blood, Unit::FromInt(1000));
  EXPECT_EQ(friendly->Blood, Unit::FromInt(1000));
  EXPECT_EQ(archer->TotalDamage, Unit::zero);
}

TEST_F(Kinds, CavalryWaitsWithAFullClockUntilItsTargetIsCloserThanTwo) {
  auto* rider = Field<SoldierSuperTypeC>(CountryType::Human, {0, 0, 0}, 1000, 10, SoldierType::SoldierTypeC);
  Soldier* target = Field(CountryType::Deity, {0, 0, 3}, 100000, 0);
  Frames(1);
  // With an attack distance of 5 the target at 3 can already be fought, so what holds the skill
  // back is its own shorter limit of 2.
  rider->AttackDistance = 5;
  rider->AddTarget(target);
  rider->SetSoldierState(State::CombatAttackTarget);
  // Filling the clock by hand leaves distance as the one condition still unmet.
  rider->currentSkillCDTime = SoldierSuperKind::SkillCD;
  Frames(3);
  EXPECT_EQ(rider->skillCasts, 0);
  target->SetPosition({0, 0, 1.5f});
  Frames(1);
  EXPECT_EQ(rider->skillCasts, 1);
  // The invincible field is a factor on incoming damage, so 0 blocks it and 1, restored after the
  // skill, lets it through in full.
  EXPECT_EQ(rider->invincible, 0) << "untouchable while sweeping";
  auto sweeps = engine.FindObjectsOfType<AttackEffect_SoldierTypeC>();
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(sweeps.front()->rider.Get(), rider);
  EXPECT_FALSE(sweeps.front()->GameObjectEffect);
  // Together with the frame above this makes 8 frames, about 0.13 s, just past the delay before
  // the effect is shown.
  Frames(7);
  EXPECT_TRUE(sweeps.front()->GameObjectEffect) << "shown after 0.1 s";
  Frames(70);
  EXPECT_TRUE(engine.FindObjectsOfType<AttackEffect_SoldierTypeC>().empty()) << "gone with the skill";
  EXPECT_EQ(rider->invincible, 1);
  // Three blows of 10 take at least 30, so the blood must be below 100000 - 29.
  EXPECT_LT(target->Blood, Unit::FromInt(100000 - 29)) << "the sweep's knock-back hits for three blows";
}

TEST_F(Kinds, WarriorLeapsOntoItsTarget) {
  auto* warrior = Field<SoldierSuperTypeA>(CountryType::Human, {0, 0, 0}, 1000, 10);
  Soldier* target = Field(CountryType::Deity, {0, 0, 7}, 100000, 0);
  Frames(1);
  warrior->AddTarget(target);
  warrior->currentSkillCDTime = SoldierSuperKind::SkillCD;
  // Two frames are enough to start the leap; the 60 after them cover the flight. The landing must
  // be near the target's z of 7 and back at ground height, or the warrior would count as airborne.
  Frames(2);
  ASSERT_TRUE(warrior->jumping);
  Frames(60);
  EXPECT_FALSE(warrior->jumping);
  EXPECT_NEAR(warrior->Position().z, 7, 0.5f);
  EXPECT_NEAR(warrior->Position().y, 0, 1e-4f);
}

TEST_F(Kinds, LooksFollowSideColourLevelAndFreezing) {
  struct Case {
    CountryType side;
    int colour;
    const char* material;
    bool super;
  };
  // Colour 1 is the case that brings the super material and its effect. No frame runs in the loop,
  // so freezing and unfreezing must change material, trigger and state within the calls
  // themselves.
  for (const Case& c : {Case{CountryType::Human, 0, "HumanSoldierMat", false},
                        Case{CountryType::Human, 1, "HumanSoldierMatSuper", true},
                        Case{CountryType::Deity, 2, "DeitySoldierMat", false}}) {
    Soldier* s = Field(c.side, {0, 0, 0}, 10, 1);
    auto* looks = s->GetGameObject()->AddComponent<SoldierSetMaterials>();
    looks->InitSoldierMaterials(s, c.side, c.colour);
    EXPECT_EQ(looks->CurrentMaterial(), c.material);
    EXPECT_EQ(looks->SuperEffectShown(), c.super);
    s->IceFreeze();
    EXPECT_EQ(looks->CurrentMaterial(), SoldierSetMaterials::FreezeMat);
    EXPECT_TRUE(s->Collider()->isTrigger);
    s->Unfreeze();
    EXPECT_EQ(looks->CurrentMaterial(), c.material);
    // Unfreezing goes to the attack state even though this soldier was given no target.
    EXPECT_EQ(s->CurrentSoldierState, State::CombatAttackTarget);
  }
}

TEST_F(Kinds, AFrozenSoldierCannotStartASkillAndAFallenOneIsNotFrozen) {
  Soldier* s = Field(CountryType::Deity, {0, 0, 0}, 10, 1);
  s->IceFreeze();
  s->SetSoldierState(State::CombatSkill);
  EXPECT_EQ(s->CurrentSoldierState, State::IceFreeze);
  Soldier* won = Field(CountryType::Deity, {0, 0, 0}, 10, 1);
  // Complete is final: a later freeze must change neither the state nor the looks, or a cheering
  // soldier would turn to ice.
  won->SetSoldierState(State::Complete);
  won->IceFreeze();
  EXPECT_EQ(won->CurrentSoldierState, State::Complete);
  EXPECT_FALSE(won->Looks().Frozen());
}

TEST_F(Kinds, AddOnsChooseTheControllerLabelTheStateAndCastOnTheirClock) {
  EXPECT_EQ(SetSoldierAnimatorController::ControllerOf(SoldierType::SoldierTypeA), "单手剑士");
  EXPECT_EQ(SetSoldierAnimatorController::ControllerOf(SoldierType::SoldierTypeG), "骷髅术士");
  // An empty result means the soldier keeps the controller it already has.
  for (SoldierType keeps : {SoldierType::SoldierTypeB, SoldierType::Hero, SoldierType::Boss})
    EXPECT_FALSE(SetSoldierAnimatorController::ControllerOf(keeps));

  // Counts the two overloads apart: the Magic one is reached by the timed trigger, the int one by
  // a manual request.
  struct Caster : Soldier {
    int casts = 0, manual = 0;
    void MagicSkillStart(Magic) override { ++casts; }
    void MagicSkillStart(int) override { ++manual; }
  };
  auto* boss = Field<Caster>(CountryType::Deity, {0, 0, 0}, 10, 1, SoldierType::SoldierTypeB);
  auto* label = boss->GetGameObject()->AddComponent<SoldierDebug>();
  boss->GetGameObject()->AddComponent<HeroSkillBossTrigger>();
  auto* manual = boss->GetGameObject()->AddComponent<HeroSkillManualTrigger>();
  boss->HeroId = 7;
  // The wait is 4 s, or 240 frames. Stopping at 239 and then at 241 brackets the first cast
  // without resting on the exact frame.
  Frames(60 * 4 - 1);
  EXPECT_EQ(boss->casts, 0) << "the first cast comes one full wait after the start";
  Frames(2);
  EXPECT_EQ(boss->casts, 1);
  EXPECT_FALSE(boss->GetComponent<SetSoldierAnimatorController>()->rootMotion);
  EXPECT_EQ(label->text, std::to_string(static_cast<int>(boss->CurrentSoldierState)));
  EXPECT_EQ(SoldierDebug::ColorOf(State::Die), engine::Color(255, 128, 0));
  // The first argument is matched against HeroId, so a request for hero 8 passes this soldier by.
  manual->OnRequestCastSkill(8, 1);
  EXPECT_EQ(boss->manual, 0);
  manual->OnRequestCastSkill(7, 1);
  EXPECT_EQ(boss->manual, 1);
}

}  // namespace
}  // namespace siege::legacy
