/*
 * Checks how table text becomes level rows and soldier values: which cells are read as they stand,
 * which values are derived or replaced, and which mistakes stop the reading. Row() writes one
 * level line with good defaults, so a case states only the cells it changes, and Tables() puts the
 * header above it and adds the soldier table. The last test reads the shipped asset folder
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigError.h"
#include "engine/Log.h"
#include "legacy/combat/CombatValue.h"

namespace siege::legacy {
namespace {

// Row() writes its cells in this column order, so the two must be changed together.
const char* kHeader =
    "难度,关卡level,Boss_id,Boss放大倍数,主将_A,副将1_A,副将2_A,主将_B,副将1_B,副将2_B,AI等级_A,AI皮肤序列_A,"
    "AI等级_B,AI皮肤序列_B,游戏模式,敌人数量,机关index,机关速度,场景皮肤,场景icon,建议战力,胜利奖励,失败奖励,"
    "角标文字,底部文字,显示图标,Boss属性\n";
// The gap between levels 1 and 5 is what the at-or-below lookup is tested on.
const char* kSoldiers =
    "等级,战士攻击,战士血量,弓箭攻击,弓箭血量,骑兵攻击,骑兵血量,法师攻击,法师血量\n"
    "1,10,100,14,60,12,100,18,50\n"
    "5,20,200,28,120,24,200,36,100\n";

// One level row; the cells a case changes come in as text.
std::string Row(int level, const std::string& boss = "\"100,1000\"", const std::string& model = "0",
                const std::string& obstacle = "0", const std::string& heroA = "\"101,1,1\"",
                const std::string& kinds = "0|1", const std::string& advice = "-1") {
  // Cells that hold commas, such as the boss and hero cells, must arrive already wrapped in
  // quotes, or they would split into extra columns.
  return "1," + std::to_string(level) + ",0,1," + heroA + ",,,\"201,1,1\",\"202,2,3\",,1," + kinds + ",1,0," +
         model + ",1," + obstacle + ",1,0,1," + advice + ",\"1,100\",\"1,20\",,,1," + boss + "\n";
}

ArmyTables Tables(const std::string& rows) { return ArmyTables::FromText(kHeader + rows, kSoldiers); }

// An obstacle cell of 0 is filled in from the level, while 7 is kept. The scene skin runs 1, 2, 3
// and starts over: level 4 gives 1, 35 gives 2 and 36 gives 3. A boss cell with one part falls
// back to 100 and 1000 as a whole, but "x,9000" loses only its attack, which becomes 0, and keeps
// the 9000.
TEST(ArmyTablesTest, LevelRowsAndWhatIsDerivedFromThem) {
  engine::LogCapture quiet;
  const struct {
    const char* name;
    std::string row;
    int level;
    int obstacleSkin, sceneSkin, bossAttack, bossHp;
    bool bossLevel;
  } cases[] = {
      {"obstacle 102 at 36", Row(36), 36, 102, 3, 100, 1000, false},
      {"obstacle 101 at 35", Row(35), 35, 101, 2, 100, 1000, false},
      {"obstacle 100 at 34", Row(34), 34, 100, 1, 100, 1000, false},
      {"obstacle d at 19", Row(19), 19, 1, 1, 100, 1000, false},
      {"obstacle kept", Row(4, "\"100,1000\"", "0", "7"), 4, 7, 1, 100, 1000, false},
      {"boss cell", Row(1, "\"250,9000\"", "1"), 1, 1, 1, 250, 9000, true},
      {"boss cell alone", Row(2, "250"), 2, 2, 2, 100, 1000, false},
      {"boss attack not a number", Row(3, "\"x,9000\""), 3, 3, 3, 0, 9000, false},
  };
  for (const auto& c : cases) {
    ArmyTables t = Tables(c.row);
    // Stops here when the row was not read, because at() below would throw.
    ASSERT_EQ(t.levels.count(c.level), 1u) << c.name;
    const GameValue& v = t.levels.at(c.level);
    EXPECT_EQ(v.ObstacleSkin, c.obstacleSkin) << c.name;
    EXPECT_EQ(v.SceneSkin, c.sceneSkin) << c.name;
    EXPECT_EQ(v.BossAttack, c.bossAttack) << c.name;
    EXPECT_EQ(v.BossHp, c.bossHp) << c.name;
    EXPECT_EQ(v.BossLevel, c.bossLevel ? progression::HeroLevel::One : progression::HeroLevel::Zero) << c.name;
  }
  const GameValue v = Tables(Row(1)).levels.at(1);
  // An advice cell of -1 reads as no text at all.
  EXPECT_EQ(v.AdviceLevel, "");
  // Empty hero cells add no entry, so A has one hero and B has two.
  ASSERT_EQ(v.AHero.size(), 1u);
  EXPECT_EQ(v.AHero[0].HeroId, 101);
  ASSERT_EQ(v.BHero.size(), 2u);
  // "202,2,3" is the hero id followed by the two parts of the level.
  EXPECT_EQ(v.BHero[1].Level, progression::HeroLevel::Create(2, 3));
  EXPECT_EQ(v.SoldierKinds(CountryType::Deity),
            (std::vector<SoldierType>{SoldierType::SoldierTypeA, SoldierType::SoldierTypeB}));
  // Three bad requests, two kinds of answer: a hero cell with only two parts and an index past the
  // last hero give an empty result, but asking for the Human side throws.
  EXPECT_FALSE(GameValue::HeroInfo::Create("101,1"));
  EXPECT_FALSE(v.GetHeroInfo(CountryType::Deity, 1));
  EXPECT_THROW(v.GetHeroInfo(CountryType::Human, 0), std::invalid_argument);
  ASSERT_EQ(v.RewardWin.size(), 1u);
  // "1,100" is a single reward whose second part is the count.
  EXPECT_EQ(v.RewardWin[0].count(), 100);
}

TEST(ArmyTablesTest, BadRowsFailNamingTheCell) {
  engine::LogCapture quiet;
  const struct {
    const char* name;
    std::string rows;
    const char* column;
  } cases[] = {
      {"two rows for one level", Row(1) + Row(1), "关卡level"},
      {"a hero part not a number", Row(1, "\"100,1000\"", "0", "0", "\"101,x,1\""), "主将_A"},
      {"a soldier kind out of range", Row(1, "\"100,1000\"", "0", "0", "\"101,1,1\"", "0|7"), "AI皮肤序列_A"},
      {"a soldier kind not a number", Row(1, "\"100,1000\"", "0", "0", "\"101,1,1\"", "a"), "AI皮肤序列_A"},
  };
  for (const auto& c : cases) {
    // Caught by hand because the column named in the error is the point of the test; a row that is
    // read without complaint reaches ADD_FAILURE.
    try {
      Tables(c.rows);
      ADD_FAILURE() << c.name << ": read";
    } catch (const core::ConfigError& e) {
      EXPECT_EQ(e.Column(), c.column) << c.name << ": " << e.what();
    }
  }
  // A required column missing fails the level.
  EXPECT_THROW(ArmyTables::FromText("关卡level,难度\n1,1\n", kSoldiers), core::ConfigError);
  // Soldier values are strict.
  EXPECT_THROW(ArmyTables::FromText(kHeader + Row(1), "等级,战士攻击\n1,10\n"), core::ConfigError);
}

TEST(ArmyTablesTest, SoldierValuesOfALevelAreTheRowAtOrBelowIt) {
  ArmyTables t = Tables(Row(1));
  EXPECT_EQ(t.ValuesAt(1).soldierTypeA_Attack, 10);
  // Level 4 has no row and falls back to row 1; level 9 lies past the end and takes row 5. Level 0
  // has nothing below it and throws.
  EXPECT_EQ(t.ValuesAt(4).soldierTypeA_Attack, 10);
  EXPECT_EQ(t.ValuesAt(9).soldierTypeA_Attack, 20);
  EXPECT_THROW(t.ValuesAt(0), std::out_of_range);
  // Type B reads the 弓箭 columns, 28 and 120 at level 5. A hero has no columns here, so its request
  // throws.
  const MilitaryStrength archer = t.ValuesAt(5).StrengthOf(SoldierType::SoldierTypeB);
  EXPECT_EQ(archer.AttackDefault, Unit::FromInt(28));
  EXPECT_EQ(archer.BloodDefault, Unit::FromInt(120));
  EXPECT_THROW(t.ValuesAt(5).StrengthOf(SoldierType::Hero), std::invalid_argument);
}

TEST(ArmyTablesTest, TheShippedTablesHaveNoProblems) {
  const core::Problems problems = ArmyTables::Validate(SIEGE_SOURCE_DIR "/assets");
  // Prints each problem as its own failure, so one run shows them all.
  for (const auto& p : problems) ADD_FAILURE() << core::FormatProblem(p);
  EXPECT_TRUE(ArmyTables::Validate("/nonexistent").size() == 2u) << "both tables named when missing";
}

}  // namespace
}  // namespace siege::legacy
