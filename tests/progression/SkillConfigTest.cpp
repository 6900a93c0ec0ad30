/*
 * Tests how skill rows are parsed, looked up by level and turned into text. The fixture provides
 * small tables, and WriteTable replaces one of them before the lookups that depend on it. Some
 * cases expect a null result and others a ConfigError, and callers have to tell the two apart.
 */
#include "ProgressionFixture.h"
#include "core/ConfigError.h"
#include "engine/Log.h"

namespace siege::progression::testing {
namespace {

using SkillConfigTest = ProgressionTest;

TEST_F(SkillConfigTest, CellsAndLevelRules) {
  // The level rows are 1, 3, 2 in the file: the last row is level 2.
  struct Case {
    int skill;
    int level;
    bool found;
    int para1;
    float cd;
    int dataCount;
  } cases[] = {
      {1001, 1, true, 3, 12.5f, 2}, {1002, 1, true, 0, 8, 1},
      {3002, 3, true, 0, 0, 3},     {1001, 3, true, 4, 11, 2},
      {1001, 0, false, 0, 0, 0},    {1001, 9, true, 5, 10, 2},  // above the last row
  };
  // A level above the table gets the last row in file order, not the highest level: 1001 at level
  // 9 gives 5 and 10, while level 3 gives 4 and 11. Level 0 gives null.
  for (const Case& c : cases) {
    const SkillPropertyData* data = SkillConfig::GetSkillPropertyData(c.skill, c.level);
    ASSERT_EQ(data != nullptr, c.found) << c.skill << "@" << c.level;
    if (!data) continue;
    EXPECT_EQ(data->para1, c.para1) << c.skill << "@" << c.level;
    EXPECT_FLOAT_EQ(data->Cd, c.cd) << c.skill << "@" << c.level;
    EXPECT_EQ(data->dataCount, c.dataCount) << c.skill << "@" << c.level;
  }
  // Asking for property data of this skill throws, while an unknown id in GetSkill on the next
  // line gives null.
  EXPECT_THROW(SkillConfig::GetSkillPropertyData(2005, 1), core::ConfigError);
  EXPECT_EQ(SkillConfig::GetSkill(9999), nullptr);
  ASSERT_NE(SkillConfig::GetSkill(1001), nullptr);
  EXPECT_EQ(SkillConfig::GetSkill(1001)->SkillExecuteType, 3);
  EXPECT_EQ(SkillConfig::GetAllSkill().size(), 2u);  // 1002 has rarity 0
  EXPECT_STREQ(ToString(SkillType::海皇之怒), "海皇之怒");
}

TEST_F(SkillConfigTest, StrengthFollowsThePlayersSoldierPower) {
  // Sets the soldier power to 120 so that the amounts below can be worked out by hand.
  WriteTable("士兵升级表.csv",
             "Level,bubing_Power,bubing_Cost,qibing_Power,qibing_Cost\nd\nt\n1,120,1,1,1\n");
  const SkillData& skill = *SkillConfig::GetSkill(1001);
  EXPECT_EQ(skill.GetDescription(HeroLevel::Create(1, 40)), "造成360兵力伤害");              // 120 x 3
  EXPECT_EQ(SkillConfig::GetSkillPropertyData(3002, 1)->GetNextLevelDesription(), "12.0K");  // 120 x 100
}

TEST_F(SkillConfigTest, ABadCellCostsOnlyTheRestOfItsRow) {
  engine::LogCapture log;
  // In the level 1 row the bad cell belongs to 1001, so the cell of 1002 after it is not read
  // either. The level 2 row is still read in full.
  WriteTable("Tavrik-技能升级.csv", "level,1001,1002\nd\nt\n1,x|3,8\n2,4|5,6\n");
  EXPECT_EQ(SkillConfig::GetSkillPropertyData(1001, 2)->para1, 4);
  EXPECT_THROW(SkillConfig::GetSkillPropertyData(1002, 1), core::ConfigError);  // skipped after the bad cell
  EXPECT_TRUE(log.Contains("错误,1"));
  // This second write has to replace a table that was already read above, or the lookup would
  // still succeed. Here the level cell itself is unreadable in both rows.
  WriteTable("Tavrik-技能升级.csv", "level,1001\nd\nt\nx,1|3\ny,4|5\n");  // two rows left at level 0
  EXPECT_THROW(SkillConfig::GetSkill(1001), core::ConfigError);
}

}  // namespace
}  // namespace siege::progression::testing
