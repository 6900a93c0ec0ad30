/*
 * Checks the rules for the five military kinds: where their levels are stored, when they unlock,
 * what they cost, when a breakthrough gate applies and how their powers combine. A test sets
 * levels through MilitaryManager, which writes them to the fixture's store, and then compares the
 * answers with rows of the small fixture tables. These are the low-level rules; a breakthrough
 * here is not held back by its waiting time.
 */
#include "FakeRewardCards.h"
#include "ProgressionFixture.h"
#include "progression/BreakThroughManager.h"

namespace siege::progression::testing {
namespace {

using MilitaryManagerTest = ProgressionTest;

TEST_F(MilitaryManagerTest, LevelsLiveInTheStoreUnderTheKindName) {
  for (MilitaryKind kind : kAllMilitaryKinds)
    EXPECT_EQ(MilitaryManager::GetLevel(kind), HeroLevel::OnlyLevel(1));
  EXPECT_TRUE(store.List().empty());  // reading stores nothing
  // The key is a prefix for buildings or for soldiers plus the kind's name, and the value is grade
  // then level, so grade 1 level 7 becomes "1,7".
  MilitaryManager::SetLevel(MilitaryKind::Turret, HeroLevel::Create(1, 7));
  MilitaryManager::SetLevel(MilitaryKind::HighSoldier, HeroLevel::Create(0, 3));
  EXPECT_EQ(store.GetString("BuildingLevelTurret"), "1,7");
  EXPECT_EQ(store.GetString("SoldierLevelHighSoldier"), "0,3");
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::Turret), HeroLevel::Create(1, 7));
  EXPECT_EQ(MilitaryManager::GetName(MilitaryKind::HighBarracks), "骑兵营");
  // A value that names no kind gives an empty name and NoValue for gold instead of throwing.
  EXPECT_FALSE(MilitaryManager::GetName(static_cast<MilitaryKind>(7)).has_value());
  EXPECT_EQ(MilitaryManager::GetUpLevelGold(static_cast<MilitaryKind>(7)), MilitaryManager::NoValue);
}

TEST_F(MilitaryManagerTest, UnlockByMainLevel) {
  // The cases sit on both sides of each threshold: the turret opens at game level 6 and cavalry at
  // 11.
  struct Case {
    MilitaryKind kind;
    int gameLevel;
    bool unlocked;
  } cases[] = {{MilitaryKind::LowSoldier, 1, true},    {MilitaryKind::LowBarracks, 1, true},
               {MilitaryKind::Turret, 5, false},       {MilitaryKind::Turret, 6, true},
               {MilitaryKind::HighSoldier, 10, false}, {MilitaryKind::HighSoldier, 11, true},
               {MilitaryKind::HighBarracks, 11, true}};
  for (const Case& c : cases) {
    SetGameLevel(c.gameLevel);
    EXPECT_EQ(MilitaryManager::IsUnlock(c.kind), c.unlocked) << ToString(c.kind) << " at " << c.gameLevel;
  }
  SetGameLevel(6);
  EXPECT_TRUE(MilitaryManager::IsNeedUnlock(MilitaryKind::Turret));
  // IsNeedUnlock is true only while the kind is unlocked but not yet recorded, so writing the
  // record ends it. The key doubles as the value.
  MilitaryManager::SetUnlockRecord(MilitaryKind::Turret);
  EXPECT_FALSE(MilitaryManager::IsNeedUnlock(MilitaryKind::Turret));
  EXPECT_EQ(store.GetString("UnlockRecordTurret"), "UnlockRecordTurret");
}

TEST_F(MilitaryManagerTest, GoldAndGates) {
  MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::OnlyLevel(3));
  MilitaryManager::SetLevel(MilitaryKind::Turret, HeroLevel::OnlyLevel(3));
  // Moving from level 3 to 4 costs the level 3 row, 30 for infantry and 320 for the turret, not
  // the 40 and 420 of level 4.
  EXPECT_EQ(MilitaryManager::GetUpLevelGold(MilitaryKind::LowSoldier), 30);  // the current row
  EXPECT_EQ(MilitaryManager::GetUpLevelGold(MilitaryKind::Turret), 320);
  // A gate sits on a multiple of 5 below the top level, so 5 has one, while 10 has none although
  // it divides by 5.
  struct Case {
    int level;
    bool gate;
  } cases[] = {{1, false}, {5, true}, {6, false}, {9, false}, {10, false}};  // 10 is the top
  for (const Case& c : cases)
    EXPECT_EQ(MilitaryManager::NeedBreakThrough(MilitaryKind::LowBarracks, HeroLevel::OnlyLevel(c.level)),
              c.gate)
        << c.level;
  MilitaryManager::SetLevel(MilitaryKind::LowBarracks, HeroLevel::OnlyLevel(10));
  EXPECT_EQ(MilitaryManager::GetId(MilitaryKind::LowBarracks), "建筑_LowBarracks_10");
  // Nothing here marks a start or moves the clock, so the whole wait is returned: 600 seconds at
  // level 10 and 300 at level 5.
  EXPECT_FLOAT_EQ(MilitaryManager::GetBreakThroughRemainingTime(MilitaryKind::LowBarracks), 600);
  MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::OnlyLevel(5));
  EXPECT_FLOAT_EQ(MilitaryManager::GetBreakThroughRemainingTime(MilitaryKind::LowSoldier), 300);
}

TEST_F(MilitaryManagerTest, BreakThroughStepsThroughAGateButNeverPastTheTop) {
  MilitaryManager::SetLevel(MilitaryKind::HighSoldier, HeroLevel::Create(1, 5));
  MilitaryManager::MarkBreakThroughStart(MilitaryKind::HighSoldier);
  // This succeeds with no time passed since the mark, so BreakThroughUpGrade does not check the
  // wait itself. The grade stays 1 while the level goes from 5 to 6.
  ASSERT_TRUE(MilitaryManager::BreakThroughUpGrade(MilitaryKind::HighSoldier));
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::HighSoldier), HeroLevel::Create(1, 6));
  EXPECT_TRUE(BreakThroughManager::HasBrokenThrough("建筑_HighSoldier_5"));
  EXPECT_FALSE(MilitaryManager::BreakThroughUpGrade(MilitaryKind::HighSoldier));  // 6 has no gate

  // Level 10 is the last row and a multiple of 5: the free step used to take
  // the kind to level 11, where no row exists.
  MilitaryManager::SetLevel(MilitaryKind::HighSoldier, HeroLevel::Create(1, 10));
  // 10,000 seconds is far beyond the 600 second wait, so the refusal below can only come from the
  // top level.
  clock.AdvanceMillis(10'000'000);
  EXPECT_FALSE(MilitaryManager::BreakThroughUpGrade(MilitaryKind::HighSoldier));
  EXPECT_EQ(MilitaryManager::GetLevel(MilitaryKind::HighSoldier), HeroLevel::Create(1, 10));
  EXPECT_TRUE(MilitaryManager::IsMaxLevel(MilitaryKind::HighSoldier, 10));
}

TEST_F(MilitaryManagerTest, BreakThroughAdGoesThroughTheRewardCards) {
  std::vector<bool> outcomes;
  MilitaryManager::CompleteBreakThrough(MilitaryKind::Turret, RewardCards::建筑突破,
                                        [&](bool ok) { outcomes.push_back(ok); });
  EXPECT_EQ(outcomes, std::vector<bool>{false});  // the stand-in fails
  FakeRewardCards cards;
  ScopedRewardCardService scope(cards);
  MilitaryManager::CompleteBreakThrough(MilitaryKind::LowSoldier, RewardCards::士兵突破,
                                        [&](bool ok) { outcomes.push_back(ok); });
  EXPECT_EQ(outcomes.size(), 1u);
  cards.Settle(BuyResult::Success);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  // Only one title is recorded, because the turret request was made before the fake was
  // registered.
  EXPECT_EQ(cards.titles, std::vector<std::string>{"士兵突破"});
}

TEST_F(MilitaryManagerTest, Powers) {
  // All kinds are at level 1, so the sum is 150.5 and the fraction is dropped.
  EXPECT_EQ(MilitaryManager::GetPVPMilitaryPower(), 150);  // (0 + 0 + 0) / 3 + (101 + 200) x 0.5
  MilitaryManager::SetLevel(MilitaryKind::LowSoldier, HeroLevel::OnlyLevel(4));
  MilitaryManager::SetLevel(MilitaryKind::HighSoldier, HeroLevel::OnlyLevel(2));
  MilitaryManager::SetLevel(MilitaryKind::HighBarracks, HeroLevel::OnlyLevel(3));
  struct Case {
    BuildKind build;
    int power;
  } cases[] = {{BuildKind::LowBarracks, 104},
               {BuildKind::HighBarracks, 201},
               {BuildKind::Turret, 104},
               {BuildKind::OccupyPoint, 104},
               {BuildKind::EmptyPoint, 104}};
  // Only the cavalry barracks uses the cavalry level, here 2 for 201. The other places, even an
  // empty point, use infantry level 4 for 104.
  for (const Case& c : cases) EXPECT_EQ(MilitaryManager::GetPlayerSoldierPower(c.build), c.power);
  // The second argument is the enemy's infantry level and the third its cavalry level: cavalry 3
  // gives 202, infantry 7 gives 107.
  EXPECT_EQ(MilitaryManager::GetEnemySoldierPower(BuildKind::HighBarracks, 7, 3), 202);
  EXPECT_EQ(MilitaryManager::GetEnemySoldierPower(BuildKind::Turret, 7, 3), 107);
  // A barracks scales its interval by 100 and then by its bonus: 2.5 x 100 x 1.4 = 350.
  EXPECT_FLOAT_EQ(
      MilitaryManager::GetBuildingPowerForDisplay(MilitaryKind::HighBarracks, HeroLevel::OnlyLevel(3), 2.5f),
      250 * 1.4f);
  // A turret starts from the infantry power of 104 instead, so the interval of 0 does not affect
  // it.
  EXPECT_FLOAT_EQ(
      MilitaryManager::GetBuildingPowerForDisplay(MilitaryKind::Turret, HeroLevel::OnlyLevel(2), 0),
      104 * 1.3f);
  // The suggestion is not capped at the table's top level of 10.
  EXPECT_EQ(MilitaryManager::GetSuggestLevel(MilitaryKind::LowSoldier, 7, 3), 11);
  EXPECT_EQ(MilitaryManager::GetSuggestLevel(MilitaryKind::Turret, 7, 3), 4);
  EXPECT_EQ(MilitaryManager::GetSuggestLevel(MilitaryKind::HighBarracks, 7, 3), 2);
  // (0.4 bonus of HighBarracks level 3) / 3 + (104 + 201) x 0.5 = 152.63
  EXPECT_EQ(MilitaryManager::GetPVPMilitaryPower(), 152);
  // Cost and needed level come from the row of the current grade, 1, not from the next one.
  MilitaryManager::SetLevel(MilitaryKind::LowBarracks, HeroLevel::Create(1, 1));
  EXPECT_EQ(MilitaryManager::GetAwakenCost(MilitaryKind::LowBarracks), 120);
  EXPECT_EQ(MilitaryManager::GetAwakenLevel(MilitaryKind::LowBarracks), 4);
}

}  // namespace
}  // namespace siege::progression::testing
