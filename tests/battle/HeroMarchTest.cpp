/*
 * Sends single heroes along a straight lane between two buildings and checks how the march ends:
 * in strikes, a garrison, a death or a quiet removal. A test builds a field, dispatches the hero
 * through the path manager into the unit sink, and then steps the engine until the hero strikes or
 * is gone. Results are read from the target's hit points, the garrison's hero list, the recorded
 * deaths and sounds, and the object pool. The hero is held by a handle that turns false once its
 * component is gone, so it has to be tested again after frames have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/units/HeroHpUIMgr.h"
#include "battle/units/BattleObjectPool.h"
#include "battle/units/HeroPathFindingMgr.h"
#include "battle/units/IMarchContext.h"
#include "battle/units/UnitDispatchSink.h"
#include "engine/Log.h"

namespace siege::battle::testing {
namespace {

using HeroRecord = progression::Hero::HeroPropertyData;

class HeroMarchContext : public IMarchContext {
 public:
  // Only the player's side gets the bonus, so an enemy hero in the same test shows what happens
  // without one.
  float OnGetExtraMoveSpeed(BuildBelong side) const override {
    return side == BuildBelong::Player ? buffMove : 0;
  }
  float buffMove = 0;
};

class HeroMarch : public BuildBattleFixture {
 protected:
  // At the usual hero speed of 8 a lane takes about 5 seconds, so waits of 1 or 2 seconds leave
  // the hero still on its way.
  static constexpr float kLane = 40;

  HeroMarch() {
    units = root->AddComponent<UnitDispatchSink>();
    units->SetContext(&context);
    paths->SetSink(units);
    // Buildings that do not grow during a fight keep the arithmetic plain.
    for (auto kind : {BuildKind::LowBarracks, BuildKind::HighBarracks})
      stats.AddRow(kind, 1, 10, 2, 1000, 50, 0.5f);
    // One id counts as female, which lets the tests tell the two death sounds apart.
    registry->isFemaleHero = [](int id) { return id == kFemale; };
    registry->onHeroDead = [this](BuildBelong side, const HeroRecord& hero) {
      deaths.push_back({side, hero.HeroId});
    };
  }

  static constexpr int kFemale = 202;

  // The link gets a raw pointer while the list keeps ownership. Paths are held by unique_ptr, so a
  // growing list moves the pointers and not the paths, and earlier links stay valid.
  const engine::BezierPath* Road(BuildBaseMgr* from, BuildBaseMgr* to) {
    lanes.push_back(std::make_unique<engine::BezierPath>(
        engine::BezierPath::FromPolyline({from->Position(), to->Position()})));
    return Link(from, to, lanes.back().get());
  }

  // A start building holding one hero and no soldiers, a lane to a target
  // of the given side and strength, and the battle started.
  struct Field {
    BuildBaseMgr* start;
    BuildBaseMgr* target;
  };
  // Strengths are set after the battle has started, so these are the numbers the march begins
  // with. The target's hit points follow from its soldiers: 5 of power 10 give 50.
  Field MakeField(BuildBelong side, BuildBelong targetSide, int targetSoldiers, float x = 0) {
    auto* start = AddBuild(side, BuildKind::LowBarracks, 1, {x, 0, 0});
    auto* target = AddBuild(targetSide, BuildKind::LowBarracks, 1, {x, 0, kLane});
    Road(start, target);
    StartBattle();
    SetStrength(start, 0, 0);
    SetStrength(target, targetSoldiers, static_cast<float>(targetSoldiers) * target->soldierPower());
    return {start, target};
  }

  // Sends the start building's hero (and nothing else) to the target.
  engine::Handle<HeroPathFindingMgr> SendHero(Field f, int id, float current, float max) {
    HeroRecord hero;
    hero.HeroId = id;
    hero.maxHp = max;
    hero.currentHp = current;
    f.start->SetHeroToBuild(hero, false, nullptr);
    const OperationType op =
        f.target->m_Type == f.start->m_Type ? OperationType::Move : OperationType::Attack;
    // Cleared first, so that a dispatch without a hero gives an empty handle instead of the
    // previous case's hero.
    units->lastHero = nullptr;
    EXPECT_TRUE(paths->SetBuildPos(f.start->m_Type, op, f.start, f.target, true));
    return engine::Handle<HeroPathFindingMgr>(units->lastHero);
  }

  // Also true when the hero has gone without striking, as when it garrisons at once, so callers
  // must check the handle before using it.
  bool RunUntilStriking(const engine::Handle<HeroPathFindingMgr>& hero) {
    return engine.RunUntil([&] { return !hero || hero->State == AIState::Attack; }, 2000, kStep);
  }

  // Returns -1 both without a garrison and when this hero is not in it, because 0 is a possible
  // health.
  static float GarrisonHp(const BuildBaseMgr* b, int id) {
    if (!b->m_BuildHero) return -1;
    for (const auto& h : b->m_BuildHero->heros)
      if (h.HeroId == id) return h.currentHp;
    return -1;
  }

  struct Death {
    BuildBelong side;
    int id;
  };
  HeroMarchContext context;
  UnitDispatchSink* units = nullptr;
  std::vector<Death> deaths;
};

// A strike costs the hero as many hit points as it deals. With 100 full, each takes 20: a target
// of 30 drops to 10, the second strike exceeds that by 10, and the hero enters with 100 - 40 = 60.
TEST_F(HeroMarch, StrikesAFifthOfFullHpEachSecondUntilTheBuildingIsItsOrItFalls) {
  struct Case {
    const char* name;
    float current, max;
    int targetSoldiers;  // of power 10
    bool turnOwnBeforeArrival;
    // The first entry is read as soon as the hero is seen striking, the later ones a second apart.
    // A repeated last value means that no further strike landed.
    std::vector<float> hpAfterStrike;  // the target's hit points after each second of fighting
    float garrisonHp;                  // -1: the hero falls
  };
  // The strike is measured by full hit points, not current ones: the wounded hero has 10 left but
  // still takes 20 from 100. Without a full value 50 stands in for it, giving five strikes of 10.
  const Case cases[] = {
      {"full hero, building falls at the second strike", 100, 100, 3, false, {10, 10}, 60},
      {"wounded hero strikes once and falls", 10, 100, 10, false, {80, 80}, -1},
      {"target turned own before arrival: garrisons at once", 100, 100, 5, true, {50}, 100},
      // 98 / 5 does not add up to 98 in floats: still five strikes, not six.
      {"full 98 strikes five times", 98, 98, 20, false, {180.4f, 160.8f, 141.2f, 121.6f, 102, 102}, -1},
      // A broken record without full hit points counts its current ones as full.
      {"record without full hp", 50, 0, 20, false, {190, 180, 170, 160, 150, 150}, -1},
  };
  // Each case gets its own ground 100 units further on and a new hero id, so earlier buildings and
  // garrisons do not mix with it.
  float x = 0;
  int id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Field f = MakeField(BuildBelong::Player, BuildBelong::Enemy, c.targetSoldiers, x);
    x += 100;
    auto hero = SendHero(f, ++id, c.current, c.max);
    ASSERT_TRUE(hero);
    EXPECT_FALSE(f.start->m_BuildHero->HasHero()) << "the hero left its building";
    // Towers and area skills pick among the listed units only.
    EXPECT_TRUE(registry->GetSoldiersByBelong(BuildBelong::Player).empty());
    if (c.turnOwnBeforeArrival) {
      RunSeconds(1);
      f.target->SetBuildBelong(BuildBelong::Player);
    }
    // Sounds pile up over the cases, so only the growth since here is compared.
    const auto sounds0 = sounds.size();
    ASSERT_TRUE(RunUntilStriking(hero));
    if (hero) {
      // It fights 7 units short of where the lane ended, facing the building.
      EXPECT_FLOAT_EQ(hero->Position().x, f.target->Position().x - 7);
      // The lane runs along z, so a heading close to +x shows that the hero has turned from its
      // marching direction towards the building.
      EXPECT_GT(hero->Forward().x, 0.9f);
    }
    for (std::size_t s = 0; s < c.hpAfterStrike.size(); ++s) {
      if (s > 0) RunSeconds(1);
      EXPECT_NEAR(f.target->buildHp, c.hpAfterStrike[s], 1e-3) << "second " << s;
    }
    if (c.garrisonHp >= 0) {
      // Read in the frame it enters, before the garrison starts healing it.
      ASSERT_TRUE(engine.RunUntil([&] { return GarrisonHp(f.target, id) >= 0; }, 100, kStep));
      EXPECT_EQ(f.target->m_Type, BuildBelong::Player);
      EXPECT_FLOAT_EQ(GarrisonHp(f.target, id), c.garrisonHp);
      engine.RunFrames(1, kStep);
      EXPECT_FALSE(hero) << "the hero's component is gone";
      EXPECT_EQ(sounds.size(), sounds0);
      EXPECT_TRUE(deaths.empty());
    } else {
      RunSeconds(2);  // the last wait and the death animation
      EXPECT_FALSE(hero) << "the hero's component is gone";
      EXPECT_EQ(f.target->m_Type, BuildBelong::Enemy);
      EXPECT_EQ(GarrisonHp(f.target, id), -1);
      ASSERT_EQ(sounds.size(), sounds0 + 1);
      EXPECT_EQ(sounds.back(), "男武将死亡");
      ASSERT_EQ(deaths.size(), 1u);
      EXPECT_EQ(deaths[0].side, BuildBelong::Player);
      EXPECT_EQ(deaths[0].id, id);
      deaths.clear();
    }
  }
}

TEST_F(HeroMarch, RemovedTargetLogsHeroDeathAndVanishesWithoutReport) {
  Field f = MakeField(BuildBelong::Player, BuildBelong::Enemy, 5);
  auto hero = SendHero(f, kFemale, 100, 100);
  ASSERT_TRUE(hero);
  RunSeconds(1);
  // The building leaves the registry before its object is destroyed, while the hero is still
  // marching towards it.
  registry->OnRemoveBuild(f.target);
  engine::Destroy(f.target);
  engine::LogCapture log;
  ASSERT_TRUE(engine.RunUntil([&] { return !hero; }, 2000, kStep));
  EXPECT_TRUE(log.Contains("英雄死亡"));
  // Gives a late report or sound time to show up before both lists are checked for being empty.
  RunSeconds(1);
  EXPECT_TRUE(deaths.empty());
  EXPECT_TRUE(sounds.empty());
  // The bar and the hero's object are back in the pool.
  auto& pool = BattleObjectPool::Current();
  EXPECT_EQ(pool.FreeCount(HeroHpUIMgr::kTemplate), 1);
  EXPECT_EQ(pool.FreeCount(UnitDispatchSink::HeroTemplateFor(kFemale)), 1);
}

TEST_F(HeroMarch, BattleEndDuringStrikesStopsThemWhereTheHeroStands) {
  Field f = MakeField(BuildBelong::Player, BuildBelong::Enemy, 20);
  auto hero = SendHero(f, 101, 100, 100);
  ASSERT_TRUE(RunUntilStriking(hero));
  ASSERT_TRUE(hero);
  EXPECT_FLOAT_EQ(f.target->buildHp, 180);
  engine.Events().Raise<bool>(core::EventName::OnCompletedGame, false);
  const engine::Vec3 at = hero->Position();
  // Long enough for four more strikes of 20, which would use up the remaining 80 and bring the
  // target down to 100.
  RunSeconds(4);
  ASSERT_TRUE(hero) << "it stays on the field";
  EXPECT_FLOAT_EQ(f.target->buildHp, 180);
  EXPECT_FLOAT_EQ(hero->power, 80);
  EXPECT_EQ(hero->State, AIState::Attack);
  EXPECT_EQ(hero->Position(), at);
  EXPECT_TRUE(deaths.empty());
}

TEST_F(HeroMarch, HitToDeathDuringStrikesEndsThemAndReportsOnce) {
  Field f = MakeField(BuildBelong::Player, BuildBelong::Enemy, 20);
  auto hero = SendHero(f, kFemale, 100, 100);
  ASSERT_TRUE(RunUntilStriking(hero));
  ASSERT_TRUE(hero);
  hero->OnApplyDamage(90, true);  // 80 left after the first strike
  EXPECT_EQ(hero->State, AIState::Die);
  hero->OnApplyDamage(10, true);  // a falling hero takes no more
  // Covers the death animation and the moments when further strikes would have been due.
  RunSeconds(3);
  EXPECT_FALSE(hero);
  EXPECT_FLOAT_EQ(f.target->buildHp, 180) << "no strike after the fall";
  EXPECT_EQ(sounds, std::vector<std::string>{"女武将死亡"});
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].id, kFemale);
  EXPECT_EQ(BattleObjectPool::Current().FreeCount(HeroHpUIMgr::kTemplate), 1);
}

TEST_F(HeroMarch, TurnedBackHeroGarrisonsInItsOwnStart) {
  Field f = MakeField(BuildBelong::Player, BuildBelong::Enemy, 5);
  auto hero = SendHero(f, 101, 70, 100);
  RunSeconds(2);
  // The event names the target, and the hero heading there turns round after about 16 of the 40
  // units. It has not struck, so it brings home its 70 and the target keeps its 50.
  engine.Events().Raise<BuildBaseMgr*>(core::EventName::OnReversePath, f.target);
  ASSERT_TRUE(engine.RunUntil([&] { return !hero; }, 2000, kStep));
  EXPECT_FLOAT_EQ(GarrisonHp(f.start, 101), 70);
  EXPECT_FLOAT_EQ(f.target->buildHp, 50);
}

TEST_F(HeroMarch, DispatchBuildsTheHeroFromItsTemplateAndShowsItsBar) {
  struct Case {
    const char* name;
    BuildBelong side;
    // A pointer to member, so the fill is compared with the bar's own colour for that side and not
    // with a copied value.
    engine::Color HeroHpUIMgr::*colour;
  };
  const Case cases[] = {
      {"player", BuildBelong::Player, &HeroHpUIMgr::colorHuman},
      {"enemy", BuildBelong::Enemy, &HeroHpUIMgr::colorEnemy},
      {"second computer side", BuildBelong::YellowEnemy, &HeroHpUIMgr::colorTemplate},
  };
  float x = 0;
  int id = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A neutral target of 500 hit points outlasts the first strike, so the hero is still outside
    // when its bar is read again.
    Field f = MakeField(c.side, BuildBelong::Neutrality, 50, x);
    x += 100;
    auto hero = SendHero(f, ++id, 60, 100);
    ASSERT_TRUE(hero);
    engine::GameObject* object = hero->GetGameObject();
    EXPECT_EQ(object->Name(), "hero" + std::to_string(id));
    for (const char* child : {"Offset", "Attack", "Speed", "魅惑特效", "shuilao"})
      EXPECT_NE(object->Find(child), nullptr) << child;
    EXPECT_EQ(hero->m_Model, object->Find("Offset")->GetChild(0)->Name());
    EXPECT_FALSE(hero->m_Model.empty());
    EXPECT_FLOAT_EQ(hero->modelScale, 1.7f);
    EXPECT_EQ(hero->TeamId.empty(), false);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(hero->speed, 8);
    EXPECT_EQ(hero->State, AIState::Run);
    HeroHpUIMgr* bar = hero->_heroBloodUi.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fillColor, bar->*c.colour);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.6f);
    EXPECT_FLOAT_EQ(bar->anchor.x, hero->pos().x);
    EXPECT_FLOAT_EQ(bar->anchor.y, hero->pos().y + 4.3f);
    EXPECT_FLOAT_EQ(bar->anchor.z, hero->pos().z);
    // A strike shows on the bar; the last one before a garrison freezes it.
    ASSERT_TRUE(RunUntilStriking(hero));
    // The bar is read one frame after the strike: 60 of 100 less a strike of 20 leaves 40, hence
    // 0.4.
    engine.RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
    hero->OnApplyDamage(100, true);  // clear the field for the next case
  }
}

TEST_F(HeroMarch, PlayerBuffMarchesAtSevenTimesTheBonus) {
  struct Case {
    const char* name;
    BuildBelong side;
    float speed;
  };
  // The bonus works on a base of 7, not on the usual 8: 7 x 1.5 = 10.5. The enemy hero keeps 8, so
  // it is not put on that base either.
  const Case cases[] = {{"player hero", BuildBelong::Player, 7 * 1.5f},
                        {"enemy hero", BuildBelong::Enemy, 8}};
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Field f = MakeField(c.side, BuildBelong::Neutrality, 50, x);
    x += 100;
    auto hero = SendHero(f, 101, 100, 100);
    ASSERT_TRUE(hero);
    // Set only after the dispatch, so the change of speed has to come from the event. It is
    // checked without running a frame, which means the hero must react while the event is being
    // raised.
    context.buffMove = 0.5f;
    ExpeditionBuffData buff;
    buff.type = BuffType::士气高涨;
    engine.Events().Raise<ExpeditionBuffData>(core::EventName::OnBuffGet, buff);
    EXPECT_FLOAT_EQ(hero->speed, c.speed);
    EXPECT_FLOAT_EQ(hero->power, 100) << "a hero's strength is its hit points";
    context.buffMove = 0;
    hero->OnApplyDamage(100, true);
  }
}

}  // namespace
}  // namespace siege::battle::testing
