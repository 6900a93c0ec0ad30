#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroBarFixture.h"
#include "battle/buildings/BuildHeroMgr.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle_heroes/heroes/HeroAIManager.h"
#include "battle_heroes/heroes/HeroCastItem.h"
#include "battle_heroes/heroes/HeroStateCard.h"
#include "core/PlayerPrefsKeys.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {
namespace {

using battle::BuildBaseMgr;
using battle::BuildBelong;
using core::EventName;
using progression::HeroLevel;
using testing::HeroBarFixture;
using HeroRecord = progression::Hero::HeroPropertyData;

class HeroPanelTest : public HeroBarFixture {
 protected:
  static std::vector<int> Garrison(const BuildBaseMgr* b) {
    std::vector<int> ids;
    if (b->m_BuildHero)
      for (const auto& h : b->m_BuildHero->heros) ids.push_back(h.HeroId);
    return ids;
  }
  static HeroRecord* InGarrison(BuildBaseMgr* b, int id) {
    if (b->m_BuildHero)
      for (auto& h : b->m_BuildHero->heros)
        if (h.HeroId == id) return &h;
    return nullptr;
  }
  HeroStateCard* Card(int id) const { return heroPanel->dic_HeroCard.at(id); }
  // The hero falls in its building: out of the garrison, reported to the panel.
  HeroRecord Kill(BuildBaseMgr* b, int id, float reviveSeconds) {
    HeroRecord dead = *InGarrison(b, id);
    dead.para4 = reviveSeconds;
    b->ClearHeroFromBuildByHeroID(id);
    registry->onHeroDead(BuildBelong::Player, dead);
    return dead;
  }
};

// The line-up's heroes enter the player's buildings half a second in, at full health.
TEST_F(HeroPanelTest, LineUpHeroesArePlacedAtTheStart) {
  auto* a = AddBuild(BuildBelong::Player);
  auto* b = AddBuild(BuildBelong::Player);
  MakeBar(Heroes({101, 203}));
  StartBattle();
  RunSeconds(0.5);
  EXPECT_EQ(Garrison(a).size() + Garrison(b).size(), 2u);
  for (BuildBaseMgr* x : {a, b})
    for (const auto& h : x->m_BuildHero->heros) EXPECT_GT(h.currentHp, 0);
  ASSERT_EQ(heroPanel->heroPropertyDatas.size(), 2u);
  EXPECT_EQ(Card(101)->heroState, HeroState::Battle);
  EXPECT_EQ(Card(101)->stateText, "<color=#FFE402>出战中</color>");
}

// A dead player hero comes back after its revive time on a building of the
// player, as soon as there is one, and never once the player is out.
TEST_F(HeroPanelTest, ReviveFlow) {
  struct Case {
    const char* name;
    bool losesBuilding, keepsSoldiers;
    double regainAt;  // seconds after the death the building comes back; < 0: never
    double backAt;    // when the hero is back; < 0: never
    double within;    // how late it may be
  };
  const Case cases[] = {
      {"holds a building", false, false, -1, 8, kStep},
      {"no building, soldiers on the march", true, true, 10, 10, 1 + kStep},
      {"out of the battle", true, false, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Destroy(builds);
    engine.RunFrames(1, kStep);
    builds = engine.CreateObject("Builds", root);
    auto* home = AddBuild(BuildBelong::Player);
    auto* enemy = AddBuild(BuildBelong::Enemy);
    battle::testing::BuildTestUnit* marching = c.keepsSoldiers ? AddUnit(BuildBelong::Player) : nullptr;
    (void)enemy;
    MakeBar(Heroes({101}));
    registry->SetStartHeroes(BuildBelong::Player, {});
    StartBattle();
    home->SetHeroToBuild(*heroPanel->OnGetHeroByHeroId(101), true, nullptr);
    const float full = InGarrison(home, 101)->currentHp;
    InGarrison(home, 101)->SetCurrentHp(full / 2);
    std::vector<std::pair<int, BuildBelong>> back;
    auto sub = engine.Events().AddListener<int, BuildBelong>(
        EventName::OnHeroBattle, [&](int id, BuildBelong side) { back.push_back({id, side}); });
    Kill(home, 101, 8);
    if (c.losesBuilding) home->SetBuildBelong(BuildBelong::Enemy);
    // Wounded: the card says so and the hero's skill and card are locked.
    EXPECT_EQ(Card(101)->heroState, HeroState::Revive);
    EXPECT_TRUE(heroPanel->GetPlayerHeroIsDeaded(101));
    EXPECT_TRUE(Button(1001)->lockActive);
    EXPECT_FALSE(skillPanel->CastPlayerSkill(1001, {nullptr, engine::Vec3{0, 0, 0}}));
    EXPECT_FALSE(heroPanel->DropHeroCard(101, home->No()));

    double t = 0;
    while (t < 15 && back.empty()) {
      if (c.regainAt >= 0 && t >= c.regainAt && home->OnGetType() != BuildBelong::Player)
        home->SetBuildBelong(BuildBelong::Player);
      engine.RunFrames(1, kStep);
      t += kStep;
    }
    if (c.backAt < 0) {
      EXPECT_TRUE(back.empty());
      EXPECT_EQ(Card(101)->heroState, HeroState::Revive);
    } else {
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0], (std::pair<int, BuildBelong>{101, BuildBelong::Player}));
      EXPECT_GE(t, c.backAt - kStep);
      EXPECT_LE(t, c.backAt + c.within);
      ASSERT_NE(InGarrison(home, 101), nullptr);
      EXPECT_FLOAT_EQ(InGarrison(home, 101)->currentHp, full);
      EXPECT_EQ(home->runUpBuildObjs.size(), 1u) << "the revived hero walks in";
      EXPECT_EQ(Card(101)->heroState, HeroState::Battle);
      EXPECT_FALSE(heroPanel->GetPlayerHeroIsDeaded(101));
      EXPECT_FALSE(Button(1001)->lockActive);
    }
    engine.Events().RemoveListener(sub);
    if (marching) engine::Destroy(marching->GetGameObject());
    engine::Destroy(skillPanel->GetGameObject()->Parent());
    engine.RunFrames(1, kStep);
  }
}

// A computer hero comes back on its own side's building, with no walk-in.
TEST_F(HeroPanelTest, ComputerHeroRevivesOnItsSide) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  AddBuild(BuildBelong::Player);
  MakeBar(Heroes({}));
  StartBattle();
  HeroRecord hero(1, 202, 162, 121, 29, 3);
  heroPanel->HeroDeadEvent(BuildBelong::Enemy, hero);
  EXPECT_TRUE(heroPanel->GetEnemyHeroIsDeaded(202));
  RunSeconds(3.0625);
  EXPECT_FALSE(heroPanel->GetEnemyHeroIsDeaded(202));
  EXPECT_NE(InGarrison(enemy, 202), nullptr);
  EXPECT_TRUE(enemy->runUpBuildObjs.empty());
}

// The card's countdown of 7.5 s: 7.5, then whole seconds down to 1, empty
// after the seventh second, done after the eighth.
TEST_F(HeroPanelTest, CardReviveCountdown) {
  AddBuild(BuildBelong::Player);
  MakeBar(Heroes({101}));
  StartBattle();
  HeroStateCard* card = Card(101);
  card->OnHeroRevive(101, 7.5f, BuildBelong::Player);
  EXPECT_EQ(card->deathEffectPlays, 1);
  std::vector<std::string> shown{card->clockText};
  for (int s = 1; s <= 8; ++s) {
    RunSeconds(1);
    shown.push_back(card->clockText);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"7.5", "6", "5", "4", "3", "2", "1", "", ""}));
  EXPECT_FLOAT_EQ(card->disabledFill, 0);
  // Another side's hero of the same id leaves the card alone.
  card->OnHeroRevive(101, 5, BuildBelong::Enemy);
  EXPECT_EQ(card->deathEffectPlays, 1);
}

// Which heroes the player brings: the stored campaign line-up, the tutorial's
// hero when none is stored, the arena's line-up in the arena.
TEST_F(HeroPanelTest, LineUpFromTheStore) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> stored;
    int gameLevel;
    battle::SectionType type;
    int level;
    bool fourthGuide;
    std::vector<std::pair<int, HeroLevel>> expected;
  };
  const HeroLevel one = HeroLevel::One;
  const Case cases[] = {
      {"stored slot", {{"HeroUp", 203}}, 5, battle::SectionType::Main, 5, false, {{203, one}}},
      {"slot 1 opens after level 6", {{"HeroUp", 203}, {"HeroUp_1", 102}}, 7, battle::SectionType::Main, 7,
       false, {{203, one}, {102, one}}},
      {"a closed slot does not count", {{"HeroUp", 203}, {"HeroUp_1", 102}}, 6, battle::SectionType::Main, 6,
       false, {{203, one}}},
      {"a new player brings the tutorial's hero", {}, 3, battle::SectionType::Main, 3, false, {{101, one}}},
      {"the first two fights come before it", {}, 2, battle::SectionType::Main, 2, false, {}},
      {"the fourth fight puts 302 in front", {{"HeroUp", 101}}, 4, battle::SectionType::Main, 4, true,
       {{302, HeroLevel::Create(5, 5)}, {101, one}}},
      {"the arena's own line-up", {{"HeroUp", 101}, {"ArenaHeroUp", 202}, {"ArenaHeroUp_2", 303}}, 25,
       battle::SectionType::PVP, 1, false, {{202, one}, {303, one}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memory.store.DeleteAll();
    core::ValueControl::ResetForTests();
    SetGameLevel(c.gameLevel);
    for (const auto& [key, id] : c.stored) memory.store.SetInt(key, id);
    const auto lineUp = PlayerLineUp::For(c.type, c.level, c.fourthGuide);
    std::vector<std::pair<int, HeroLevel>> got;
    for (const auto& h : lineUp) got.push_back({h.heroId, h.level});
    EXPECT_EQ(got, c.expected);
  }
  // The stored level is the level the hero fights with.
  memory.store.DeleteAll();
  memory.store.SetInt(core::PlayerPrefsKeys::HeroUp, 101);
  memory.store.SetString(std::string(core::PlayerPrefsKeys::HeroLevel) + "101", "3,7");
  const auto lineUp = PlayerLineUp::For(battle::SectionType::Main, 9, false);
  ASSERT_EQ(lineUp.size(), 1u);
  EXPECT_EQ(lineUp[0].level, HeroLevel::Create(3, 7));
}

// A card dropped on another of the player's buildings moves its hero there
// with the hit points it has and starts the card's cooldown; every other
// drop is refused and starts nothing.
TEST_F(HeroPanelTest, CardDrop) {
  struct Case {
    const char* name;
    int target;  // 0: the other own building, 1: the hero's own building, 2: an enemy building
    bool wounded;
    bool moved;
  };
  const Case cases[] = {{"to another own building", 0, false, true},
                        {"to the building it stands in", 1, false, false},
                        {"to an enemy building", 2, false, false},
                        {"while wounded", 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Destroy(builds);
    engine.RunFrames(1, kStep);
    builds = engine.CreateObject("Builds", root);
    auto* home = AddBuild(BuildBelong::Player);
    auto* other = AddBuild(BuildBelong::Player);
    auto* enemy = AddBuild(BuildBelong::Enemy);
    MakeBar(Heroes({101}));
    registry->SetStartHeroes(BuildBelong::Player, {});
    StartBattle();
    home->SetHeroToBuild(*heroPanel->OnGetHeroByHeroId(101), true, nullptr);
    InGarrison(home, 101)->SetCurrentHp(30);
    if (c.wounded) Kill(home, 101, 8);
    BuildBaseMgr* to = c.target == 0 ? other : c.target == 1 ? home : enemy;
    HeroCastItem* card = heroPanel->FindCard(101);
    EXPECT_EQ(heroPanel->DropHeroCard(101, to->No()), c.moved);
    EXPECT_EQ(card->IsCd(), c.moved);
    if (!c.moved) {
      EXPECT_EQ(card->使用次数, 0);
    } else {
      EXPECT_EQ(Garrison(home), std::vector<int>{});
      ASSERT_NE(InGarrison(other, 101), nullptr);
      EXPECT_FLOAT_EQ(InGarrison(other, 101)->currentHp, 30) << "a move is no cure";
      // The cooldown is the hero's cooldown value.
      RunSeconds(heroPanel->OnGetHeroByHeroId(101)->para4 - 0.0625);
      EXPECT_TRUE(card->IsCd());
      RunSeconds(0.125);
      EXPECT_FALSE(card->IsCd());
    }
    engine::Destroy(skillPanel->GetGameObject()->Parent());
    engine.RunFrames(1, kStep);
  }
}

// A hero who is nowhere on the field (its building was taken) enters the
// dropped-on building at full health; the boost tips float over it.
TEST_F(HeroPanelTest, CardPutsAHeroWhoIsNowhereInAtFullHealth) {
  auto* home = AddBuild(BuildBelong::Player);
  MakeBar(Heroes({101}));
  registry->SetStartHeroes(BuildBelong::Player, {});
  StartBattle();
  std::vector<std::string> tips;
  auto sub = engine.Events().AddListener<std::string, engine::GameObject*>(
      EventName::OnShowBuildTips, [&](const std::string& text, engine::GameObject*) { tips.push_back(text); });
  ASSERT_TRUE(heroPanel->DropHeroCard(101, home->No()));
  ASSERT_NE(InGarrison(home, 101), nullptr);
  EXPECT_GT(InGarrison(home, 101)->currentHp, 0);
  RunSeconds(1.0625);
  EXPECT_EQ(tips, (std::vector<std::string>{"<color=#56F339>战力+</color>", "<color=#56F339>统筹+</color>",
                                            "<color=#56F339>行军+</color>"}));
  engine.Events().RemoveListener(sub);
}

}  // namespace
}  // namespace siege::battle_heroes
