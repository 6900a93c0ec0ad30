/*
 * Checks what the arena shows during a battle: a banner per side, cards for the opponents' heroes
 * with their skill clocks, and the font size of names. ArenaViewsTest prepares a match, loads the
 * battle scene and compares the views with the battle's own records, while EnemyCardTest builds a
 * single card and raises the cast event itself. Game time moves only when a test runs frames. The
 * managers and scene hooks are static and outlive a test, so the fixtures reset them, and
 * ArenaViewsTest also puts the hooks back.
 */
#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "arena/view/ArenaBattleViews.h"
#include "arena/view/ArenaPlayerInfo.h"
#include "arena/view/UIEnemyHeroStatus.h"
#include "battle/buildings/BuildBaseMgr.h"
#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/FloatText.h"
#include "battle/data/SectionData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/ArenaDanControl.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/heroes/HeroStateCard.h"
#include "core/EventName.h"
#include "core/ValueRegulate.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::arena {
namespace {

namespace fs = std::filesystem;
using battle::BuildBelong;
using battle::ExpeditionSceneMgr;

// Sixty of these steps make one game second, which the clock tests below count on.
constexpr double kStep = 1.0 / 60.0;

fs::path AssetsDir() { return fs::path(SIEGE_SOURCE_DIR) / "assets"; }

// The shipped tables and maps, a store in memory and the arena views chained
// onto the battle scene as the game installs them.
class ArenaViewsTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  // The services are a base class, so they are constructed before the engine member and destroyed
  // after it.
  ArenaViewsTest() : InMemoryServices(17, AssetsDir()) {
    Reset();
    battle::ExpeditionConfig::LoadFromAssets(AssetsDir());
    battle::BattleScenes::Register(engine);
    // No test here looks at this scene, so a single named object is enough.
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    // These hooks are static and shared with other tests in the program; the destructor puts the
    // saved ones back.
    savedBuilt_ = ExpeditionSceneMgr::onBattleBuilt;
    savedPrepare_ = ExpeditionSceneMgr::preparePVPSection;
    // Emptied before Install, so the arena views are not chained onto whatever an earlier test
    // left here.
    ExpeditionSceneMgr::onBattleBuilt = nullptr;
    // The scene fills its record from the entered match, as the game wires it.
    ExpeditionSceneMgr::preparePVPSection = [](battle::SectionData& s) { ArenaMatchingInfoManager::PrepareSection(s); };
    ArenaBattleViews::Install();
  }
  // The body of a destructor runs before members are destroyed, so the engine still exists while
  // the hooks and managers are put back.
  ~ArenaViewsTest() override {
    ExpeditionSceneMgr::onBattleBuilt = savedBuilt_;
    ExpeditionSceneMgr::preparePVPSection = savedPrepare_;
    Reset();
  }
  // Runs at both ends of a test, so it neither inherits static state nor leaves any behind. It
  // does not touch the store.
  static void Reset() {
    battle::BattleEntry::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    core::ValueControl::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    ArenaBattleViews::opponentNames.clear();
    ArenaBattleViews::nameOf = nullptr;
    ArenaMatchingInfoManager::ResetForTests();
  }

  void SetDanScore(int score) {
    economy::PlayerAssetsManager::Instance().ChangeFinancial(economy::Currency::DanScore, score,
                                                           economy::MoneyMethods::GM);
  }
  // The match must be prepared before the scene loads, because the scene fills its section from
  // the entered match through preparePVPSection. ASSERT macros need a void function, so a failed
  // load is only recorded here and callers check the returned pointer for null.
  ExpeditionSceneMgr* EnterMatch(int opponents) {
    ArenaBattleViews::PrepareTestMatch(opponents);
    EXPECT_TRUE(engine.Scenes().LoadScene(battle::ExpeditionManager::ArenaSceneName));
    engine.RunFrames(2, kStep);
    return ExpeditionSceneMgr::Instance;
  }
  ArenaPlayerInfo* Banner(BuildBelong side) {
    // The search takes in inactive objects too, so the hidden banner of an absent second opponent
    // is still found and can be checked as hidden.
    for (ArenaPlayerInfo* b : engine.FindObjectsOfType<ArenaPlayerInfo>(true))
      if (b->buildBelong == side) return b;
    return nullptr;
  }
  // Counts what is really visible: a card that is on under a hidden parent does not count.
  // StarsLit below looks at each star's own switch instead.
  static int Shown(const std::vector<EnemyHeroStatusItem*>& cards) {
    int n = 0;
    for (const EnemyHeroStatusItem* c : cards) n += c->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
    return n;
  }
  static int StarsLit(const battle::ArenaDanControl& badge) {
    int n = 0;
    for (const engine::GameObject* s : badge.starObjs) n += s->ActiveSelf() ? 1 : 0;
    return n;
  }

  engine::Engine engine;

 private:
  std::function<void(ExpeditionSceneMgr&)> savedBuilt_;
  std::function<void(battle::SectionData&)> savedPrepare_;
};

TEST_F(ArenaViewsTest, BannersShowEachSideOfTheMatch) {
  struct Case {
    int opponents;
    bool yellowShown;
  };
  // The second opponent is what brings out the yellow banner and the second list of cards.
  for (const Case& c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(std::to_string(c.opponents) + " opponent(s)");
    // The loop reuses one fixture, so stored values and the assets manager are both cleared to
    // keep the first match's score and name out of the second.
    store.DeleteAll();
    economy::PlayerAssetsManager::ResetForTests();
    // The badge checks below all follow from this score: danObjs[1], two lit stars and the 白银
    // sprite.
    SetDanScore(650);  // 白银2
    // A typed name that looks like markup is shown as typed.
    store.SetString(ArenaManager::PlayerNameRecord, "<color=#FF0000>x");
    ExpeditionSceneMgr* scene = EnterMatch(c.opponents);
    ASSERT_NE(scene, nullptr);
    // Fatal, because the names are indexed below: [0] in both cases and [1] with two opponents.
    ASSERT_EQ(ArenaBattleViews::opponentNames.size(), static_cast<size_t>(c.opponents));

    struct Side {
      BuildBelong side;
      std::string name;
      const char* flag;
      bool shown;
    };
    // With one opponent there is no second name; the empty one is never compared, since the loop
    // moves on once the banner is seen to be hidden.
    const std::string second = c.opponents > 1 ? ArenaBattleViews::opponentNames[1] : "";
    for (const Side& s : {Side{BuildBelong::Player, "<color=#FF0000>x", "arena_flag_0", true},
                          Side{BuildBelong::Enemy, ArenaBattleViews::opponentNames[0], "arena_flag_1", true},
                          Side{BuildBelong::YellowEnemy, second, "arena_flag_2", c.yellowShown}}) {
      SCOPED_TRACE(static_cast<int>(s.side));
      ArenaPlayerInfo* banner = Banner(s.side);
      ASSERT_NE(banner, nullptr);
      EXPECT_EQ(banner->GetGameObject()->ActiveInHierarchy(), s.shown);
      if (!s.shown) continue;
      EXPECT_FALSE(s.name.empty());
      EXPECT_EQ(banner->text_Name->text, s.name);
      // With rich text off, the color tag in the typed name is drawn as characters and not
      // applied.
      EXPECT_FALSE(banner->text_Name->richText);
      EXPECT_EQ(banner->image_Flag->sprite, s.flag);
      // Every banner wears the player's dan.
      EXPECT_TRUE(banner->arenaDanControl->danObjs[1]->ActiveSelf());
      EXPECT_EQ(StarsLit(*banner->arenaDanControl), 2);
      EXPECT_EQ(banner->arenaDanControl->image_Dan->sprite, "白银");
    }

    // The strength follows the battle frame by frame.
    battle::ExpeditionBuildMgr* registry = battle::ExpeditionBuildMgr::Instance;
    // Kept so that the last strength check can tell an updated text from one that never moved.
    const std::string before = Banner(BuildBelong::Player)->text_Power->text;
    const std::vector<battle::BuildBaseMgr*> mine = registry->OnGetBuildsByType(BuildBelong::Player, false);
    ASSERT_FALSE(mine.empty());
    // Changes the battle's data directly, without telling the banner; one frame later the text
    // must match the registry's new total.
    mine.front()->buildHp += 5000;
    engine.RunFrames(1, kStep);
    for (BuildBelong side : {BuildBelong::Player, BuildBelong::Enemy})
      EXPECT_EQ(Banner(side)->text_Power->text,
                core::ValueRegulate::OnIntUpCeilTransformStr(registry->GetSoldierPowerByBuildBelong(side), true));
    EXPECT_NE(Banner(BuildBelong::Player)->text_Power->text, before);

    // One card per opponent hero, the second list only for a second opponent.
    auto* panel = engine.FindObjectOfType<UIEnemyHeroStatus>(true);
    ASSERT_NE(panel, nullptr);
    // The expected counts come from the section's record, not from fixed numbers. Any hero not on
    // the Enemy side is counted as yellow. Comparing them directly with the cards shown requires
    // that neither side has more heroes than cards.
    int enemy = 0, yellow = 0;
    for (const battle::EnemyHeroData& h : scene->OnGetCurrentSectionData()->EnemyHeros)
      (h.BuildBelong == BuildBelong::Enemy ? enemy : yellow) += 1;
    EXPECT_GT(enemy, 0);
    EXPECT_EQ(yellow > 0, c.opponents > 1);
    EXPECT_EQ(Shown(panel->enemyHero), enemy);
    EXPECT_EQ(Shown(panel->yellowEnemyHero), yellow);
    // Cards follow the record's order, and this relies on its first hero belonging to the first
    // opponent.
    EXPECT_EQ(panel->enemyHero[0]->heroId, scene->OnGetCurrentSectionData()->EnemyHeros[0].HeroId);
  }
}

// The arena hook is installed here as well, so an ordinary level shows that the hook leaves other
// battles alone.
TEST_F(ArenaViewsTest, OtherBattlesGetNoArenaViews) {
  battle::BattleEntry::SetLevelID(3, battle::SectionType::Main);
  ASSERT_TRUE(engine.Scenes().LoadScene(battle::ExpeditionManager::SectionSceneName));
  engine.RunFrames(2, kStep);
  EXPECT_TRUE(engine.FindObjectsOfType<ArenaPlayerInfo>(true).empty());
  EXPECT_EQ(engine.FindObjectOfType<UIEnemyHeroStatus>(true), nullptr);
}

TEST_F(ArenaViewsTest, TestMatchTakesOneOrTwoOpponents) {
  for (int bad : {0, 3, -1}) EXPECT_THROW(ArenaBattleViews::PrepareTestMatch(bad), std::invalid_argument);
  // The level id is still -1, so a refused count has not entered a battle.
  EXPECT_EQ(battle::BattleEntry::GetLevelID(), -1);
}

// One opponent card over the shipped hero and skill tables, outside a battle.
class EnemyCardTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  EnemyCardTest() : InMemoryServices(5, AssetsDir()) {
    economy::PlayerAssetsManager::ResetForTests();
    // Takes the first enabled hero whose skill at level 1 cools down for at least 2 seconds, so
    // the tests are not tied to one row of the tables. The tests let up to a second pass and still
    // need a running clock. If no hero fits, heroId stays 0 and they stop at their first
    // assertion.
    for (const progression::HeroData& hero : progression::HeroConfig::GetAllEnableHeros()) {
      const progression::SkillPropertyData* p = progression::SkillConfig::GetSkillPropertyData(hero.SkillId, 1);
      if (p && p->Cd >= 2) {
        heroId = hero.HeroId;
        skillId = hero.SkillId;
        cooldown = p->Cd;
        break;
      }
    }
    root = engine.CreateObject("Root");
    card = EnemyHeroStatusItem::Build(root, "Card", {0, 0, 72, 96});
    card->SetData(battle::EnemyHeroData(heroId, 1, 1, BuildBelong::Enemy));
    // In the panel SetInfo switches cards on; this card is built without a panel, so it is done by
    // hand.
    card->GetGameObject()->SetActive(true);
    engine.RunFrames(1, kStep);
  }
  ~EnemyCardTest() override { economy::PlayerAssetsManager::ResetForTests(); }

  // Raises the event straight on the engine, so the card can be tested without a battle around it.
  void Cast(int skill, BuildBelong side) {
    engine.Events().Raise<int, BuildBelong>(core::EventName::OnConfirmExecuteSkill, skill, side);
  }
  // Runs until the clock has stopped; the game seconds it took.
  double RunOutClock() {
    const double start = engine.Time().Time();
    // The limit of 7200 steps is 120 game seconds, so a clock that never stops fails the test
    // instead of hanging it.
    EXPECT_TRUE(engine.RunUntil([this] { return !card->isSkillCD; }, 60 * 120, kStep));
    return engine.Time().Time() - start;
  }

  engine::Engine engine;
  engine::GameObject* root = nullptr;
  EnemyHeroStatusItem* card = nullptr;
  int heroId = 0, skillId = 0;
  float cooldown = 0;
};

TEST_F(EnemyCardTest, ClockRunsOnlyForTheOpponentsOwnCast) {
  ASSERT_GT(heroId, 0) << "no enabled hero with a cooldown of 2 s or more";
  EXPECT_TRUE(card->stateCard->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(card->skillIcon->sprite.empty());

  // The player's cast of the same skill, and the opponent's of another, leave it.
  Cast(skillId, BuildBelong::Player);
  // Each cast is wrong in just one respect, the side or the skill, so the card has to compare both
  // before starting its clock.
  Cast(skillId + 1, BuildBelong::Enemy);
  EXPECT_FALSE(card->isSkillCD);
  EXPECT_EQ(card->skillClock->text, "");

  Cast(skillId, BuildBelong::Enemy);
  EXPECT_TRUE(card->isSkillCD);
  // At the moment of the cast the full cooldown is shown as FloatText writes it; whole seconds
  // appear once the clock has moved.
  EXPECT_EQ(card->skillClock->text, battle::FloatText(cooldown));
  EXPECT_FLOAT_EQ(card->skill_Dis->fillAmount, 1);

  // A tenth in: the whole seconds still to run, rounded up; the cover a tenth less.
  engine.RunFrames(7, kStep);
  // Seven frames are about 0.117 s, past the first tenth but short of the second, and the expected
  // values use 0.1 because the clock moves in tenths. With a cooldown of 8 the text would be
  // ceil(7.9) = 8 and the cover 1 - 0.1 / 8 = 0.9875.
  EXPECT_EQ(card->skillClock->text, std::to_string(static_cast<int>(std::ceil(cooldown - 0.1))));
  EXPECT_NEAR(card->skill_Dis->fillAmount, 1 - 0.1 / cooldown, 1e-4);

  // Seven frames have already been spent. The tolerance is one tick of the clock plus one frame.
  EXPECT_NEAR(RunOutClock(), cooldown - 7 * kStep, 0.1 + kStep);
  EXPECT_EQ(card->skillClock->text, "");
  EXPECT_FLOAT_EQ(card->skill_Dis->fillAmount, 0);
}

TEST_F(EnemyCardTest, ACastDuringTheClockStartsItOver) {
  ASSERT_GT(heroId, 0);
  Cast(skillId, BuildBelong::Enemy);
  // One second in, well beyond the tolerance below: if the second cast were ignored, the clock
  // would stop about a second too early and the last check would fail.
  engine.RunFrames(60, kStep);
  Cast(skillId, BuildBelong::Enemy);
  EXPECT_EQ(card->skillClock->text, battle::FloatText(cooldown));
  EXPECT_NEAR(RunOutClock(), cooldown, 0.1 + kStep);
}

TEST(EnemyHeroPanel, ShowsAsManyCardsAsThereAreHeroes) {
  // Declared before the engine so that it is destroyed after it.
  engine::InMemoryServices services(3, AssetsDir());
  engine::Engine engine;
  auto* panel = UIEnemyHeroStatus::Build(engine.CreateObject("Root"), {0, 0, 300, 96}, {0, 100, 300, 96});
  // Covers no heroes, a few, and a longer list; the expected count is capped at kCardsPerSide, so
  // heroes beyond the last card are left out without an error.
  for (size_t heroes : {size_t{0}, size_t{2}, size_t{6}}) {
    SCOPED_TRACE(heroes);
    // The panel is shared by the three cases, so cards lit by the one before are switched off to
    // count only what SetInfo shows.
    for (EnemyHeroStatusItem* c : panel->enemyHero) c->GetGameObject()->SetActive(false);
    std::vector<battle::EnemyHeroData> list;
    // The test counts cards and never looks at who is on them, so the ids simply run up from 1000.
    for (size_t i = 0; i < heroes; ++i) list.emplace_back(1000 + static_cast<int>(i), 1, 1, BuildBelong::Enemy);
    UIEnemyHeroStatus::SetInfo(panel->enemyHero, list);
    int shown = 0;
    for (EnemyHeroStatusItem* c : panel->enemyHero) shown += c->GetGameObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(std::min<size_t>(heroes, UIEnemyHeroStatus::kCardsPerSide)));
    // SetInfo is given the first list alone, so the second opponent's cards must stay hidden.
    for (EnemyHeroStatusItem* c : panel->yellowEnemyHero) EXPECT_FALSE(c->GetGameObject()->ActiveSelf());
  }
}

}  // namespace
}  // namespace siege::arena

namespace siege::arena {
namespace {

TEST(ArenaBannerName, FontShrinksUntilTheNameFitsOneLine) {
  struct Case {
    const char* name;
    float width, size;
  };
  // Short and empty names keep the full size. Six Chinese characters at 28 take 6 * 28 = 168,
  // exactly the width given, so a name may fill the line completely. Fifteen in 170 would need
  // about 11, so the size stops at the smallest font instead.
  for (const Case& c : {Case{"游客", 170, ArenaPlayerInfo::kNameFont}, Case{"", 170, ArenaPlayerInfo::kNameFont},
                        Case{"OwenStone", 162, 30}, Case{"诸葛孔明丞相", 168, 28},
                        Case{"一二三四五六七八九十一二三四五", 170, ArenaPlayerInfo::kSmallestNameFont}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(ArenaPlayerInfo::NameFontSize(c.name, c.width), c.size);
  }
}

}  // namespace
}  // namespace siege::arena
