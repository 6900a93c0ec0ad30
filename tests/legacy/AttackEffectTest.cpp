/*
 * Checks how blows reach their target: at once for melee, after a flight for thrown shots, and
 * over an area for the mage's blast; also what a fallen soldier leaves behind. Soldiers from
 * Standing() do nothing by themselves, so a test controls each blow, while those from Field() are
 * registered and fight on their own. Time passes only through Frames(), at 60 frames a second.
 */
#include "legacy/effects/AttackEffect.h"

#include <algorithm>

#include "legacy/ArmyFieldFixture.h"
#include "legacy/soldiers/SoldierKinds.h"

namespace siege::legacy {
namespace {

using testing::ArmyField;
using H = CountryType;

class AttackEffectTest : public ArmyField {
 protected:
  void TearDown() override {
    // The hook is static and may hold a lambda over a test's local variable, so it has to be
    // cleared before the next test runs.
    AttackEffectLongDistance::onHeroKill = nullptr;
    ArmyField::TearDown();
  }
  std::vector<int> hits;
  // Records the victim's id for each hit from this call on; a test that does not call it sees an
  // empty list.
  void CountHits() {
    list->onHit = [this](const Soldier& v, const Soldier*, const Unit&) { hits.push_back(v.Id); };
  }
  // Sent but not yet on the field: it neither seeks nor strikes by itself.
  Soldier* Standing(H side, engine::Vec3 at, int blood, int attack, SoldierType kind = SoldierType::SoldierTypeA) {
    Soldier* s = Reserve(side, at, blood, attack, kind);
    s->SendSoldierCombat();
    return s;
  }
  std::size_t Shots() { return engine.FindObjectsOfType<AttackEffectLongDistance>().size(); }
};

TEST_F(AttackEffectTest, AMeleeBlowLandsAtOnce) {
  CountHits();
  Soldier* human = Standing(H::Human, {0, 0, 0}, 100, 10);
  Soldier* deity = Standing(H::Deity, {0, 0, 1}, 100, 0);
  AttackEffect::Launch(*human, *deity, human->Attack);
  // Checked before any frame has run, so the blow cannot have waited for an update.
  EXPECT_EQ(hits, std::vector<int>{deity->Id});
  EXPECT_EQ(deity->Blood, Unit::FromInt(90));
  Frames(20);
  EXPECT_TRUE(engine.FindObjectsOfType<AttackEffectNormalAttack>().empty()) << "the spark went";
}

TEST_F(AttackEffectTest, AThrownShotLandsOnceAfterItsFlight) {
  CountHits();
  Soldier* archer = Standing(H::Human, {0, 0, 0}, 100, 10, SoldierType::SoldierTypeB);
  Soldier* deity = Standing(H::Deity, {0, 0, 7}, 100, 0);
  AttackEffect::Launch(*archer, *deity, archer->Attack);
  ASSERT_EQ(Shots(), 1u);
  auto* shot = engine.FindObjectsOfType<AttackEffectLongDistance>().front();
  const float flight = shot->jumpTime;
  // A shot covers 7 units a second, measured from the archer's launch point to the target's hit
  // point.
  EXPECT_NEAR(flight, engine::Distance(AttackEffect::AttackFrom(*archer), AttackEffect::AttackPoint(*deity)) / 7, 1e-4);
  const int flightFrames = static_cast<int>(flight * 60);
  // The frame count is rounded down, so stopping one frame short is surely before the landing, and
  // the three frames after it are surely past it.
  Frames(flightFrames - 1);
  EXPECT_TRUE(hits.empty()) << "still in the air";
  EXPECT_GT(shot->Position().y, AttackEffect::AttackPoint(*archer).y) << "it flies an arc";
  Frames(3);
  EXPECT_EQ(hits, std::vector<int>{deity->Id});
  Frames(200);
  EXPECT_EQ(hits.size(), 1u) << "once";
  EXPECT_EQ(Shots(), 0u);
  EXPECT_EQ(deity->Blood, Unit::FromInt(90));
}

TEST_F(AttackEffectTest, AShotAtTheDeadDealsNothing) {
  CountHits();
  Soldier* archer = Standing(H::Human, {0, 0, 0}, 100, 10, SoldierType::SoldierTypeB);
  Soldier* deity = Standing(H::Deity, {0, 0, 7}, 5, 0);
  AttackEffect::Launch(*archer, *deity, archer->Attack);
  // Kills the target with the shot still in the air. This blow is a hit too, which is why the list
  // is cleared before the frames run.
  deity->BeAssaulted(Unit::FromInt(5), nullptr);
  hits.clear();
  Frames(120);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(archer->TotalDamage, Unit::zero);
  EXPECT_EQ(Shots(), 0u);
}

TEST_F(AttackEffectTest, OnlyAHeroKillByShotShowsOne) {
  // Both rounds kill a target of 10 blood with a shot of 10; only the shooter's kind differs.
  for (SoldierType kind : {SoldierType::Hero, SoldierType::SoldierTypeB}) {
    int shown = 0;
    AttackEffectLongDistance::onHeroKill = [&](const Soldier&) { ++shown; };
    Soldier* from = Standing(H::Human, {0, 0, 0}, 100, 10, kind);
    Soldier* deity = Standing(H::Deity, {3, 0, 5}, 10, 0);
    // The shot is made and applied by hand, not through Launch, so both kinds use the same effect.
    engine::GameObject* o = engine.CreateObject("shot");
    auto* shot = o->AddComponent<AttackEffectLongDistance>();
    shot->Apply(from, deity, Unit::FromInt(10));
    Frames(120);
    EXPECT_EQ(shown, kind == SoldierType::Hero ? 1 : 0);
  }
}

TEST_F(AttackEffectTest, ASoldierWithEffectsStrikesByThrownShotOnceASecond) {
  CountHits();
  Soldier* archer = Field(H::Human, {0, 0, 0}, 1000, 10, SoldierType::SoldierTypeB);
  // A reach of 6 covers the 5 units to the target, so the archer can shoot from where it stands.
  archer->AttackDistance = 6;
  archer->deliverBlow = AttackEffect::Launch;
  Soldier* deity = Field(H::Deity, {0, 0, 5}, 1000, 0);
  // 3.5 s: time for three shots to be thrown and to land, but not for a fourth. Three hits of 10
  // take 1000 down to 970.
  Frames(60 * 3 + 30);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), deity->Id), 3) << "one shot a second, each landing once";
  EXPECT_EQ(deity->Blood, Unit::FromInt(970));
}

TEST_F(AttackEffectTest, AFallenSoldierLeavesABodyThatLingersOnlyNearTheField) {
  // The distance limit is inclusive: at exactly 8 a body stays, at 8.01 there is none.
  const struct {
    float x;
    bool lingers;
  } cases[] = {{8, true}, {8.01f, false}};
  for (const auto& c : cases) {
    Soldier* s = Field(H::Deity, {c.x, 0, 0}, 10, 0);
    s->BeAssaulted(Unit::FromInt(50), nullptr);
    Frames(2);
    auto bodies = engine.FindObjectsOfType<DeadObject>();
    ASSERT_EQ(bodies.size(), c.lingers ? 1u : 0u) << c.x;
    if (!c.lingers) continue;
    EXPECT_EQ(bodies.front()->position, (engine::Vec3{c.x, 0, 0}));
    EXPECT_EQ(bodies.front()->side, H::Deity);
    Frames(3 * 60);
    EXPECT_TRUE(engine.FindObjectsOfType<DeadObject>().empty()) << "gone after 3 s";
  }
}

TEST_F(AttackEffectTest, TheMagesBlastFliesItsPathThenBombsWhereTheTargetStoodForThreeSeconds) {
  auto* mage = Field<SoldierSuperTypeD>(H::Human, {0, 0, 0}, 1000, 10, SoldierType::SoldierTypeD);
  // So much blood keeps the target alive through the whole blast.
  Soldier* target = Field(H::Deity, {0, 0, 7}, 100000, 0);
  Frames(1);
  target->IceFreeze();  // it stands still
  const engine::Vec3 stood = target->Position();
  mage->AttackDistance = 8;
  mage->AddTarget(target);
  mage->SetSoldierState(Soldier::SoldierState::CombatAttackTarget);
  // Sets the cooldown counter to its full value, so the skill is due on the very next frame.
  mage->currentSkillCDTime = SoldierSuperKind::SkillCD;
  Frames(1);
  ASSERT_EQ(mage->skillCasts, 1);
  AttackEffect_SoldierTypeD* blast = mage->aestd.Get();
  ASSERT_NE(blast, nullptr);
  EXPECT_TRUE(blast->GameObjectPath);
  EXPECT_FALSE(blast->GameObjectBomb);
  EXPECT_EQ(blast->bombAt, stood);
  // The blast covers its path in half the time a thrown shot would need, which is 14 units a
  // second.
  const float path = engine::Distance(blast->pathFrom, blast->pathTo) / 7 * 0.5f;
  // One unit away is still inside the bomb's radius of 3, so the target is hurt although the bomb
  // does not follow it.
  target->SetPosition(stood - engine::Vec3{0, 0, 1});  // the bomb falls where the target stood
  Frames(static_cast<int>(path * 60) + 2);
  EXPECT_TRUE(blast->GameObjectBomb);
  EXPECT_FALSE(blast->GameObjectPath);
  Frames(60);
  // Three blows of the mage's attack of 10 make 30. The check is an upper bound on the blood left,
  // so further damage does not fail it.
  EXPECT_LE(target->Blood, Unit::FromInt(100000 - 30)) << "the blast hurts three blows within 3 of the bomb";
  Frames(3 * 60);
  EXPECT_TRUE(engine.FindObjectsOfType<AttackEffect_SoldierTypeD>().empty());
}

}  // namespace
}  // namespace siege::legacy
