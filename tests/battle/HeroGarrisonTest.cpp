#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "battle/input/DispatchCommand.h"
#include "battle/buildings/HeroDefenseRange.h"
#include "battle/buildings/IHeroCastItem.h"

namespace siege::battle {
namespace {

using testing::BuildBattleFixture;
using HeroRecord = progression::Hero::HeroPropertyData;

HeroRecord GarrisonHero(int id, int para1, float hp = 0) {
  HeroRecord h;
  h.HeroId = id;
  h.para1 = para1;
  h.maxHp = hp;
  h.currentHp = hp;
  return h;
}

class GarrisonCard : public IHeroCastItem {
 public:
  void StartCalculateCD() override { ++restarts; }
  int restarts = 0;
};

class HeroGarrison : public BuildBattleFixture {
 protected:
  HeroGarrison() {
    setSub = engine.Events().AddListener<int, BuildBaseMgr*>(core::EventName::OnSetHeroToBuild,
                                                             [this](int id, BuildBaseMgr* b) {
                                                               log.push_back(Entry{"set", id, b});
                                                             });
    clearSub = engine.Events().AddListener<int, BuildBaseMgr*>(core::EventName::OnClearHeroFromBuild,
                                                               [this](int id, BuildBaseMgr* b) {
                                                                 log.push_back(Entry{"clear", id, b});
                                                               });
    registry->isFemaleHero = [](int id) { return id % 2 == 0; };
  }
  ~HeroGarrison() override {
    engine.Events().RemoveListener(setSub);
    engine.Events().RemoveListener(clearSub);
  }
  static std::vector<int> Ids(const BuildBaseMgr* b) {
    std::vector<int> ids;
    if (b->m_BuildHero)
      for (const auto& h : b->m_BuildHero->heros) ids.push_back(h.HeroId);
    return ids;
  }
  // A hostile unit comes in from a point: the defenders stand 5 units out on that side.
  static void Approach(BuildBaseMgr* b, engine::Vec3 from) {
    b->m_BuildHero->m_HeroDefenseRange->SaveDirection(from);
  }

  struct Entry {
    std::string what;
    int id;
    BuildBaseMgr* build;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> log;
  engine::Subscription setSub, clearSub;
};

// Full health is (para1 / 150, whole) x 7 x this building's soldier power; a
// marching hero that joins keeps its own.
TEST_F(HeroGarrison, EntryHealthTable) {
  struct Case {
    const char* name;
    int para1;
    bool full;
    float hpBefore;
    float expected;
  } cases[] = {
      {"149 gives nothing", 149, true, 0, 0},
      {"150 gives 7 soldiers", 150, true, 0, 70},
      {"449 gives 14 soldiers", 449, true, 0, 140},
      {"marching hero keeps its health", 900, false, 33, 33},
  };
  stats.power[BuildBelong::Player] = 10;
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    b->SetHeroToBuild(GarrisonHero(++id, c.para1, c.hpBefore), c.full, nullptr);
    EXPECT_FLOAT_EQ(b->m_BuildHero->heros.back().maxHp, c.full ? c.expected : c.hpBefore);
    EXPECT_FLOAT_EQ(b->m_BuildHero->heros.back().currentHp, c.expected);
  }
  EXPECT_FLOAT_EQ(b->GetPower(), b->buildHp + 0 + 70 + 140 + 33);
}

// Entering raises the event first and shows the icon; the first hero in is
// the first out (a dispatch takes it along).
TEST_F(HeroGarrison, EnterAndLeaveInGarrisonOrder) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  GarrisonCard card;
  b->SetHeroToBuild(GarrisonHero(7, 150), true, nullptr);
  b->SetHeroToBuild(GarrisonHero(8, 150), true, &card);
  ASSERT_NE(b->m_BuildHero, nullptr);
  ASSERT_NE(b->m_BuildHero->m_HeroDefenseRange, nullptr);
  EXPECT_EQ(b->m_BuildHero->m_HeroDefenseRange->buildBaseManager, b);
  EXPECT_EQ(b->m_BuildHero->m_HeroDefenseRange->GetGameObject()->Name(), "HeroDefenseRange");
  EXPECT_EQ(b->shownHeroIcons, (std::vector<int>{7, 8}));
  EXPECT_EQ(b->currentHeroCastItem, &card);
  b->ClearHeroFromBuild();
  EXPECT_EQ(Ids(b), std::vector<int>{8});
  EXPECT_EQ(b->shownHeroIcons, std::vector<int>{8});
  EXPECT_EQ(b->currentHeroCastItem, nullptr);
  b->ClearHeroFromBuildByHeroID(8);
  b->ClearHeroFromBuild();  // nobody left: nothing happens
  EXPECT_TRUE(Ids(b).empty());
  EXPECT_EQ(log, (std::vector<Entry>{{"set", 7, b}, {"set", 8, b}, {"clear", 7, b}, {"clear", 8, b}}));
}

// How a hostile arrival spreads over the garrison: 40 % offered, shared by
// what is left, a dying hero's rest passed on; dead heroes leave with the
// event and are reported.
TEST_F(HeroGarrison, DamageShareTable) {
  struct Case {
    const char* name;
    std::vector<float> heroes;
    float hurt;
    float buildingLoss;
    std::vector<float> heroesAfter;
    int dead;
  } cases[] = {
      {"equal share", {30, 30}, 100, 60, {10, 10}, 0},
      {"first dies, second takes the rest", {10, 50}, 100, 60, {20}, 1},
      {"second dies, rest reaches the building", {50, 10}, 100, 70, {30}, 1},
      {"both die", {10, 10}, 100, 80, {}, 2},
      {"exactly 0 is not death", {20}, 50, 30, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto* b = AddBuild(BuildBelong::Player);
    int reported = 0;
    registry->onHeroDead = [&](BuildBelong, const HeroRecord&) { ++reported; };
    engine.RunFrames(1, kStep);
    SetStrength(b, 100, 1000);
    int id = 0;
    for (float hp : c.heroes) b->SetHeroToBuild(GarrisonHero(++id, 0, hp), false, nullptr);
    b->OnApplyDamage(BuildBelong::Enemy, c.hurt);
    EXPECT_FLOAT_EQ(b->buildHp, 1000 - c.buildingLoss);
    std::vector<float> after;
    for (const auto& h : b->m_BuildHero->heros) after.push_back(h.currentHp);
    EXPECT_EQ(after, c.heroesAfter);
    EXPECT_EQ(reported, c.dead);
    int cleared = 0;
    for (const auto& e : log) cleared += e.what == "clear" ? 1 : 0;
    EXPECT_EQ(cleared, c.dead);
  }
}

// Healing starts with the battle, 1/150 of the maximum per step, capped.
TEST_F(HeroGarrison, HealsOverGameTimeAfterTheStart) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(b->heroRecoverHp.IsRunning());
  auto hero = GarrisonHero(1, 0, 150);
  hero.currentHp = 0;
  b->SetHeroToBuild(hero, false, nullptr);
  RunSeconds(2);
  EXPECT_FLOAT_EQ(b->m_BuildHero->heros[0].currentHp, 0);
  engine.Events().Raise(core::EventName::OnGameStart);
  RunSeconds(40);
  EXPECT_FLOAT_EQ(b->m_BuildHero->heros[0].currentHp, 150);

  // The rate on a step the frames hit exactly: 0.125 s of 15 s heals 1 of 120.
  b->StopRoutine(b->heroRecoverHp);
  b->m_BuildHero->heros[0].maxHp = 120;
  b->m_BuildHero->heros[0].currentHp = 0;
  b->StartRoutine(b->HeroRecoverHp(15, 0.125f));
  RunSeconds(1.5);
  EXPECT_NEAR(b->m_BuildHero->heros[0].currentHp, 12, 1e-3);

  // The end of the battle stops the healing.
  engine.Events().Raise<bool>(core::EventName::OnCompletedGame, true);
  EXPECT_FALSE(b->heroRecoverHp.IsRunning());
}

// Four defenders in two files facing away from the building, +-90 degrees.
TEST_F(HeroGarrison, DefendersStandInTwoFilesWhileApproached) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  for (int id = 1; id <= 4; ++id) b->SetHeroToBuild(GarrisonHero(id, 150), true, nullptr);
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(b->heroDefenseManagers.empty());
  Approach(b, {0, 0, 10});
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(b->canSetDefense);
  ASSERT_EQ(b->heroDefenseManagers.size(), 4u);
  const engine::Vec3 where[] = {{-3, 0, 5}, {3, 0, 5}, {-3, 0, 8}, {3, 0, 8}};
  const float yaw[] = {90, -90, 90, -90};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto& m = b->heroDefenseManagers[k];
    EXPECT_EQ(m.name, "hero" + std::to_string(k + 1));
    EXPECT_NEAR(m.position.x, where[k].x, 1e-4);
    EXPECT_NEAR(m.position.z, where[k].z, 1e-4);
    EXPECT_FLOAT_EQ(m.yaw, yaw[k]);
    EXPECT_FLOAT_EQ(m.scale, 1.7f);
    EXPECT_EQ(m.state, AIState::Attack);
  }
  // Nobody came in again for longer than the range remembers.
  RunSeconds(1.25);
  EXPECT_FALSE(b->canSetDefense);
  EXPECT_TRUE(b->heroDefenseManagers.empty());
}

// A defender that dies plays its death and sound; the others are re-created.
TEST_F(HeroGarrison, DefenderDeathPlaysOnItsModel) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  b->SetHeroToBuild(GarrisonHero(2, 0, 10), false, nullptr);
  b->SetHeroToBuild(GarrisonHero(3, 0, 500), false, nullptr);
  Approach(b, {10, 0, 0});
  engine.RunFrames(1, kStep);
  SetStrength(b, 100, 1000);
  b->OnApplyDamage(BuildBelong::Enemy, 100);
  EXPECT_EQ(Ids(b), std::vector<int>{3});
  ASSERT_EQ(b->dyingDefenseModels.size(), 1u);
  EXPECT_EQ(b->dyingDefenseModels[0].heroId, 2);
  EXPECT_EQ(b->dyingDefenseModels[0].state, AIState::Die);
  EXPECT_EQ(sounds, std::vector<std::string>{"女武将死亡"});
  ASSERT_EQ(b->heroDefenseManagers.size(), 1u);
  EXPECT_EQ(b->heroDefenseManagers[0].heroId, 3);
  RunSeconds(1.5);
  EXPECT_TRUE(b->dyingDefenseModels.empty());
}

// Sending the garrison away clears icons and models and restarts the card's cooldown.
TEST_F(HeroGarrison, CancelHeroSendsTheGarrisonAway) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  GarrisonCard card;
  b->SetHeroToBuild(GarrisonHero(5, 0, 100), false, &card);
  Approach(b, {10, 0, 0});
  engine.RunFrames(1, kStep);
  ASSERT_EQ(b->heroDefenseManagers.size(), 1u);
  auto* rangeObject = b->m_BuildHero->m_HeroDefenseRange->GetGameObject();
  engine::ObjectRef range = rangeObject;
  // A capture or a fall sends away whoever is still in.
  b->CancelHero();
  EXPECT_EQ(b->m_BuildHero, nullptr);
  EXPECT_EQ(log.back(), (Entry{"clear", 5, b}));
  EXPECT_EQ(card.restarts, 1);
  EXPECT_TRUE(b->shownHeroIcons.empty());
  EXPECT_TRUE(b->heroDefenseManagers.empty());
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(range);  // the next garrison gets a new range
  b->SetHeroToBuild(GarrisonHero(6, 150), true, nullptr);
  ASSERT_NE(b->m_BuildHero, nullptr);
  EXPECT_FALSE(b->canSetDefense);
  EXPECT_NE(b->m_BuildHero->m_HeroDefenseRange, nullptr);
}

// The garrison's hero list and range come back to the building when the
// garrison ends and serve the next one as new: no hero, no approach seen,
// a range object of its own, and its lists' room kept.
TEST_F(HeroGarrison, TheNextGarrisonReusesTheLastOnesPartsAsNew) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  ASSERT_TRUE(b->garrisonShelf.HoldsHeroMgr());
  ASSERT_TRUE(b->garrisonShelf.HoldsRange());
  b->SetHeroToBuild(GarrisonHero(5, 0, 100), false, nullptr);
  EXPECT_FALSE(b->garrisonShelf.HoldsHeroMgr());
  EXPECT_FALSE(b->garrisonShelf.HoldsRange());
  Approach(b, {10, 0, 0});
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(b->m_BuildHero->m_HeroDefenseRange->haveDefenseHero());
  engine::ObjectRef firstObject = b->m_BuildHero->m_HeroDefenseRange->GetGameObject();

  b->CancelHero();
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(firstObject);
  EXPECT_TRUE(b->garrisonShelf.HoldsHeroMgr());
  EXPECT_TRUE(b->garrisonShelf.HoldsRange());

  b->SetHeroToBuild(GarrisonHero(6, 150), true, nullptr);
  EXPECT_FALSE(b->garrisonShelf.HoldsRange());
  EXPECT_EQ(Ids(b), std::vector<int>{6});
  HeroDefenseRange* range = b->m_BuildHero->m_HeroDefenseRange;
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->buildBaseManager, b);
  EXPECT_EQ(range->direction, engine::Vec3{});
  EXPECT_FALSE(range->haveDefenseHero());
  EXPECT_EQ(range->GetGameObject()->Name(), "HeroDefenseRange");
  EXPECT_EQ(range->GetGameObject()->Parent(), b->GetGameObject());
  EXPECT_GE(range->InsideUnits().capacity(), HeroDefenseRange::kRoom);
  engine.RunFrames(1, kStep);
  // Started again: it watches on its building's layer.
  EXPECT_EQ(range->layer, HeroDefenseRange::LayerOf(BuildBelong::Player));
  EXPECT_TRUE(b->heroDefenseManagers.empty());
}

// A dispatch takes the hero that entered first, through the one way out.
TEST_F(HeroGarrison, DispatchTakesTheFirstHero) {
  auto* from = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {0, 0, 0});
  auto* to = AddBuild(BuildBelong::Enemy, BuildKind::LowBarracks, 1, {40, 0, 0});
  Link(from, to, 40);
  StartBattle();
  from->SetHeroToBuild(GarrisonHero(11, 150), true, nullptr);
  from->SetHeroToBuild(GarrisonHero(12, 150), true, nullptr);
  log.clear();
  ASSERT_TRUE(DispatchCommand::Send(*from, *to, BuildBelong::Player));
  EXPECT_EQ(Ids(from), std::vector<int>{12});
  EXPECT_EQ(log, (std::vector<Entry>{{"clear", 11, from}}));
  ASSERT_FALSE(sink.releases.empty());
  EXPECT_TRUE(sink.releases[0].hero);
  EXPECT_EQ(from->shownHeroIcons, std::vector<int>{12});
}

// A revived hero walks in from the left and vanishes when it arrives, or as
// soon as the building is approached.
TEST_F(HeroGarrison, WalkInModel) {
  auto* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {20, 0, 5});
  StartBattle();
  b->SetHeroToBuild(GarrisonHero(4, 150), true, nullptr);
  b->SetHeroUpBuildAnimator(4);
  ASSERT_EQ(b->runUpBuildObjs.size(), 1u);
  EXPECT_FLOAT_EQ(b->runUpBuildObjs[0].position.x, 10);
  EXPECT_FLOAT_EQ(b->runUpBuildObjs[0].yaw, 90);  // facing the building
  EXPECT_EQ(b->runUpBuildObjs[0].state, AIState::Run);
  RunSeconds(0.3125);
  ASSERT_EQ(b->runUpBuildObjs.size(), 1u);
  EXPECT_NEAR(b->runUpBuildObjs[0].position.x, 10 + 6 * 0.3125 / 0.6, 1e-3);
  RunSeconds(0.375);
  EXPECT_TRUE(b->runUpBuildObjs.empty());

  b->SetHeroUpBuildAnimator(4);
  engine.RunFrames(2, kStep);
  Approach(b, {30, 0, 5});
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(b->runUpBuildObjs.empty());
  EXPECT_EQ(b->heroDefenseManagers.size(), 1u);
}

}  // namespace
}  // namespace siege::battle
