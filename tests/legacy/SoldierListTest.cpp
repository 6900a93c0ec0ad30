/*
 * Covers the register of soldiers by side: which lists a soldier is in, what its side's blood and
 * attack add up to, and whom MatchingTarget picks for it. Soldiers register through the fixture's
 * Field and leave by dying, by having their object destroyed or through DeleteAll. Target choice
 * reads the same lists, so a stale entry would show up as a wrong target.
 */
#include "legacy/soldiers/SoldierList.h"

#include "legacy/ArmyFieldFixture.h"

namespace siege::legacy {
namespace {

using testing::ArmyField;
using H = CountryType;

class SoldierListTest : public ArmyField {};

TEST_F(SoldierListTest, RegisteringAddsToTheSideAndItsTotals) {
  Field(H::Human, {0, 0, 0}, 100, 10);
  Field(H::Human, {1, 0, 0}, 50, 5);
  Field(H::Deity, {0, 0, 9}, 70, 7);
  EXPECT_EQ(list->HumanBlood(), Unit::FromInt(150));
  EXPECT_EQ(list->HumanAttack(), Unit::FromInt(15));
  EXPECT_EQ(list->DeityBlood(), Unit::FromInt(70));
  // This is the larger of the side totals, 150 against 70, not the strongest single soldier's 100.
  EXPECT_EQ(list->GetMaxBlood(), Unit::FromInt(150));
  EXPECT_TRUE(list->IsSoldierLive(H::Human));
  EXPECT_FALSE(list->IsSoldierLive(H::Demon));
  // Values that name no side must answer quietly: 7 gives false, and list index 3 below gives
  // null.
  EXPECT_FALSE(list->IsSoldierLive(static_cast<CountryType>(7)));
  EXPECT_EQ(list->GetSoldierMatchingList(3), nullptr);
}

TEST_F(SoldierListTest, DestroyedAndDeadSoldiersDropOutOfEveryList) {
  Soldier* human = Field(H::Human, {0, 0, 0}, 100, 10);
  Soldier* near = Field(H::Deity, {0, 0, 2}, 10, 1);
  Soldier* far = Field(H::Deity, {0, 0, 8}, 10, 1);
  Soldier* hero = Field(H::Deity, {0, 0, 1}, 10, 1, SoldierType::Hero);
  // One leaves without dying (its object destroyed), one dies.
  engine.Destroy(near->GetGameObject());
  Frames(1);
  // The far soldier and the hero remain, so heroes are counted in this list too.
  ASSERT_EQ(list->GetSoldierMatchingList(1)->size(), 2u);
  EXPECT_EQ(list->MatchingTarget(*human), far);
  far->BeAssaulted(Unit::FromInt(50), human);
  // A death leaves the list within the blow itself, before another frame runs; a destroyed object
  // needed a frame above.
  EXPECT_EQ(list->GetSoldierMatchingList(1)->size(), 1u);
  EXPECT_EQ(list->MatchingTarget(*human), hero) << "only a hero is left";
  Frames(1);
  engine.Destroy(hero->GetGameObject());
  Frames(1);
  EXPECT_TRUE(list->Heroes(H::Deity).empty());
  EXPECT_FALSE(list->IsSoldierLive(H::Deity));
  EXPECT_EQ(list->MatchingTarget(*human), nullptr);
  // Clearing after the dead left touches none of them.
  list->DeleteAll();
  Frames(1);
  EXPECT_FALSE(list->IsSoldierLive(H::Human));
  EXPECT_EQ(list->HumanBlood(), Unit::zero);
  EXPECT_EQ(list->GetMaxBlood(), Unit::zero);
}

TEST_F(SoldierListTest, MatchingPrefersTheNextSideThenTheOtherThenHeroes) {
  Soldier* human = Field(H::Human, {0, 0, 0}, 100, 10);
  Soldier* demonNear = Field(H::Demon, {0, 0, 1}, 10, 1);
  Soldier* deityFar = Field(H::Deity, {0, 0, 500}, 10, 1);
  Field(H::Deity, {0, 0, 1.5f}, 10, 1, SoldierType::Hero);
  // Side comes before distance: the Deity 500 away wins over the Demon at 1. The order runs in a
  // ring, Human to Deity to Demon to Human, and the hero at 1.5 is passed over while ordinary
  // soldiers are available.
  EXPECT_EQ(list->MatchingTarget(*human), deityFar) << "any ordinary Deity within 1000 first";
  EXPECT_EQ(list->MatchingTarget(*deityFar), demonNear) << "Deity looks at Demon first";
  EXPECT_EQ(list->MatchingTarget(*demonNear), human);
  // Airborne soldiers are never chosen.
  deityFar->SetPosition({0, 3, 500});
  EXPECT_EQ(list->MatchingTarget(*human), demonNear);
  demonNear->SetPosition({0, 3, 1});
  EXPECT_EQ(list->MatchingTarget(*human)->m_SoldierType, SoldierType::Hero);
}

TEST_F(SoldierListTest, TotalsReadNeverBelowZeroWhileStopSendSeesTheRawValue) {
  Field(H::Human, {0, 0, 0}, 10, 1);
  Field(H::Deity, {0, 0, 9}, 10, 1);
  list->MinusMilitaryStrength(H::Human, {Unit::FromInt(30), Unit::zero});
  EXPECT_EQ(list->HumanBlood(), Unit::zero);
  // The stored total is 10 - 30 = -20; the public reading stops at zero.
  EXPECT_EQ(list->RawHumanBlood(), Unit::FromInt(-20));
  // Human stands at -20 against 10 for Deity, and the recorded outcome is false, a loss for Human.
  list->StopSend();
  EXPECT_FLOAT_EQ(CombatModels::MitigationRating, 2.0f);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

}  // namespace
}  // namespace siege::legacy
