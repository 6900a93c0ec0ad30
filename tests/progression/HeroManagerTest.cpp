/*
 * Runs the hero manager against a test store: levels, both line-ups, fragments, unlocks, star-ups
 * and gates, plus the power, bonus and popup values computed from them. State is checked in two
 * places, through the manager's own queries and through the raw store keys, so a renamed key or
 * changed text form fails here. Listeners count the events, which shows that a write announces
 * itself and a refused call doesn't. Gates involve several steps in order: reaching the level
 * marks the gate, the first query starts its clock, and breaking through raises the level.
 */
#include "ProgressionFixture.h"
#include "core/ColorStringUtils.h"
#include "core/ConfigError.h"
#include "progression/BreakThroughManager.h"
#include "progression/HeroPropertyManager.h"
#include "progression/HeroUpLevelOrUpgradeView.h"

namespace siege::progression::testing {
namespace {

using HeroManagerTest = ProgressionTest;

TEST_F(HeroManagerTest, LevelsAndGates) {
  HeroLevel level;
  HeroLevel next;
  // For a hero that isn't owned the result is false, but both outputs are still filled with level
  // One.
  EXPECT_FALSE(HeroManager::GetLevel(101, level, next));
  EXPECT_EQ(level, HeroLevel::One);
  EXPECT_EQ(next, HeroLevel::One);
  store.SetString("HeroLevel101", "3,12");
  EXPECT_TRUE(HeroManager::GetLevel(101, level, next));
  EXPECT_EQ(level, HeroLevel::Create(3, 12));
  // The next value raises grade and level together, so 3,12 gives 4,13; it is not the result of
  // one level-up or one star-up.
  EXPECT_EQ(next, HeroLevel::Create(4, 13));

  std::vector<int> updated;
  auto onUpdated =
      messenger.AddListener<int>(HeroManager::EventHeroUpdated, [&](int id) { updated.push_back(id); });
  HeroManager::SetLevel(101, HeroLevel::Create(1, 5));  // rare 1 goes on to 6: a gate
  // Stored as 0, the flag means the gate is reached but not yet passed; the default of -1 tells
  // that apart from a missing key.
  EXPECT_EQ(store.GetInt("KeyHeroLevelHasBrokenThrough_Hero_101_5", -1), 0);
  HeroManager::SetLevel(102, HeroLevel::Create(1, 5));  // rare 3 ends at 5: no gate
  EXPECT_FALSE(store.HasKey("KeyHeroLevelHasBrokenThrough_Hero_102_5"));
  HeroManager::SetLevel(101, HeroLevel::Create(1, 6));
  // Level 6 is the last one for rarity 1, so there is nothing further to gate.
  EXPECT_FALSE(store.HasKey("KeyHeroLevelHasBrokenThrough_Hero_101_6"));
  EXPECT_EQ(updated, (std::vector<int>{101, 102, 101}));
  EXPECT_EQ(store.GetString("HeroLevel101"), "1,6");
}

TEST_F(HeroManagerTest, CampaignLineUpUsesOpenSlotsOnly) {
  SetGameLevel(21);  // slots 0-2 open
  int changed = 0;
  auto onChanged = messenger.AddListener(HeroManager::EventUpHeroChanged, [&] { ++changed; });
  HeroManager::SetUpHeroId(101, 0);
  HeroManager::SetUpHeroId(102, 2);
  HeroManager::SetUpHeroId(302, 3);  // closed slot: stored, not counted
  EXPECT_EQ(HeroManager::GetUpHeros(), (std::vector<int>{101, 102}));
  // Slot 0 uses the bare key, while later slots append their index.
  EXPECT_EQ(store.GetInt("HeroUp"), 101);
  EXPECT_EQ(store.GetInt("HeroUp_2"), 102);
  // A result of -1 means no slot was written, here because 101 is already up.
  EXPECT_EQ(HeroManager::AddUpHero(101), -1);
  EXPECT_EQ(HeroManager::AddUpHero(103), 1);   // the gap
  EXPECT_EQ(HeroManager::AddUpHero(302), -1);  // all three open slots full
  EXPECT_TRUE(HeroManager::HeroFull());
  // Three direct writes, the one to the closed slot included, plus the one successful add. The two
  // refused adds announce nothing.
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(HeroManager::GetUpHeroName(0), "司马懿");
  // Names are read by slot without asking whether the slot is open, so the hero stored in closed
  // slot 3 still has one.
  EXPECT_EQ(HeroManager::GetUpHeroName(3), "孙策");
}

TEST_F(HeroManagerTest, ArenaLineUpAlwaysHasFourSlots) {
  // Game level 1 leaves campaign slots locked, which must not limit the arena.
  SetGameLevel(1);
  int changed = 0;
  auto onChanged = messenger.AddListener(HeroManager::EventArenaUpHeroChanged, [&] { ++changed; });
  const int ids[] = {101, 102, 302, 103};
  // The returned value is the slot that was filled.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(HeroManager::AddArenaUpHero(ids[i]), i);
  EXPECT_EQ(HeroManager::AddArenaUpHero(205), -1);
  EXPECT_EQ(HeroManager::AddArenaUpHero(102), -1);
  EXPECT_EQ(HeroManager::GetArenaUpHeros(), (std::vector<int>{101, 102, 302, 103}));
  EXPECT_EQ(store.GetInt("ArenaHeroUp_3"), 103);
  EXPECT_EQ(changed, 4);
  // The two line-ups are stored apart, so filling the arena leaves the campaign empty.
  EXPECT_TRUE(HeroManager::GetUpHeros().empty());
}

TEST_F(HeroManagerTest, TutorialLineUp) {
  SetGameLevel(4);
  HeroManager::SetUpHeroId(101, 0);
  // At game level 4 hero 302 is put in front of the stored line-up although no slot holds it; from
  // level 5 on the stored line-up is returned as it is.
  EXPECT_EQ(HeroManager::GetUpHerosByGuide(), (std::vector<int>{302, 101}));
  HeroManager::SetUpHeroId(302, 0);
  EXPECT_EQ(HeroManager::GetUpHerosByGuide(), (std::vector<int>{302}));  // listed once
  SetGameLevel(5);
  HeroManager::SetUpHeroId(101, 0);
  EXPECT_EQ(HeroManager::GetUpHerosByGuide(), (std::vector<int>{101}));
}

TEST_F(HeroManagerTest, UnlockNeverTakesFragmentsWithoutTheHero) {
  // No screen has built the hero lists yet: the unlock used to do nothing
  // after the caller had already taken the fragments.
  std::vector<int> fragments;
  std::vector<int> unlocked;
  auto onFragments = messenger.AddListener<int>(HeroManager::EventHeroFragmentChanged,
                                                [&](int n) { fragments.push_back(n); });
  auto onUnlocked =
      messenger.AddListener<int>(HeroManager::EventHeroUnlocked, [&](int id) { unlocked.push_back(id); });
  HeroManager::SaveFragment(302, 7);
  EXPECT_EQ(fragments, std::vector<int>{7});
  ASSERT_TRUE(HeroManager::isFirstEnter());
  EXPECT_TRUE(HeroManager::UnlockHero(302));  // costs 5
  EXPECT_TRUE(HeroManager::HasHero(302));
  // The price comes off the stored count: 7 - 5 = 2.
  EXPECT_EQ(HeroManager::GetFragment(302), 2);
  EXPECT_EQ(store.GetString("HeroLevel302"), "1,1");
  EXPECT_EQ(unlocked, std::vector<int>{302});
  ASSERT_EQ(HeroManager::heros_haved().size(), 1u);
  EXPECT_EQ(HeroManager::heros_haved()[0].HeroId, 302);

  // The refusals must change neither the fragments nor the number of unlock events, as the checks
  // at the end confirm.
  EXPECT_FALSE(HeroManager::UnlockHero(302));  // owned
  EXPECT_FALSE(HeroManager::UnlockHero(101));  // 0 of 10 fragments
  EXPECT_FALSE(HeroManager::UnlockHero(999));  // unknown
  EXPECT_FALSE(HeroManager::HasHero(101));
  HeroManager::SaveHeroAlreadyHad(302);  // owned: nothing
  EXPECT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(HeroManager::GetFragment(302), 2);
}

TEST_F(HeroManagerTest, StarUpWritesTheLevelThenTakesFragments) {
  Own(302, HeroLevel::Create(1, 4));
  HeroManager::SaveFragment(302, 9);
  // A star-up raises the grade and keeps the level, so 1,4 becomes 2,4, and 9 - 8 leaves one
  // fragment.
  EXPECT_TRUE(HeroManager::UpgradeHero(302));  // grade 2 costs 8
  EXPECT_EQ(store.GetString("HeroLevel302"), "2,4");
  EXPECT_EQ(HeroManager::GetFragment(302), 1);
  EXPECT_FALSE(HeroManager::UpgradeHero(302));  // top grade
  EXPECT_EQ(store.GetString("HeroLevel302"), "2,4");
}

TEST_F(HeroManagerTest, PowerAndNames) {
  // para1 300, para2 400, para3 200 at level 5 for hero 101; soldier power 101.
  Own(101, HeroLevel::Create(1, 5));
  // The terms are 1 + 2 + 14 + 6 + 0 = 23, and 23 x 101 gives 2323. The float divisors keep
  // fractions until the final cast to int.
  const float value = 200 / 200.f + 400 / 200.f + 300 / 150.f * 7 + 6 + 0;
  EXPECT_EQ(HeroManager::GetPVPHeroPower(101, HeroLevel::Create(1, 5)), static_cast<int>(value * 101));
  EXPECT_EQ(HeroManager::GetRewardName(101), core::ColorStringUtils::GetQualityColorString("司马懿", 1));
  // An unknown id throws instead of yielding an empty name.
  EXPECT_THROW(HeroManager::GetRewardName(999), core::ConfigError);
}

TEST_F(HeroManagerTest, ExtrasSumTheLineUps) {
  SetGameLevel(7);  // two slots
  EXPECT_FLOAT_EQ(HeroPropertyManager::GetPlayerExtra().Attack, 0);
  // Level 1 stats (100, 300, 60) and (50, 150, 120); hero 101 owned at grade 1 (+0).
  Own(101, HeroLevel::Create(1, 1));
  Own(102, HeroLevel::Create(1, 1));
  HeroManager::SetUpHeroId(101, 0);
  HeroManager::SetUpHeroId(102, 1);
  HeroPropertyData extra = HeroPropertyManager::GetPlayerExtra();
  // The second stats add up as 300 / 600 + 150 / 600 = 0.75, and the third ones as (60 + 120) /
  // 600 = 0.3.
  EXPECT_FLOAT_EQ(extra.Value1, 0.75f);
  EXPECT_FLOAT_EQ(extra.Value2, 0.3f);
  // Attack is four times the sum of the first stats: (100 + 50) x 4 = 600.
  EXPECT_FLOAT_EQ(extra.Attack, 600);
  // Grade 2: the first grade-2 row's +0.5, each stat made whole first.
  Own(101, HeroLevel::Create(2, 1));
  extra = HeroPropertyManager::GetPlayerExtra();
  // The bonus applies per hero before summing: 100 x 1.5 = 150 for hero 101, while hero 102 stays
  // at 50.
  EXPECT_FLOAT_EQ(extra.Attack, (150 + 50) * 4);
  EXPECT_FLOAT_EQ(extra.Value1, 450 / 600.f + 150 / 600.f);

  // The middle number selects which entries count in a call: 1 takes the first and last entry, 3
  // takes the second, and 2 matches none and gives zero. Grade 5 on the first entry would show up
  // at once if enemies received a star bonus.
  const std::vector<EnemyHeroRef> enemies = {{101, 1, HeroLevel::Create(5, 1)},
                                             {102, 3, HeroLevel::Create(1, 1)},
                                             {102, 1, HeroLevel::Create(1, 1)}};
  extra = HeroPropertyManager::GetEnemyExtra(1, enemies);  // no star bonus for enemies
  EXPECT_FLOAT_EQ(extra.Attack, 600);
  EXPECT_FLOAT_EQ(extra.Value2, 0.3f);
  EXPECT_FLOAT_EQ(HeroPropertyManager::GetEnemyExtra(3, enemies).Attack, 200);
  EXPECT_FLOAT_EQ(HeroPropertyManager::GetEnemyExtra(2, enemies).Attack, 0);
  // Level 4 falls in the gap of the stat table. A missing row is an error here, so a wrong enemy
  // setup can't pass as a weaker enemy.
  EXPECT_THROW(HeroPropertyManager::GetEnemyExtra(1, {{101, 1, HeroLevel::Create(1, 4)}}), core::ConfigError);
}

TEST_F(HeroManagerTest, BreakThroughAtAGate) {
  Own(101, HeroLevel::Create(1, 4));
  EXPECT_FALSE(HeroManager::IsBreakThroughPending(101));
  HeroManager::SetLevel(101, HeroLevel::Create(1, 5));
  ASSERT_TRUE(HeroManager::IsBreakThroughPending(101));
  // This query also starts the countdown, so the clock must be advanced after it, not before.
  EXPECT_EQ(HeroManager::GetBreakThroughRemaining(101), 300);
  clock.AdvanceMillis(300'000);
  EXPECT_EQ(HeroManager::GetBreakThroughRemaining(101), 0);
  ASSERT_TRUE(HeroManager::BreakThroughHero(101));
  EXPECT_EQ(store.GetString("HeroLevel101"), "1,6");
  EXPECT_EQ(store.GetInt("KeyHeroLevelHasBrokenThrough_Hero_101_5"), 1);
  // The end time is removed with the passage, so no old countdown stays behind under this unit id.
  EXPECT_FALSE(store.HasKey("BreaktroughtTimeStr" + std::string("Hero_101_5")));
  // The hero now stands at level 6, where no gate is pending, so a repeated call can't raise it
  // again.
  EXPECT_FALSE(HeroManager::BreakThroughHero(101));
  Own(102, HeroLevel::Create(1, 5));  // rarity 3 tops at level 5: no gate
  EXPECT_FALSE(HeroManager::BreakThroughHero(102));
}

TEST_F(HeroManagerTest, ResultPopupTexts) {
  // The new level comes first and the old one second. The kind of popup follows from which part
  // differs: the level, the grade, or neither for an unlock.
  auto view = HeroUpLevelOrUpgradeView::SetData(101, HeroLevel::Create(1, 3), HeroLevel::Create(1, 2));
  EXPECT_EQ(view.标题, "突破成功");
  EXPECT_TRUE(view.show等级容器);
  EXPECT_EQ(view.等级, 3);
  // Each gain is new minus old; the first stat goes from 3 at level 2 to 200 at level 3, giving
  // +197.
  EXPECT_EQ(view.increases, (std::array<std::string, 3>{"+197", "+395", "+73"}));
  EXPECT_EQ(view.品质背景Sprite, "soldiers_icon_q1");
  view = HeroUpLevelOrUpgradeView::SetData(101, HeroLevel::Create(2, 3), HeroLevel::Create(1, 3));
  EXPECT_EQ(view.标题, "觉醒成功");
  EXPECT_TRUE(view.show星级展示);
  EXPECT_EQ(view.grade, 2);
  view = HeroUpLevelOrUpgradeView::SetData(101, HeroLevel::One, HeroLevel::One);
  EXPECT_EQ(view.标题, "解锁成功");
  EXPECT_FALSE(view.showIncreases);
  EXPECT_FALSE(view.show等级容器);
}

}  // namespace
}  // namespace siege::progression::testing
