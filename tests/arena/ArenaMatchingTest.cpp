/*
 * Checks how an arena opponent is drawn and how the drawn match reaches the battle. The score
 * decides the opponents' dan, the stored streak picks one of three weight rows, and the seeded
 * random draws a grade from that row. SetPVPEnemyDatas replaces the current match, while EnterGame
 * fixes the one to be played, which the battle scene's hook later writes into the section. One
 * group of tests swaps the weight table for its own rows to reach uneven and empty weights.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "arena/ArenaFixture.h"
#include "arena/ArenaResultWiring.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/SectionData.h"
#include "battle/data/records/RankDanData.h"
#include "battle/scene/ExpeditionSceneMgr.h"
#include "engine/Engine.h"

namespace siege::arena {
namespace {

using battle::MatchingState;
using battle::RankDan;

class ArenaMatchingTest : public testing::ArenaTest {
 protected:
  ~ArenaMatchingTest() override {
    // The hook is static, so it has to be removed before another test loads a battle scene.
    battle::ExpeditionSceneMgr::preparePVPSection = nullptr;
    battle::BattleEntry::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
  }
  static int ScoreOf(RankDan dan) { return battle::ExpeditionConfig::GetDanData(dan)->lowestScore; }
};

TEST_F(ArenaMatchingTest, StreakPicksTheMatchingRule) {
  struct Case {
    int streak;
    MatchingState state;
  };
  // The special rules need three in a row: 2 and -2 still give the normal rule, 3 and -3 leave it.
  for (const Case& c :
       {Case{3, MatchingState::连胜}, Case{2, MatchingState::正常}, Case{0, MatchingState::正常},
        Case{-2, MatchingState::正常}, Case{-3, MatchingState::连败}}) {
    SCOPED_TRACE(c.streak);
    store_.SetInt(ArenaMatchingInfoManager::PREFSKEY_RANK_WIN_TIME, c.streak);
    EXPECT_EQ(ArenaMatchingInfoManager::matchingState(), c.state);
  }
}

TEST_F(ArenaMatchingTest, OpponentsTakeThePlayersDanAndAGradeByTheStreak) {
  struct Case {
    const char* name;
    RankDan dan;
    int streak;
    int minGrade, maxGrade;
  };
  // Weights of the shipped rules: 正常 10/30/30/20/10, 连败 40/35/15/8/2, 连胜 2/8/20/35/35.
  for (const Case& c : {Case{"normal", RankDan::黄金3, 0, 1, 5}, Case{"losing", RankDan::白银1, -4, 1, 5},
                        Case{"winning", RankDan::王者5, 5, 1, 5}}) {
    SCOPED_TRACE(c.name);
    random_.Seed(11);
    // One point above the dan's lowest score, so the player is inside the band and never at zero,
    // where the grade is not drawn by weight.
    SetScore(ScoreOf(c.dan) + 1);
    store_.SetInt(ArenaMatchingInfoManager::PREFSKEY_RANK_WIN_TIME, c.streak);
    std::map<int, int> grades;
    for (int i = 0; i < 400; ++i) {
      ArenaMatchingInfoManager::SetPVPEnemyDatas(1);
      const auto& opponents = ArenaMatchingInfoManager::GetPVPEnemyDatas();
      ASSERT_EQ(opponents.size(), 1u);
      EXPECT_EQ(opponents[0].rank, c.dan);
      EXPECT_FALSE(ArenaMatchingInfoManager::GetName(0).empty());
      ++grades[opponents[0].Grade];
    }
    EXPECT_GE(grades.begin()->first, c.minGrade);
    EXPECT_LE(grades.rbegin()->first, c.maxGrade);
    // The streak moves the draw: more easy opponents while losing, hard ones while winning.
    const int easy = grades[1] + grades[2], hard = grades[4] + grades[5];
    // Grades 1 and 2 weigh 40 + 35 of 100 here, about 300 of 400 draws; grades 4 and 5 on a
    // winning streak weigh 70, about 280. The limit of 250 leaves room for chance, and the fixed
    // seed makes the outcome repeatable.
    if (c.streak < -2) {
      EXPECT_GT(easy, 250) << easy;
    }
    if (c.streak > 2) {
      EXPECT_GT(hard, 250) << hard;
    }
  }
}

TEST_F(ArenaMatchingTest, SameSeedSameMatch) {
  SetScore(ScoreOf(RankDan::钻石2));
  auto match = [&] {
    // Reseeding inside the lambda starts both calls from the same random state; the score and
    // streak stay as they were.
    random_.Seed(5);
    ArenaMatchingInfoManager::SetPVPEnemyDatas(2);
    // Both grades are packed into one number, so 3 and 5 give 35 and swapped grades would not
    // compare equal.
    return std::make_pair(ArenaMatchingInfoManager::GetName(0) + "/" + ArenaMatchingInfoManager::GetName(1),
                          ArenaMatchingInfoManager::GetPVPEnemyDatas()[0].Grade * 10 +
                              ArenaMatchingInfoManager::GetPVPEnemyDatas()[1].Grade);
  };
  EXPECT_EQ(match(), match());
}

TEST_F(ArenaMatchingTest, NoScoreMeansGradeOneAndAnEnglishName) {
  SetScore(0);
  // A winning streak would favour the hard grades, which shows that a score of zero overrides the
  // streak.
  store_.SetInt(ArenaMatchingInfoManager::PREFSKEY_RANK_WIN_TIME, 5);
  for (int i = 0; i < 20; ++i) {
    ArenaMatchingInfoManager::SetPVPEnemyDatas(1);
    EXPECT_EQ(ArenaMatchingInfoManager::GetPVPEnemyDatas()[0].Grade, 1);
    EXPECT_EQ(ArenaMatchingInfoManager::GetPVPEnemyDatas()[0].rank, RankDan::青铜1);
    const std::string name = ArenaMatchingInfoManager::GetName(0);
    ASSERT_FALSE(name.empty());
    // In UTF-8 a byte below 0x80 is ASCII, whereas a Chinese character starts with a higher one.
    EXPECT_LT(static_cast<unsigned char>(name[0]), 0x80) << name;
  }
}

// Tables with other matching weights.
class ArenaWeightsTest : public ArenaMatchingTest {
 protected:
  // Loads a copy of the shipped tables in which only the matching weights differ. normalRow is the
  // complete line for state 1, its number included; the losing and winning rows keep their usual
  // weights.
  void LoadRules(const std::string& normalRow) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("arena_weights_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tables");
    const std::filesystem::path shipped = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "tables";
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      std::filesystem::copy_file(entry.path(), root / "tables" / entry.path().filename());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load reads the file. Three heading lines come first: column names, labels and types.
    std::ofstream(root / "tables" / std::filesystem::path(u8"pvp匹配权重表.csv"), std::ios::trunc)
        << "state,level1,level2,level3,level4,level5\n匹配状态,1,2,3,4,5\nint,int,int,int,int,int\n"
        << normalRow << "\n2,40,35,15,8,2\n3,2,8,20,35,35\n";
    battle::ExpeditionConfig::LoadFrom(root / "tables");
    // Works only because LoadFrom has read the tables by now; nothing stays on disk for a later
    // read.
    std::filesystem::remove_all(root);
  }
};

TEST_F(ArenaWeightsTest, WeightsShortOfNinetyNineDrawOverWhatIsThere) {
  struct Case {
    const char* name;
    std::string row;
    std::map<int, bool> possible;  // grade -> may be drawn
  };
  // A row need not add up to 100: with 5 and 5 the draw runs over 10, and grades 2 and 4 come
  // equally often. With nothing to draw from, the grade falls back to 1.
  const Case cases[] = {
      {"all on grade 3", "1,0,0,100,0,0", {{3, true}}},
      {"sum 10, grades 2 and 4", "1,0,5,0,5,0", {{2, true}, {4, true}}},
      {"sum 1 on grade 5", "1,0,0,0,0,1", {{5, true}}},
      {"all zero", "1,0,0,0,0,0", {{1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRules(c.row);
    SetScore(ScoreOf(RankDan::黄金1));
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) {
      ArenaMatchingInfoManager::SetPVPEnemyDatas(1);
      ++seen[ArenaMatchingInfoManager::GetPVPEnemyDatas()[0].Grade];
    }
    for (const auto& [grade, count] : seen) EXPECT_TRUE(c.possible.contains(grade)) << "grade " << grade;
    // Together with the loop above this demands exactly the possible grades. At even odds, 200
    // draws practically cannot miss one of two.
    EXPECT_EQ(seen.size(), c.possible.size());
  }
}

TEST_F(ArenaMatchingTest, TheBattlePlaysTheEnteredMatchNotALaterOne) {
  InstallIntoBattleScene();
  engine::Engine world;  // EnterGame asks its scene manager for the battle scene
  SetScore(ScoreOf(RankDan::黄金2));
  // Refused without a match, and a refused entry must not count as a battle played.
  EXPECT_FALSE(ArenaMatchingInfoManager::EnterGame());  // nothing matched yet
  EXPECT_EQ(ArenaMatchingInfoManager::ArenaTimes(), 0);

  ArenaMatchingInfoManager::SetPVPEnemyDatas(2);
  // Kept as copies, because the second draw below replaces the current match.
  const std::vector<battle::PVPEnemyData> shown = ArenaMatchingInfoManager::GetPVPEnemyDatas();
  const std::string first = ArenaMatchingInfoManager::GetName(0),
                    second = ArenaMatchingInfoManager::GetName(1);
  ASSERT_TRUE(ArenaMatchingInfoManager::EnterGame());
  EXPECT_EQ(ArenaMatchingInfoManager::ArenaTimes(), 1);
  EXPECT_EQ(store_.GetInt(ArenaMatchingInfoManager::ARENA_TIMES), 1);
  EXPECT_TRUE(ArenaManager::autoChooseArena);
  EXPECT_EQ(battle::BattleEntry::GetLevelID(), 1);
  EXPECT_EQ(battle::BattleEntry::GetSectionType(), battle::SectionType::PVP);

  // A new match drawn before the scene starts (the dan changed too).
  SetScore(ScoreOf(RankDan::王者1));
  ArenaMatchingInfoManager::SetPVPEnemyDatas(2);
  EXPECT_EQ(ArenaMatchingInfoManager::GetPVPEnemyDatas()[0].rank, RankDan::王者1);

  battle::SectionData* section = battle::ExpeditionConfig::GetSection(1, battle::SectionType::PVP);
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(battle::ExpeditionSceneMgr::preparePVPSection);
  // Runs the hook by hand in place of a scene start. It must fill the section from the match fixed
  // by EnterGame, not from the 王者1 one drawn since.
  battle::ExpeditionSceneMgr::preparePVPSection(*section);
  ASSERT_EQ(section->enemyAIDatas.size(), 2u);
  EXPECT_EQ(section->enemyAIDatas[0].BuildBelong, battle::BuildBelong::Enemy);
  EXPECT_EQ(section->enemyAIDatas[1].BuildBelong, battle::BuildBelong::YellowEnemy);
  EXPECT_EQ(section->enemyAIDatas[0].AILevelType, shown[0].AItype);
  EXPECT_EQ(section->enemyAIDatas[1].AILevelType, shown[1].AItype);
  EXPECT_EQ(section->winreward.size(), shown[0].winreward.size());
  for (const battle::EnemyHeroData& hero : section->EnemyHeros) {
    // The first opponent plays as Enemy and the second as YellowEnemy, so a hero's side tells
    // which row its star grade came from.
    const battle::PVPEnemyData& row = shown[hero.BuildBelong == battle::BuildBelong::Enemy ? 0 : 1];
    EXPECT_EQ(hero.HeroLevel.Grade, row.general_star_range);
  }
  // Asked by side, the names also belong to the entered match, though the current one has changed.
  EXPECT_EQ(ArenaMatchingInfoManager::GetName(battle::BuildBelong::Enemy), first);
  EXPECT_EQ(ArenaMatchingInfoManager::GetName(battle::BuildBelong::YellowEnemy), second);
  EXPECT_EQ(ArenaMatchingInfoManager::GetName(battle::BuildBelong::Player), ArenaManager::GetPlayerName());
}

}  // namespace
}  // namespace siege::arena
