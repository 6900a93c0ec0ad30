/*
 * Checks what the pick-ups on the field do to soldiers, and how the obstacle map that offers them
 * is created, sealed and timed. The fixture adds an ObstacleControl to the army field, then lets a
 * test offer a chosen buff and have a soldier pick it up. Blows that name no attacker are counted
 * per soldier, which separates the buff's hits from ordinary fighting. Afterwards the tests run
 * frames and compare blood, positions and states with what the buff's radius and duration allow.
 */
#include <gtest/gtest.h>

#include "legacy/obstacles/Obstacles.h"
#include "legacy/soldiers/SoldierSetMaterials.h"
#include "tests/legacy/ArmyFieldFixture.h"

namespace siege::legacy {
namespace {

using engine::Vec3;
using State = Soldier::SoldierState;

class FieldBuffs : public testing::ArmyField {
 protected:
  // The base set-up runs first because the lines after it use models and list, which come from the
  // base fixture.
  void SetUp() override {
    testing::ArmyField::SetUp();
    control = engine.CreateObject("ObstacleControl")->AddComponent<ObstacleControl>();
    models->m_ObstacleControl = control;
    models->PointBottom = {0, 0, -20};
    // Buff blows credit no attacker; the soldiers' own blows are left out.
    list->onHit = [this](const Soldier& v, const Soldier* by, const Unit&) {
      if (!by) ++hits[v.Id];
    };
  }
  // The pick-up of b by the player's soldier.
  BuffEffect* PickUp(Buff b, Soldier* picker) {
    // The map has to exist before an icon can be offered, since the offer goes through the
    // property that AddObstacle creates.
    control->AddObstacle(3);
    control->m_ObstacleProperty->Offer(b);
    picked.clear();
    BuffControl::onBuff = [this](Buff got, const Soldier&) { picked.push_back(got); };
    BuffEffect* effect = BuffControl::CreatBuff(picker);
    // The hook is static and holds this fixture, so it is removed straight after the pick-up and
    // cannot be called once the fixture is gone.
    BuffControl::onBuff = nullptr;
    return effect;
  }
  // Soldiers that stand still and strike no more: only the buff acts.
  static void Still(std::initializer_list<Soldier*> soldiers) {
    for (Soldier* s : soldiers) s->SetSoldierState(State::Complete);
  }
  ObstacleControl* control = nullptr;
  // Keyed by soldier Id. Reading an Id that was never hit creates an entry of 0, so the tests can
  // ask for it directly.
  std::map<int, int> hits;
  std::vector<Buff> picked;
};

// The first attempt has a map but no offered icon and yields null. The second succeeds and uses
// the icon up, so the third finds nothing again.
TEST_F(FieldBuffs, NothingIsPickedUpWithoutAnOfferedIcon) {
  Soldier* picker = Field(CountryType::Human, {0, 0, -14}, 100, 10);
  control->AddObstacle(3);
  EXPECT_EQ(BuffControl::CreatBuff(picker), nullptr);
  ASSERT_NE(PickUp(Buff::Bomb, picker), nullptr);
  EXPECT_FALSE(control->m_ObstacleProperty->IconShown()) << "the pick-up takes the icon";
  EXPECT_EQ(picked, std::vector<Buff>{Buff::Bomb});
  EXPECT_EQ(BuffControl::CreatBuff(picker), nullptr) << "the next soldier through finds none";
}

// The rain falls around PointBottom at z = -20, not around the picker: the soldier 3 from that
// point is hit, while the one 3.5 away is spared although it stands only 2.5 from the picker. Four
// blows of 20 take 80 from 100000, a stock large enough that no target dies and drops out of the
// count.
TEST_F(FieldBuffs, ArrowRainHitsEnemiesCloserThanItsRadiusFourTimes) {
  Soldier* picker = Field(CountryType::Human, {0, 0, -14}, 100, 10);
  Soldier* inside = Field(CountryType::Deity, {3, 0, -20}, 100000, 0);
  Soldier* edge = Field(CountryType::Demon, {0, 0, -16.5f}, 100000, 0);
  Soldier* own = Field(CountryType::Human, {1, 0, -20}, 100000, 0);
  ASSERT_NE(PickUp(Buff::ArrowRain, picker), nullptr);
  Still({picker, inside, edge, own});
  Frames(59);
  EXPECT_EQ(hits[inside->Id], 0) << "the first arrows land after a second";
  Frames(5 * 60);
  EXPECT_EQ(hits[inside->Id], 4);
  EXPECT_EQ(inside->Blood, Unit::FromInt(100000 - 4 * 20));
  EXPECT_EQ(hits[edge->Id], 0);
  EXPECT_EQ(hits[own->Id], 0);
}

// The blast has a radius of 4 and throws enemies to its rim: the one at 1 moves by 3 and the one
// at 3.9 by 0.1, so both end at 4. The player's own soldier beside the carrier does not move.
TEST_F(FieldBuffs, BombKeepsItsCarrierSafeThenBlastsAndPushesByTheRestOfItsRadius) {
  Soldier* carrier = Field(CountryType::Human, {0, 0, 0}, 100, 10);
  carrier->AttackDistance = 5;
  Soldier* close = Field(CountryType::Deity, {1, 0, 0}, 100000, 0);
  Soldier* rim = Field(CountryType::Demon, {0, 0, 3.9f}, 100000, 0);
  Soldier* own = Field(CountryType::Human, {-1, 0, 0}, 100000, 0);
  ASSERT_NE(PickUp(Buff::Bomb, carrier), nullptr);
  Still({carrier, close, rim, own});
  // A value of 0 lets no damage through, so the blow of 1000 leaves the carrier's 100 blood
  // untouched; 1 is the normal value, restored at the end.
  EXPECT_EQ(carrier->invincible, 0);
  carrier->BeAssaulted(Unit::FromInt(1000), close);
  EXPECT_EQ(carrier->Blood, Unit::FromInt(100));
  Frames(31);
  // The carrier's reach is cut to 1 while it carries the bomb, and its own value of 5 must come
  // back afterwards.
  EXPECT_EQ(carrier->AttackDistance, 1);
  Frames(150);
  EXPECT_NEAR(close->Position().x, 4, 1e-3f) << "pushed 4 - 1";
  EXPECT_NEAR(rim->Position().z, 4, 1e-3f) << "pushed 4 - 3.9";
  EXPECT_EQ(close->Blood, Unit::FromInt(100000 - 30));
  EXPECT_EQ(own->Position().x, -1);
  Frames(30);
  EXPECT_EQ(carrier->AttackDistance, 5);
  EXPECT_EQ(carrier->invincible, 1);
}

// The ice is centred on the field, not on the picker 14 away: the enemy about 2.8 from the origin
// freezes, the one at 7 does not. The freeze of 3.5 s is 210 frames, so the enemy is still frozen
// after 180 and released by 220. Still is not used here, because the soldiers' states are what is
// being checked.
TEST_F(FieldBuffs, IceFreezesEnemiesAroundTheFieldForItsTimeAndPutsTheirLookBack) {
  Soldier* picker = Field(CountryType::Human, {0, 0, -14}, 100, 10);
  Soldier* near = Field(CountryType::Deity, {2, 0, 2}, 1000, 5);
  Soldier* far = Field(CountryType::Demon, {7, 0, 0}, 1000, 5);
  Soldier* own = Field(CountryType::Human, {1, 0, 0}, 1000, 5);
  near->Looks();
  // Copied as a string before the freeze, because the material it names is replaced and must be
  // the one put back.
  const std::string before = near->Looks().CurrentMaterial();
  ASSERT_NE(PickUp(Buff::Ice, picker), nullptr);
  EXPECT_EQ(near->CurrentSoldierState, State::IceFreeze);
  EXPECT_EQ(near->Looks().CurrentMaterial(), SoldierSetMaterials::FreezeMat);
  EXPECT_TRUE(near->Collider()->isTrigger);
  EXPECT_NE(far->CurrentSoldierState, State::IceFreeze);
  EXPECT_NE(own->CurrentSoldierState, State::IceFreeze);
  Frames(60 * 3);
  EXPECT_EQ(near->CurrentSoldierState, State::IceFreeze) << "frozen for 3.5 s";
  Frames(40);
  EXPECT_NE(near->CurrentSoldierState, State::IceFreeze);
  EXPECT_EQ(near->Looks().CurrentMaterial(), before);
  EXPECT_FALSE(near->Collider()->isTrigger);
}

TEST_F(FieldBuffs, SealingReplacesAPlainMapByAWallAndStopsATurningOne) {
  control->SetObstacleSealed();
  EXPECT_EQ(control->ObstacleWall, nullptr) << "no map, nothing to seal";
  control->AddObstacle(-1);
  EXPECT_FALSE(control->m_ObstacleProperty);

  control->AddObstacle(3);
  control->SetObstacleSealed();
  ASSERT_NE(control->ObstacleWall, nullptr);
  EXPECT_TRUE(control->ObstacleWall->CompareTag("Respawn"));
  // The sealed map is still to be removed at this point; the handle reads as empty only after a
  // frame has passed.
  Frames(1);
  EXPECT_FALSE(control->m_ObstacleProperty) << "the plain map goes";

  // Cleared by hand so that the null check below shows whether sealing the turning map made a wall
  // of its own.
  control->ObstacleWall = nullptr;
  control->AddObstacle(101);
  ObstacleProperty* turning = control->m_ObstacleProperty.Get();
  turning->Offer(Buff::Ice);
  control->SetObstacleSealed();
  EXPECT_EQ(control->ObstacleWall, nullptr);
  EXPECT_FALSE(turning->turning);
  EXPECT_FALSE(turning->IconShown());
}

TEST_F(FieldBuffs, TheMapOffersAnIconOnlyWhileSending) {
  control->AddObstacle(3);
  // The same nine seconds are waited before and after StartSend, so the start of sending is the
  // only difference between the two checks.
  Frames(9 * 60);
  EXPECT_FALSE(control->m_ObstacleProperty->IconShown());
  models->StartSend();
  Frames(9 * 60);
  EXPECT_TRUE(control->m_ObstacleProperty->IconShown());
}

}  // namespace
}  // namespace siege::legacy
