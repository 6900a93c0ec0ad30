/*
 * Follows an arena match from the search into the battle scene and checks that the opponent shown
 * is the one fought. A session is advanced to the end of its search, its enemy data is kept aside,
 * and EnterGame starts the scene change. A second session then draws a new match before the scene
 * begins, which must not alter the one already entered. The battle section is compared with the
 * data kept aside.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "arena/ArenaManager.h"
#include "arena/ArenaMatchingInfoManager.h"
#include "arena/ArenaResultWiring.h"
#include "arena/MatchingSession.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/BattleFeedback.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/RankDanData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "battle/view/BattleScenes.h"
#include "battle_heroes/BattleHeroesWiring.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "shell/ShellScene.h"

using namespace siege;

namespace {

// The arena battle entered as the matching popup enters it, in the real
// battle scene with the heroes' parts plugged in.
class ArenaBattleEntryTest : public ::testing::Test, public shell::testing::ShellScene {
 protected:
  // The base class is built before this body runs, so the engine is there for the scene
  // registrations. The reset comes first because the managers are static and may hold values from
  // an earlier test.
  ArenaBattleEntryTest() {
    Reset();
    battle::ExpeditionConfig::LoadFromAssets(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
    battle::BattleScenes::Register(engine);
    engine.Scenes().Register("merge", [](engine::Engine& e) { e.CreateObject("Home"); });
    battle_heroes::InstallIntoBattleScene();
    arena::InstallIntoBattleScene();
  }
  ~ArenaBattleEntryTest() override {
    // The hook is static and outlives this fixture, so it is cleared before the next test can
    // enter a battle.
    battle::ExpeditionSceneMgr::preparePVPSection = nullptr;
    Reset();
  }
  static void Reset() {
    battle::BattleEntry::ResetForTests();
    battle::BattleFeedback::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
    economy::PlayerAssetsManager::ResetForTests();
    arena::ArenaMatchingInfoManager::ResetForTests();
    arena::ArenaManager::autoChooseArena = false;
  }
};

TEST_F(ArenaBattleEntryTest, TheBattleFieldsTheOpponentThePopupShowed) {
  const battle::RankDanData* gold = battle::ExpeditionConfig::GetDanData(battle::RankDan::黄金1);
  // A score 20 above the dan's lowest places the player inside 黄金1 and not on its border.
  store.SetInt(economy::PlayerAssetsManager::PrefDan, gold->lowestScore + 20);
  arena::ArenaManager::UpdateMatchTime();
  arena::MatchingSession session(1);
  // Advancing by the longest search time ends the search in one step, without running frames.
  session.Advance(arena::MatchingSession::kMaxSearchSeconds);
  // Kept by value, because the later session replaces what the manager holds and a reference would
  // then show the new opponent.
  const battle::PVPEnemyData shown = arena::ArenaMatchingInfoManager::GetPVPEnemyDatas().at(0);
  ASSERT_TRUE(session.EnterGame());
  // Entering has used one of the five matches.
  EXPECT_EQ(arena::ArenaManager::GetCurrentTime(), 4);
  // A popup opened again before the scene starts draws another match.
  arena::MatchingSession later(1);
  // The scene change takes effect while frames run, so the active scene is read only after them.
  Frames(2);
  ASSERT_EQ(engine.Scenes().ActiveSceneName(), battle::ExpeditionManager::ArenaSceneName);
  battle::ExpeditionSceneMgr* scene = battle::ExpeditionSceneMgr::Instance;
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->errorText.empty()) << scene->errorText;
  const battle::SectionData* section = scene->OnGetCurrentSectionData();
  ASSERT_EQ(section->enemyAIDatas.size(), 1u);
  EXPECT_EQ(section->enemyAIDatas[0].BuildBelong, battle::BuildBelong::Enemy);
  EXPECT_EQ(section->enemyAIDatas[0].AILevelType, shown.AItype);
  EXPECT_FALSE(section->EnemyHeros.empty());
  for (const battle::EnemyHeroData& hero : section->EnemyHeros)
    EXPECT_EQ(hero.HeroLevel.Grade, shown.general_star_range);
  // Position 0 makes this a prefix test: the map must be one of the 1v1 levels, whichever was
  // picked.
  EXPECT_EQ(section->prefab.rfind("1v1_level", 0), 0u) << section->prefab;
  EXPECT_EQ(arena::ArenaMatchingInfoManager::GetName(battle::BuildBelong::Enemy), session.Slots()[0].name);
  // Lets the battle run for a while, so the picture shows it under way.
  Seconds(12);
  EXPECT_TRUE(Screenshot("arena_battle_matched.png"));
}

}  // namespace
