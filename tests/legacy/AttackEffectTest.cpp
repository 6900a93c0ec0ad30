#include "legacy/effects/AttackEffect.h"

#include <algorithm>

#include "legacy/ArmyFieldFixture.h"

namespace siege::legacy {
namespace {

using testing::ArmyField;
using H = CountryType;

class AttackEffectTest : public ArmyField {
 protected:
  void TearDown() override {
    AttackEffectLongDistance::onHeroKill = nullptr;
    ArmyField::TearDown();
  }
  std::vector<int> hits;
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
  EXPECT_NEAR(flight, engine::Distance(AttackEffect::AttackFrom(*archer), AttackEffect::AttackPoint(*deity)) / 7, 1e-4);
  const int flightFrames = static_cast<int>(flight * 60);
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
  deity->BeAssaulted(Unit::FromInt(5), nullptr);
  hits.clear();
  Frames(120);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(archer->TotalDamage, Unit::zero);
  EXPECT_EQ(Shots(), 0u);
}

TEST_F(AttackEffectTest, OnlyAHeroKillByShotShowsOne) {
  for (SoldierType kind : {SoldierType::Hero, SoldierType::SoldierTypeB}) {
    int shown = 0;
    AttackEffectLongDistance::onHeroKill = [&](const Soldier&) { ++shown; };
    Soldier* from = Standing(H::Human, {0, 0, 0}, 100, 10, kind);
    Soldier* deity = Standing(H::Deity, {3, 0, 5}, 10, 0);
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
  archer->AttackDistance = 6;
  archer->deliverBlow = AttackEffect::Launch;
  Soldier* deity = Field(H::Deity, {0, 0, 5}, 1000, 0);
  Frames(60 * 3 + 30);
  EXPECT_EQ(std::count(hits.begin(), hits.end(), deity->Id), 3) << "one shot a second, each landing once";
  EXPECT_EQ(deity->Blood, Unit::FromInt(970));
}

}  // namespace
}  // namespace siege::legacy
