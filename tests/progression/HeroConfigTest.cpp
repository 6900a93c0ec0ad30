/*
 * Checks the lookups over the hero tables: hero records, stats per level, star bonuses, hit points
 * and upgrade costs. The tests show which misses are quiet, giving a null pointer, an empty
 * optional or false, and which throw. Stats come back as values that the holder may change, and
 * the player flag decides whether ownership and grade can raise them.
 */
#include "ProgressionFixture.h"
#include "core/ConfigError.h"

namespace siege::progression::testing {
namespace {

using HeroConfigTest = ProgressionTest;

std::vector<int> Ids(const std::vector<HeroData>& heroes) {
  std::vector<int> ids;
  for (const HeroData& h : heroes) ids.push_back(h.HeroId);
  return ids;
}

TEST_F(HeroConfigTest, ListsAndRecords) {
  EXPECT_EQ(Ids(HeroConfig::GetAllHeros()), (std::vector<int>{101, 102, 302}));
  EXPECT_EQ(Ids(HeroConfig::GetAllEnableHeros()), (std::vector<int>{101, 302}));
  EXPECT_EQ(Ids(HeroConfig::GetHeroDatasByRare(3)), std::vector<int>{});
  // Lists and single lookups follow different rules, so a caller can get a record here that no
  // list offers.
  ASSERT_NE(HeroConfig::GetHero(103), nullptr);  // rare 0: in no list, still found
  EXPECT_EQ(HeroConfig::GetHero(999), nullptr);
  const HeroData& hero = *HeroConfig::GetHero(102);
  EXPECT_EQ(hero.Sex, HeroData::HeroSex::Woman);
  EXPECT_EQ(hero.HowToGet, "可从宝箱中开出");
  EXPECT_FALSE(hero.IsEnable);
  EXPECT_EQ(HeroConfig::GetHeroSex(101), HeroData::HeroSex::Man);
  EXPECT_EQ(HeroConfig::GetSkillBelongHeroId(1001), 101);
  EXPECT_THROW(HeroConfig::GetSkillBelongHeroId(2005), core::ConfigError);
  EXPECT_THROW(HeroConfig::GetHeroRare(999), core::ConfigError);
}

TEST_F(HeroConfigTest, StatLookupClampsAboveAndFindsNothingInAGap) {
  struct Case {
    // Rows are found by exact level up to the last one: level 4 lies in a gap and gives nothing,
    // while 45 is past the end and takes the level 5 row with 300. Level 0 lies below the first
    // row and isn't raised to it.
    int level;
    int para1;  // -1: no row
  } cases[] = {{1, 100}, {3, 200}, {4, -1}, {5, 300}, {45, 300}, {0, -1}};
  for (const Case& c : cases) {
    auto stats = HeroConfig::GetHeroPropertyData(101, HeroLevel::Create(1, c.level), false);
    if (c.para1 < 0) {
      EXPECT_FALSE(stats.has_value()) << c.level;
    } else {
      ASSERT_TRUE(stats.has_value()) << c.level;
      EXPECT_EQ(stats->para1, c.para1) << c.level;
    }
  }
  // Here a hero without stats throws, unlike a missing level of a known hero, which gives an empty
  // result.
  EXPECT_THROW(HeroConfig::GetHeroPropertyData(205, HeroLevel::One, false), core::ConfigError);
}

TEST_F(HeroConfigTest, StarBonusOnlyForOwnedPlayerHeroesFromTheFirstRowOfTheGrade) {
  // Hero 102 is rarity 3, but the first grade-2 row (rarity 1, +0.5) serves it.
  Own(102, HeroLevel::Create(2, 2));
  auto owned = HeroConfig::GetHeroPropertyData(102, HeroLevel::Create(2, 2), true);
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->para1, 8);   // 5 x 1.5 = 7.5 -> 8
  EXPECT_EQ(owned->para2, 9);   // 6 x 1.5
  // Exact halves go to the even neighbour, so 7.5 becomes 8 but 10.5 becomes 10; rounding halves
  // up would give 11.
  EXPECT_EQ(owned->para3, 10);  // 7 x 1.5 = 10.5 -> 10 (half to even)
  EXPECT_EQ(owned->para4, 9);
  EXPECT_EQ(HeroConfig::GetHeroPropertyData(102, HeroLevel::Create(2, 2), false)->para1,
            5);  // enemy: no bonus
  // The player flag alone isn't enough: hero 101 isn't owned here, so the plain 3 comes back.
  EXPECT_EQ(HeroConfig::GetHeroPropertyData(101, HeroLevel::Create(2, 2), true)->para1, 3);  // not owned
  Hero::HeroPropertyData record(2, 101, 3, 5, 1, 8);
  EXPECT_EQ(record.Multiply(1.5f).para1, 4);  // 4.5 -> 4
  EXPECT_EQ(record.Multiply(1.5f).para2, 8);  // 7.5 -> 8
}

TEST_F(HeroConfigTest, EveryHolderGetsItsOwnRecord) {
  // Two enemy heroes of the same id and row used to share one record, so one
  // hero's wounds showed on the other.
  auto first = HeroConfig::GetHeroPropertyData(302, HeroLevel::Create(1, 2), false);
  auto second = HeroConfig::GetHeroPropertyData(302, HeroLevel::Create(1, 2), false);
  ASSERT_TRUE(first && second);
  first->FullOfHp(2);
  second->FullOfHp(2);
  // The hit of 30 exceeds the 28 points of the first record, yet the second must keep its 28.
  EXPECT_TRUE(first->ReduceCurrentHp(30));
  EXPECT_FLOAT_EQ(second->CurrentHp(), 28);
  // A freshly fetched record has no current hit points until FullOfHp is called.
  EXPECT_FLOAT_EQ(HeroConfig::GetHeroPropertyData(302, HeroLevel::Create(1, 2), false)->CurrentHp(), 0);
}

TEST_F(HeroConfigTest, HitPoints) {
  struct Case {
    int para1;
    float power;
    // Hit points are whole multiples of 150 in para1, times 7, times power: 299 counts as one,
    // giving 7, and 449 counts as two, giving 2 x 7 x 3 = 42.
    float hp;
  } cases[] = {{149, 2, 0}, {150, 2, 14}, {299, 1, 7}, {300, 1, 14}, {449, 3, 42}};
  for (const Case& c : cases) {
    Hero::HeroPropertyData h(1, 1, c.para1, 0, 0, 5);
    h.FullOfHp(c.power);
    EXPECT_FLOAT_EQ(h.maxHp, c.hp) << c.para1;
  }
  Hero::HeroPropertyData h(1, 1, 300, 0, 0, 5);
  h.FullOfHp(1);
  h.SetCurrentHp(4);
  h.TryRecoverHp(10, 1);  // a tenth of 14 per step
  // The step is a share of the maximum, not of the current value: 4 + 14 / 10 = 5.4.
  EXPECT_FLOAT_EQ(h.CurrentHp(), 5.4f);
  h.TryRecoverHp(1, 1);
  // A first argument of 1 restores the full 14 in one step, and the sum of 19.4 is capped at the
  // maximum.
  EXPECT_FLOAT_EQ(h.CurrentHp(), 14);
  EXPECT_FLOAT_EQ(h.GetHpProgress(), 1);
}

TEST_F(HeroConfigTest, CostLookups) {
  struct Case {
    int rare;
    int nextLevel;
    bool found;
    int gold;
    // The row for level 6 is a gate: it is found, costs no gold and sets the flag. Level 7 has no
    // row, so the result is false with NoCost.
    bool breakThrough;
  } cases[] = {{1, 2, true, 20, false},
               {1, 5, true, 50, false},
               {1, 6, true, 0, true},
               {1, 7, false, HeroConfig::NoCost, false},
               {1, 1, false, HeroConfig::NoCost, false},
               {3, 6, false, HeroConfig::NoCost, false}};
  for (const Case& c : cases) {
    // The outputs start at values no case expects together, which proves that the lookup
    // overwrites them on a miss too.
    int gold = -1;
    int exp = -1;
    bool breakThrough = true;
    EXPECT_EQ(HeroConfig::GetHeroLevelUpResource(c.rare, HeroLevel::Create(1, c.nextLevel), gold, exp,
                                                 breakThrough),
              c.found)
        << c.rare << "/" << c.nextLevel;
    EXPECT_EQ(gold, c.gold);
    EXPECT_EQ(exp, 0);
    EXPECT_EQ(breakThrough, c.breakThrough);
  }
  int gold = -1;
  int fragment = -1;
  EXPECT_TRUE(HeroConfig::GetHeroUpgradeResource(3, HeroLevel::One, gold, fragment));
  EXPECT_EQ(fragment, 30);
  EXPECT_EQ(gold, 0);
  // Grade 3 has no row for rarity 3, which agrees with grade 2 being reported as the maximum
  // below.
  EXPECT_FALSE(HeroConfig::GetHeroUpgradeResource(3, HeroLevel::Create(3, 1), gold, fragment));
  EXPECT_EQ(fragment, HeroConfig::NoCost);
  EXPECT_TRUE(HeroConfig::IsMaxGradle(3, HeroLevel::Create(2, 4)));
  EXPECT_FALSE(HeroConfig::IsMaxGradle(3, HeroLevel::Create(1, 4)));
  int exp = 0;
  bool bt = false;
  // Level zero is refused as a bad argument, not treated as a missing row.
  EXPECT_THROW(HeroConfig::GetHeroLevelUpResource(1, HeroLevel::Zero, gold, exp, bt), std::invalid_argument);
  EXPECT_THROW(HeroConfig::GetHeroUpgradeResource(1, HeroLevel::Zero, gold, fragment), std::invalid_argument);
}

TEST_F(HeroConfigTest, ABadTableLeavesTheConfigUnusable) {
  WriteTable("武将升级.csv", "Level,101\nd\nt\n1,1|2\n");  // a stat cell with two parts
  EXPECT_THROW(HeroConfig::GetHero(101), core::ConfigError);
  // The second call must throw as well: a failed load may not leave a partly filled config that
  // later calls accept.
  EXPECT_THROW(HeroConfig::GetAllHeros(), core::ConfigError);
}

}  // namespace
}  // namespace siege::progression::testing
