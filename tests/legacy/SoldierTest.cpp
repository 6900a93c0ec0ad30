/*
 * Follows a single soldier through its life: finding and striking a target, taking damage, dying,
 * freezing and finishing the round. Blows are either fought out over frames or dealt directly with
 * BeAssaulted, which settles blood, credit and side totals before it returns. State changes go
 * through SetSoldierState, where some states refuse to be left. The field's damage factor is
 * shared by the soldiers, so tests that depend on it set it first.
 */
#include "legacy/soldiers/Soldier.h"

#include "engine/Messenger.h"
#include "legacy/ArmyFieldFixture.h"

namespace siege::legacy {
namespace {

using testing::ArmyField;
using H = CountryType;
using S = Soldier::SoldierState;

class SoldierTest : public ArmyField {};

TEST_F(SoldierTest, StrikesOnceASecondEvenWhenTheAttackAnimationFires) {
  Soldier* human = Field(H::Human, {0, 0, 0}, 1000, 7);
  Soldier* deity = Field(H::Deity, {0, 0, 1}, 1000, 0);
  int blowsOnDeity = 0;
  // Counts blows by victim, so hits on the human would not blur the tally.
  list->onHit = [&](const Soldier& v, const Soldier*, const Unit&) { blowsOnDeity += v.Id == deity->Id; };
  for (int f = 0; f < 210; ++f) {
    Frames(1);
    // Raising the animation event in every frame must add no blows; the one-second clock alone
    // decides. The 210 frames are 3.5 s, which gives 3 blows of 7, or 21 in total.
    human->CreatAttackAnimator("AttackEffect");
  }
  EXPECT_EQ(human->CurrentSoldierState, S::CombatAttackTarget);
  EXPECT_EQ(blowsOnDeity, 3) << "3.5 s of fighting";
  EXPECT_EQ(deity->Blood, Unit::FromInt(1000 - 3 * 7));
  EXPECT_EQ(human->TotalDamage, Unit::FromInt(21));
  EXPECT_EQ(human->GetComponent<engine::Animator>()->TriggerCount(SoldierAnimator::AttackId()), 1)
      << "the attack animation starts once, on the change into attacking";
}

TEST_F(SoldierTest, DiesOnceAndLaterBlowsDoNothing) {
  Soldier* human = Field(H::Human, {0, 0, 0}, 100, 10);
  Soldier* deity = Field(H::Deity, {0, 0, 9}, 30, 4);
  deity->BeAssaulted(Unit::FromInt(10), human);
  EXPECT_EQ(list->DeityBlood(), Unit::FromInt(20));
  deity->BeAssaulted(Unit::FromInt(20), human);  // equal blood and damage kill
  deity->BeAssaulted(Unit::FromInt(20), human);
  // A blow without an attacker must also be harmless once the soldier is dead. The credit stays at
  // 10 + 20 = 30.
  deity->BeAssaulted(Unit::FromInt(20), nullptr);
  EXPECT_EQ(deaths, std::vector<int>{deity->Id});
  EXPECT_EQ(list->DeityBlood(), Unit::zero);
  EXPECT_EQ(list->DeityAttack(), Unit::zero);
  EXPECT_EQ(human->TotalDamage, Unit::FromInt(30)) << "blows on the dead credit nothing";
  Frames(1);
  EXPECT_FALSE(list->IsSoldierLive(H::Deity)) << "its object went with the frame";
}

// Blood lost is the attack times the field's rating times the soldier's invincible factor: 50 x
// 0.8 x 1 takes 40, and 30 x 2 x 0.5 takes 30. The attacker is credited with the full 50 and 30.
// Death comes when the damage is at least the blood left, so a blow of zero kills at zero blood.
TEST_F(SoldierTest, DamageFactors) {
  const struct {
    const char* name;
    int blood;
    float invincible;
    float rating;
    int attack;
    bool dies;
    int bloodAfter;
  } cases[] = {
      {"zero blood dies at a blow of zero", 0, 1, 1, 0, true, 0},
      {"invincible survives any blow", 5, 0, 1, 1000000, false, 5},
      {"the field's factor scales", 100, 1, 0.8f, 50, false, 60},
      {"halved by invincible", 100, 0.5f, 2, 30, false, 70},
  };
  for (const auto& c : cases) {
    CombatModels::MitigationRating = c.rating;
    // A fresh attacker in each case keeps TotalDamage from carrying over.
    Soldier* by = Field(H::Human, {0, 0, 0}, 10, 1);
    Soldier* s = Field(H::Deity, {0, 0, 9}, c.blood, 1);
    s->invincible = c.invincible;
    s->BeAssaulted(Unit::FromInt(c.attack), by);
    EXPECT_EQ(s->IsDead(), c.dies) << c.name;
    EXPECT_EQ(s->Blood, Unit::FromInt(c.bloodAfter)) << c.name;
    EXPECT_EQ(by->TotalDamage, Unit::FromInt(c.attack)) << c.name << ": credited before the factors";
  }
}

TEST_F(SoldierTest, GameOverSendsTheWinningSideToItsCheer) {
  Soldier* human = Field(H::Human, {0, 0, 0}, 100, 10);
  Soldier* deity = Field(H::Deity, {0, 0, 30}, 100, 10);
  // The flag is true for a Human win, so the Deity soldier must not cheer. The state changes
  // during the broadcast; the animation is checked a frame later.
  engine::Messenger::Current().Broadcast(CombatValue::GameOverBroadcast, true);
  EXPECT_EQ(human->CurrentSoldierState, S::Complete);
  EXPECT_NE(deity->CurrentSoldierState, S::Complete);
  human->SetSoldierState(S::CombatFindTarget);
  EXPECT_EQ(human->CurrentSoldierState, S::Complete) << "a finished soldier stays finished";
  Frames(1);
  EXPECT_EQ(human->Animator().CurrentAction(), SoldierAnimator::Action::Win);
  EXPECT_EQ(human->GetComponent<engine::Animator>()->CurrentState(1), "Win");
}

TEST_F(SoldierTest, FrozenSoldiersHoldTheirTargetAndResumeAttacking) {
  Soldier* human = Field(H::Human, {0, 0, 0}, 1000, 7);
  Soldier* deity = Field(H::Deity, {0, 0, 1}, 1000, 0);
  // Two frames let the human pick its target but are too short for a first blow, so the blood
  // check below still starts from 1000.
  Frames(2);
  human->IceFreeze();
  EXPECT_EQ(human->CurrentSoldierState, S::IceFreeze);
  human->SetSoldierState(S::CombatSkill);
  EXPECT_EQ(human->CurrentSoldierState, S::IceFreeze) << "no skill while frozen";
  // Two seconds would be long enough for blows to land if freezing did not stop the attack clock's
  // effect.
  Frames(120);
  EXPECT_EQ(deity->Blood, Unit::FromInt(1000)) << "no blows while frozen";
  human->Unfreeze();
  EXPECT_EQ(human->CurrentSoldierState, S::CombatAttackTarget);
  EXPECT_EQ(human->Target.Get(), deity);
}

}  // namespace
}  // namespace siege::legacy
