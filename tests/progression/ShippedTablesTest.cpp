/*
 * Checks the shipped tables themselves, first through the game's own readers and then through the
 * validator. The fixture copies the tables into the place the progression code reads in tests, so
 * the first test sees real data through the normal lookups. The second test passes the source
 * assets folder straight to the validator and turns each problem into a failure.
 */
#include <fstream>

#include "ProgressionFixture.h"
#include "progression/HeroPropertyManager.h"
#include "progression/ProgressionValidator.h"

namespace siege::progression::testing {
namespace {

const char* const kTables[] = {"武将说明.csv",     "武将升级.csv", "武将升星消耗.csv",
                               "WJ武将升级表.csv", "技能说明.csv", "Tavrik-技能升级.csv",
                               "士兵升级表.csv",   "建筑升级.csv", "军事升星表.csv"};

// Reads in binary so that the bytes reach the fixture unchanged. A file that cannot be opened
// gives an empty string, not an error here.
std::string ReadShipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "tables" / U8(name),
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShippedTablesTest : public ProgressionTest {
 protected:
  ShippedTablesTest() {
    for (const char* name : kTables) WriteTable(name, ReadShipped(name));
  }
};

TEST_F(ShippedTablesTest, TheGameReadsEveryTable) {
  // Pairs of hero id and the skill id its row must name, such as hero 104 with skill 1004.
  const int roster[][2] = {{101, 1001}, {102, 1002}, {103, 1003}, {104, 1004}, {201, 2001},
                           {202, 2002}, {203, 2003}, {205, 2005}, {301, 3001}, {302, 3002},
                           {303, 3003}, {304, 3004}, {308, 3008}};
  for (auto [hero, skill] : roster) {
    ASSERT_NE(HeroConfig::GetHero(hero), nullptr) << hero;
    EXPECT_EQ(HeroConfig::GetHero(hero)->SkillId, skill);
    for (int grade = 1; grade <= 5; ++grade) {
      ASSERT_NE(SkillConfig::GetSkillPropertyData(skill, grade), nullptr) << skill;
      // The first, a middle and a high level stand for the whole range, and each is tried at all
      // five grades.
      for (int level : {1, 30, 60}) {
        auto stats = HeroConfig::GetHeroPropertyData(hero, HeroLevel::Create(grade, level), false);
        ASSERT_TRUE(stats) << hero << " " << level;
        stats->FullOfHp(10);
        EXPECT_GT(stats->maxHp, 0) << hero << " at level " << level << " would hold no hit points";
      }
    }
    EXPECT_TRUE(HeroManager::NeedBreakThrough(hero, HeroLevel::Create(1, 6)));
    EXPECT_FALSE(HeroManager::NeedBreakThrough(hero, HeroLevel::Create(1, 61)));
  }
  ASSERT_NE(SkillConfig::GetSkill(9999), nullptr);
  EXPECT_NE(SkillConfig::GetSkill(1001)->GetDescription(HeroLevel::One).find("80"), std::string::npos);
  for (MilitaryKind kind : kAllMilitaryKinds) {
    // Counts up from level 1 to the first level reported as the maximum, so the test follows the
    // table when levels are added.
    int top = 1;
    while (!MilitaryManager::IsMaxLevel(kind, top)) ++top;
    EXPECT_NE(top % 5, 0) << ToString(kind) << ": the top level must not be a gate";
    // At the top level there is nothing left to break through to, so the call has to refuse.
    MilitaryManager::SetLevel(kind, HeroLevel::OnlyLevel(top));
    EXPECT_FALSE(MilitaryManager::BreakThroughUpGrade(kind));
    int grade = 0;
    while (!UpGradeStarConfig::IsMaxGrade(kind, grade)) {
      int cost = 0;
      int need = 0;
      // Reads the step out of the current grade and then moves on. A step needing a level above
      // the top could not be reached by a player, hence the check against top.
      UpGradeStarConfig::GetValue(kind, grade++, cost, need);
      EXPECT_LE(need, top) << ToString(kind);
    }
  }
}

TEST_F(ShippedTablesTest, TheValidatorFindsNothing) {
  const auto problems = ValidateProgressionTables(std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  for (const auto& p : problems) ADD_FAILURE() << core::FormatProblem(p);
}

}  // namespace
}  // namespace siege::progression::testing
