/*
 * Checks the three military tables directly: soldier powers, building bonuses and awakening costs
 * with their texts. Lookups are compared with rows of the fixture tables, both inside the level
 * range and outside it, where some calls clamp, some return an empty or neutral value and some
 * throw. The last test replaces tables with broken ones to show that a bad table fails as a whole.
 */
#include "ProgressionFixture.h"
#include "core/ColorStringUtils.h"
#include "core/ConfigError.h"

namespace siege::progression::testing {
namespace {

using MilitaryTablesTest = ProgressionTest;

TEST_F(MilitaryTablesTest, SoldierPowerByKindAndLevel) {
  // Power is clamped to the table's ends, so level 99 reads row 10 and level 0 reads row 1.
  // Building kinds have no soldier power and give 1 at any level tried here.
  struct Case {
    MilitaryKind kind;
    int level;
    int power;
  } cases[] = {
      {MilitaryKind::LowSoldier, 3, 103},  {MilitaryKind::HighSoldier, 3, 202},
      {MilitaryKind::LowBarracks, 3, 1},   {MilitaryKind::Turret, 7, 1},
      {MilitaryKind::HighBarracks, 7, 1},  {MilitaryKind::LowSoldier, 99, 110},  // above the table: top row
      {MilitaryKind::HighSoldier, 0, 200},  // below the table (an enemy level of 0): first row
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoldierConfig::GetSoldierPower(HeroLevel::Create(1, c.level), c.kind), c.power)
        << static_cast<int>(c.kind) << " at " << c.level;
  EXPECT_TRUE(SoldierConfig::IsMaxLevel(10));
  EXPECT_FALSE(SoldierConfig::IsMaxLevel(9));
  // Unlike the power lookup, the row lookup is exact and gives nothing above the top level.
  EXPECT_FALSE(SoldierConfig::GetSoldierData(11).has_value());
  EXPECT_EQ(SoldierConfig::GetSoldierName(MilitaryKind::HighSoldier), "骑兵");
  EXPECT_FALSE(SoldierConfig::GetSoldierName(MilitaryKind::Turret).has_value());
}

TEST_F(MilitaryTablesTest, BuildingBonusesAndNames) {
  EXPECT_FLOAT_EQ(BuildingConfig::GetBuildProperty(HeroLevel::OnlyLevel(3), BuildKind::LowBarracks), 0.2f);
  EXPECT_FLOAT_EQ(BuildingConfig::GetBuildProperty(HeroLevel::OnlyLevel(3), BuildKind::HighBarracks), 0.4f);
  EXPECT_FLOAT_EQ(BuildingConfig::GetBuildProperty(HeroLevel::OnlyLevel(3), BuildKind::Turret), 0.6f);
  EXPECT_EQ(BuildingConfig::GetBuildProperty(HeroLevel::OnlyLevel(3), BuildKind::OccupyPoint), 0);
  // A level without a row counts as no bonus here, while GetData throws for the same level.
  EXPECT_EQ(BuildingConfig::GetBuildProperty(HeroLevel::OnlyLevel(42), BuildKind::Turret), 0);
  EXPECT_THROW(BuildingConfig::GetData(42), core::ConfigError);
  EXPECT_TRUE(BuildingConfig::IsMaxLevel(10));
  EXPECT_EQ(BuildingConfig::GetPropertyName(BuildKind::Turret), "攻击力");
  EXPECT_EQ(BuildingConfig::GetIconName(MilitaryKind::HighBarracks), "public_icon_qibingying");
  EXPECT_THROW(BuildingConfig::GetIconName(MilitaryKind::LowSoldier), std::out_of_range);
}

TEST_F(MilitaryTablesTest, AwakeningCostsAndTexts) {
  int cost = 0;
  int level = 0;
  UpGradeStarConfig::GetValue(MilitaryKind::Turret, 1, cost, level);
  EXPECT_EQ(cost, 140);
  EXPECT_EQ(level, 4);
  // Grade 3 has no row, so both outputs are overwritten with NoValue instead of keeping the 140
  // and 4 from the call before.
  UpGradeStarConfig::GetValue(MilitaryKind::HighBarracks, 3, cost, level);
  EXPECT_EQ(cost, UpGradeStarConfig::NoValue);
  EXPECT_EQ(level, UpGradeStarConfig::NoValue);
  EXPECT_TRUE(UpGradeStarConfig::IsCanAwake(MilitaryKind::LowSoldier, HeroLevel::Create(0, 3)));
  EXPECT_FALSE(UpGradeStarConfig::IsCanAwake(MilitaryKind::LowSoldier, HeroLevel::Create(0, 2)));
  // Level 10 would be high enough, but grade 7 has no row and so cannot awaken.
  EXPECT_FALSE(UpGradeStarConfig::IsCanAwake(MilitaryKind::LowSoldier, HeroLevel::Create(7, 10)));
  EXPECT_TRUE(UpGradeStarConfig::IsMaxGrade(MilitaryKind::LowSoldier, 2));
  EXPECT_FALSE(UpGradeStarConfig::IsMaxGrade(MilitaryKind::Turret, 1));

  EXPECT_EQ(UpGradeStarConfig::GetMilitaryDesc(MilitaryKind::LowSoldier, 0), "");
  EXPECT_EQ(UpGradeStarConfig::GetMilitaryDesc(MilitaryKind::LowSoldier, 2),
            "解甲：进攻骑兵营时，有几率降低骑兵营8%产兵速度");
  EXPECT_EQ(UpGradeStarConfig::GetMilitaryDesc(MilitaryKind::Turret, 1),
            "极速：攻击时有几率提高2.5%攻击速度");
  const engine::Color green = engine::Color::Rgb(0x56F339);
  // The arguments are the new value, then the old: 8 - 5 gives "+3", coloured first and then made
  // bold.
  const std::string plus = UpGradeStarConfig::GetCompareString(8, 5, green);
  EXPECT_EQ(plus, core::ColorStringUtils::Bold(core::ColorStringUtils::GetColorString("+3", green)));
  // With two grades, the text shows the old 5% followed by the gain, not the new 8%.
  EXPECT_EQ(UpGradeStarConfig::GetMilitaryDesc(MilitaryKind::LowSoldier, 2, 1, green),
            "解甲：进攻骑兵营时，有几率降低骑兵营5% " + plus + "%产兵速度");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(UpGradeStarConfig::GetMilitaryDesc(MilitaryKind::Turret, 2, 1, green).rfind("疾风：", 0), 0u);
}

TEST_F(MilitaryTablesTest, ARepeatedLevelFailsTheLoadForTheWholeRun) {
  WriteTable("建筑升级.csv",
             "Level,bubing_speed,bubing_Cost,qibing_speed,qibing_Cost,jianta_attack,jianta_Cost\nd\nt\n"
             "1,0,1,0,1,0,1\n1,0,1,0,1,0,1\n");
  // Both queries must throw: the failed first load may not leave half a table that later calls
  // would accept.
  EXPECT_THROW(BuildingConfig::IsMaxLevel(1), core::ConfigError);
  EXPECT_THROW(BuildingConfig::GetBuildProperty(HeroLevel::OnlyLevel(1), BuildKind::Turret),
               core::ConfigError);
  WriteTable("士兵升级表.csv", "Level,bubing_Power,bubing_Cost,qibing_Power,qibing_Cost\nd\nt\n1,x,1,1,1\n");
  try {
    SoldierConfig::GetSoldierData(1);
    FAIL() << "a bad cell must fail the load";
  } catch (const core::ConfigError& e) {
    EXPECT_EQ(e.Line(), 4);
    EXPECT_EQ(e.Column(), "bubing_Power");
  }
}

}  // namespace
}  // namespace siege::progression::testing
