/*
 * Feeds hand-built table rows to SectionData and PVPEnemyData and checks the fields, rewards,
 * heroes and AI entries that come out. The level tests start from one complete valid row and
 * change or drop single cells, so a different result can be traced to that cell. The opponent
 * tests build rows the same way, then hand the parsed opponents and a hero pool to SetPVPData,
 * which rewrites an already loaded section. Tests that draw random values install a seeded
 * generator through the scoped services first, which keeps their results repeatable.
 */
#include <gtest/gtest.h>

#include "battle/data/SectionData.h"
#include "battle/data/records/PVPEnemyData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"

namespace siege::battle {
namespace {

using core::RowMap;
using core::TableRow;

// Returned by value, so a test can edit its copy without affecting the others. Several
// expectations depend on these cells, such as ID 7 in the logged error and the 30 in para.
RowMap LevelRow() {
  return {{"ID", "7"},
          {"prefab", "Main_007"},
          {"prefab_type", "1"},
          {"chapterid", "2"},
          {"chaptername", "讨伐董卓"},
          {"main_map", "m"},
          {"battle_map", "b"},
          {"time", "180"},
          {"fight_time", "100"},
          {"fight_mul", "1.5"},
          {"mission_type", "2"},
          {"mission_des", "占领{0}秒"},
          {"para", "30|1"},
          {"winreward", "1,100|2,5"},
          {"losereward", "1,20"},
          {"roadName", "road_01"},
          {"boss", "0"},
          {"AIaction_pro", "20|30|50"},
          {"AIaction_rate", "4.5"},
          {"enemy_qorl_level", "3"},
          {"enemy_brastle_level", "2"},
          {"enemy_qorlbingying_level", "1"},
          {"enemy_brastlebingying_level", "0"},
          {"enemy_jianta_level", "1"},
          {"wujiang_kill_AIaction_level", "2"},
          {"wujiang_kill_AIaction_rate", "0.5"},
          {"AItype", "3"}};
}

struct HeroCase {
  // Becomes part of the generated test name, so it must be unique and use only characters
  // googletest accepts there, hence underscores instead of spaces.
  const char* name;
  const char* boss;
  // Expected heroes in cell order, each as id, grade, level.
  std::vector<std::array<int, 3>> heroes;
  bool logged;
};

class BossCellTest : public ::testing::TestWithParam<HeroCase> {};

// A piece with fewer than three parts ends the reading but keeps the heroes before it: "5,2,3|7"
// yields hero 5 and an error, while "5,2|7,1,1" yields none, because the valid second piece is
// never reached.
TEST_P(BossCellTest, ReadsHeroesUpToTheFirstMalformedPiece) {
  const HeroCase& c = GetParam();
  RowMap row = LevelRow();
  row["boss"] = c.boss;
  // Must exist before the section is built, since the error is logged during construction.
  engine::LogCapture log;
  SectionData s(TableRow(row), SectionType::Main);
  // Asserted rather than expected because the loop indexes EnemyHeros by the expected count.
  ASSERT_EQ(s.EnemyHeros.size(), c.heroes.size());
  for (size_t i = 0; i < c.heroes.size(); ++i) {
    EXPECT_EQ(s.EnemyHeros[i].HeroId, c.heroes[i][0]);
    EXPECT_EQ(s.EnemyHeros[i].HeroLevel.Grade, c.heroes[i][1]);
    EXPECT_EQ(s.EnemyHeros[i].HeroLevel.Level, c.heroes[i][2]);
    EXPECT_EQ(s.EnemyHeros[i].BuildBelong, BuildBelong::Enemy);
  }
  // Compared with the flag in both directions, so a clean cell that logs this error fails too.
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "关卡表敌人英雄配置错误:7"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Cells, BossCellTest,
                         ::testing::Values(HeroCase{"none", "0", {}, false},
                                           HeroCase{"two", "5,2,3|7,1,1", {{5, 2, 3}, {7, 1, 1}}, false},
                                           HeroCase{"short", "5,2", {}, true},
                                           HeroCase{"second_short", "5,2,3|7", {{5, 2, 3}}, true},
                                           HeroCase{"extra_parts_ignored", "5,2,3,9", {{5, 2, 3}}, false},
                                           HeroCase{"stops_at_first_bad", "5,2|7,1,1", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SectionDataTest, ReadsPlainColumnsRewardsAndTheEnemyAIEntry) {
  SectionData s(TableRow(LevelRow()), SectionType::Main);
  EXPECT_EQ(s.levelid, 7);
  EXPECT_EQ(s.mission_type, MissionType::OccupySpecific);
  EXPECT_FLOAT_EQ(s.fight_mul, 1.5f);
  ASSERT_EQ(s.winreward.size(), 2u);
  // Rewards are "type,count" pairs split by "|", so "1,100|2,5" gives a second reward of type 2,
  // Diamond, with count 5.
  EXPECT_EQ(s.winreward[1].rewardType(), economy::BonusType::Diamond);
  EXPECT_EQ(s.winreward[1].count(), 5);
  ASSERT_EQ(s.losereward.size(), 1u);
  ASSERT_EQ(s.enemyAIDatas.size(), 1u);
  const EnemyAIData& ai = s.enemyAIDatas[0];
  EXPECT_EQ(ai.BuildBelong, BuildBelong::Enemy);
  ASSERT_EQ(ai.AIaction_pro.size(), 3u);
  // The cell holds percentages and the field holds fractions: 20 becomes 0.2 and 50 becomes 0.5.
  EXPECT_FLOAT_EQ(ai.AIaction_pro[0], 0.2f);
  EXPECT_FLOAT_EQ(ai.AIaction_pro[2], 0.5f);
  EXPECT_EQ(ai.enemy_qorl_level, 3);
  EXPECT_EQ(ai.AILevelType, 3);
  EXPECT_FLOAT_EQ(ai.wujiang_kill_AIaction_rate, 0.5f);
  // A "|" in para is fine: the occupy clock reads the number before it.
  EXPECT_EQ(s.GetParaNumber(), 30.0f);
}

TEST(SectionDataTest, EmptyWinRewardIsOneRewardOfZeroGold) {
  RowMap row = LevelRow();
  row["winreward"] = "";
  SectionData s(TableRow(row), SectionType::Main);
  ASSERT_EQ(s.winreward.size(), 1u);
  EXPECT_EQ(s.winreward[0].rewardType(), economy::BonusType::Gold);
  EXPECT_EQ(s.winreward[0].count(), 0);
}

// The same row without losereward loads as Branch but throws as Main, so the section type decides
// whether the column is required.
TEST(SectionDataTest, BranchRowsHaveNoLossRewardColumn) {
  RowMap row = LevelRow();
  row.erase("losereward");
  SectionData branch(TableRow(row), SectionType::Branch);
  EXPECT_TRUE(branch.losereward.empty());
  EXPECT_EQ(branch.SectionType, SectionType::Branch);
  try {
    SectionData main(TableRow(row), SectionType::Main);
    FAIL() << "a main row without losereward must fail";
  } catch (const core::ConfigError& e) {
    EXPECT_EQ(e.Column(), "losereward");
  }
}

TEST(SectionDataTest, CellsThatDoNotParseNameTheirColumn) {
  struct Case {
    const char* column;
    const char* cell;
  };
  // A boss piece with three parts but a non-numeric one throws, unlike a piece that is too short,
  // which is only logged.
  for (const Case& c : {Case{"time", "abc"}, Case{"fight_mul", "fast"}, Case{"AIaction_pro", "20|x"},
                        Case{"winreward", "9,100"}, Case{"winreward", "1,ten"}, Case{"mission_type", "7"},
                        Case{"boss", "5,x,3"}}) {
    RowMap row = LevelRow();
    row[c.column] = c.cell;
    try {
      SectionData s(TableRow(row, "关卡表.csv", 4, 7), SectionType::Main);
      // Records the failure without leaving the loop, so the remaining cells are still tried.
      ADD_FAILURE() << c.column << "=" << c.cell << " was accepted";
    } catch (const core::ConfigError& e) {
      EXPECT_EQ(e.Column(), c.column);
      EXPECT_EQ(e.File(), "关卡表.csv");
      EXPECT_EQ(e.DataRow(), 4);
      EXPECT_EQ(e.Line(), 7);
    }
  }
}

TEST(SectionDataTest, EnemyAIDataOfASideWithoutEntryIsAllZero) {
  SectionData s(TableRow(LevelRow()), SectionType::Main);
  EnemyAIData yellow = s.GetEnemyAIData(BuildBelong::YellowEnemy);
  // The side reads Player, not the requested YellowEnemy, so callers can't treat it as an echo of
  // their argument.
  EXPECT_EQ(yellow.BuildBelong, BuildBelong::Player);
  EXPECT_TRUE(yellow.AIaction_pro.empty());
  EXPECT_EQ(yellow.AILevelType, 0);
  EXPECT_EQ(s.GetEnemyAIData(BuildBelong::Enemy).AILevelType, 3);

  RowMap row = LevelRow();
  // This one cell adds a second entry filled from the same AI columns, so both sides share AItype
  // 3 and the three probabilities.
  row["yellow_enemy"] = "1";
  SectionData withYellow(TableRow(row), SectionType::Main);
  EnemyAIData second = withYellow.GetEnemyAIData(BuildBelong::YellowEnemy);
  EXPECT_EQ(second.BuildBelong, BuildBelong::YellowEnemy);
  EXPECT_EQ(second.AILevelType, 3);
  EXPECT_EQ(second.AIaction_pro.size(), 3u);
}

// Ranges are "low,high". Equal ends such as "2,2" leave a single possible draw, so tests can
// expect exact levels despite the random generator.
RowMap OpponentRow(const char* levels) {
  return {{"rank", "黄金2"},
          {"grade", "3"},
          {"general1", "0,101"},
          {"general2", "0,0|0,101"},
          {"general3", "0,0"},
          {"general4", "0,0"},
          {"general_star_range", "4"},
          {"general_level_range", levels},
          {"enemy_level_range", "2,2"},
          {"build_level_range", "5,5"},
          {"AItype", "2"},
          {"AIaction_pro", "50|25"},
          {"AIaction_rate", "3"},
          {"wujiang_kill_AIaction_level", "2"},
          {"wujiang_kill_AIaction_rate", "0.7"},
          {"winreward", "4,30|5,10"},
          {"losereward", "4,-5"}};
}

TEST(SectionDataTest, SetPVPDataReplacesHeroesAndEntriesPerOpponent) {
  engine::Random random(7);
  engine::Services services = engine::Services::Current();
  // The services hold a raw pointer, so the generator is declared before the scope object and
  // outlives it.
  services.random = &random;
  engine::ScopedServices scoped(services);
  // The first callable lists hero ids for a rarity, the second lists all ids. Rarity 1 offers two
  // heroes, leaving room for two different picks.
  PVPHeroPool pool{[](int rare) {
                     return rare == 1 ? std::vector<int>{101, 102} : std::vector<int>{201};
                   },
                   [] {
                     return std::vector<int>{101, 102, 201, 301};
                   }};
  RowMap row1 = OpponentRow("10,10");
  RowMap row2 = OpponentRow("20,20");
  // Braces are needed: with parentheses this would declare a function taking a TableRow.
  PVPEnemyData first{TableRow(row1)};
  PVPEnemyData second{TableRow(row2)};
  EXPECT_FLOAT_EQ(first.AIaction_pro[0], 0.5f);
  EXPECT_FLOAT_EQ(first.AIaction_pro[1], 0.25f);

  SectionData arena(TableRow(LevelRow()), SectionType::PVP);
  arena.SetPVPData({&first, &second}, pool);
  ASSERT_EQ(arena.enemyAIDatas.size(), 2u);
  // Sides follow the order of the pointers: the first opponent becomes Enemy, the second
  // YellowEnemy.
  EXPECT_EQ(arena.enemyAIDatas[0].BuildBelong, BuildBelong::Enemy);
  EXPECT_EQ(arena.enemyAIDatas[1].BuildBelong, BuildBelong::YellowEnemy);
  // The level row had 3 and 1 in these columns, so 2 and 5 show that the opponent's ranges
  // replaced them.
  EXPECT_EQ(arena.enemyAIDatas[0].enemy_qorl_level, 2);
  EXPECT_EQ(arena.enemyAIDatas[0].enemy_jianta_level, 5);
  // Two heroes per opponent (slots 1 and 2 always draw), distinct within one.
  ASSERT_EQ(arena.EnemyHeros.size(), 4u);
  EXPECT_EQ(arena.EnemyHeros[0].BuildBelong, BuildBelong::Enemy);
  EXPECT_EQ(arena.EnemyHeros[0].HeroLevel.Level, 10);
  EXPECT_EQ(arena.EnemyHeros[0].HeroLevel.Grade, 4);
  EXPECT_NE(arena.EnemyHeros[0].HeroId, arena.EnemyHeros[1].HeroId);
  EXPECT_EQ(arena.EnemyHeros[3].BuildBelong, BuildBelong::YellowEnemy);
  EXPECT_EQ(arena.EnemyHeros[3].HeroLevel.Level, 20);
  EXPECT_EQ(arena.winreward[0].count(), 30);
  // rfind from position 0 returns 0 only when the text is a prefix, so this is a starts-with
  // check. The row's own prefab was Main_007.
  EXPECT_EQ(arena.prefab.rfind("1v1_level", 0), 0u);

  // A second call must start over. Appending would leave three entries and six heroes.
  arena.SetPVPData({&first}, pool);
  EXPECT_EQ(arena.enemyAIDatas.size(), 1u);
  EXPECT_EQ(arena.EnemyHeros.size(), 2u);
}

TEST(PVPEnemyDataTest, RangesAreInclusiveAndCheckedAtLoad) {
  engine::Random random(3);
  engine::Services services = engine::Services::Current();
  services.random = &random;
  engine::ScopedServices scoped(services);
  EXPECT_EQ(PVPEnemyData::GetRandomValue("3,3"), 3);
  bool low = false, high = false;
  // With both ends equally likely, 200 draws would miss one about once in 2^199 runs, and the
  // fixed seed makes the outcome the same each time.
  for (int i = 0; i < 200; ++i) {
    int v = PVPEnemyData::GetRandomValue("1,2");
    ASSERT_TRUE(v == 1 || v == 2);
    low |= v == 1;
    high |= v == 2;
  }
  EXPECT_TRUE(low && high);
  // A range with one number has no upper end and is rejected on construction, before any draw.
  RowMap bad = OpponentRow("10");
  EXPECT_THROW(PVPEnemyData{TableRow(bad)}, core::ConfigError);
  RowMap badDan = OpponentRow("1,2");
  badDan["rank"] = "黄金9";
  EXPECT_THROW(PVPEnemyData{TableRow(badDan)}, core::ConfigError);
}

TEST(PVPEnemyDataTest, ASlotOfZeroWeightsNeverGetsAHero) {
  engine::Random random(11);
  engine::Services services = engine::Services::Current();
  services.random = &random;
  engine::ScopedServices scoped(services);
  PVPHeroPool pool{[](int) { return std::vector<int>{101}; }, [] { return std::vector<int>{101}; }};
  // The pool does offer hero 101, so a result of 0 comes from the weights and not from a lack of
  // candidates.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(PVPEnemyData::GetRandomHero({}, {0, 0, 0}, pool), 0);
}

}  // namespace
}  // namespace siege::battle
