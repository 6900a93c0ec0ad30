/*
 * Tests the actions a player takes on a hero, such as unlock, level up, break through and star up,
 * and the screen data built around them. An action returns a HeroStep that holds either a refusal
 * or the levels and cost, and a refused step must leave level and fragments as they were. Costs
 * are also checked through recorded analytics events. The later tests cover the detail view, the
 * looks of the slots, the replacement of heroes and the hero lists. Table tests clear or rewrite
 * the shared store for each case, since state lives in static managers.
 */
#include <memory>
#include <optional>

#include "ProgressionFixture.h"
#include "hub/QXHub.h"
#include "hub/RecordingAnalytics.h"
#include "progression/BreakThroughManager.h"
#include "progression/HeroDetailModel.h"
#include "progression/HeroLineup.h"
#include "progression/HeroProgress.h"

namespace siege::progression::testing {
namespace {

// Progression tests with the analytics events recorded.
class HeroProgressTest : public ProgressionTest {
 protected:
  // The sink member is initialised before this body runs, so it is ready to be passed in. The
  // reset comes first because the hub is global and could still hold another test's setup.
  HeroProgressTest() {
    hub::QXHub::ResetForTests();
    hub::QXHub::Init({sink});
  }
  // Leaves the global hub without this test's sink for whatever test runs next.
  ~HeroProgressTest() override { hub::QXHub::ResetForTests(); }

  // The "method:" item of the last cost_items event, if any.
  std::optional<std::string> LastCostMethod() const {
    // Searches from the newest event backwards. A cost event without a method item doesn't end the
    // search, so an older one could answer; tests that expect no cost need an empty event list.
    for (auto it = sink->events.rbegin(); it != sink->events.rend(); ++it) {
      if (it->eventId != "cost_items") continue;
      if (!it->info) continue;
      for (const std::string& item : *it->info)
        if (item.rfind("method:", 0) == 0) return item.substr(7);
    }
    return std::nullopt;
  }
  // Ignores the ownership result, so a hero that isn't owned reads as level One; check HasHero as
  // well where that matters.
  HeroLevel Level(int heroId) {
    HeroLevel level, next;
    HeroManager::GetLevel(heroId, level, next);
    return level;
  }

  std::shared_ptr<hub::RecordingAnalytics> sink = std::make_shared<hub::RecordingAnalytics>();
};

TEST_F(HeroProgressTest, UnlockTakesTheGradeOneFragmentsAndIsReportedAsAnUnlock) {
  struct Case {
    const char* name;
    // Hero 101 needs 10 fragments and hero 302 needs 5, so 7 fragments for 302 leave 2.
    int heroId;
    int fragments;
    bool owned;
    HeroRefusal refusal;
    int fragmentsAfter;
  } cases[] = {
      {"one short", 101, 9, false, HeroRefusal::ShortOfFragments, 9},
      {"exactly enough", 101, 10, false, HeroRefusal::None, 0},
      {"more than enough", 302, 7, false, HeroRefusal::None, 2},
      {"already owned", 101, 30, true, HeroRefusal::AlreadyOwned, 30},
      {"rarity 0 is no hero", 103, 30, false, HeroRefusal::UnknownHero, 30},
      {"unknown id", 999, 30, false, HeroRefusal::UnknownHero, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    // Clearing the store isn't enough: the manager keeps hero lists of its own, which could still
    // show the previous case's hero as owned.
    HeroManager::ResetForTests();
    sink->events.clear();
    store.SetInt("HeroFragment" + std::to_string(c.heroId), c.fragments);
    if (c.owned) Own(c.heroId, HeroLevel::Create(1, 3));
    const HeroStep step = HeroProgress::Unlock(c.heroId);
    EXPECT_EQ(step.refusal, c.refusal);
    EXPECT_EQ(HeroManager::GetFragment(c.heroId), c.fragmentsAfter);
    if (step.Done()) {
      EXPECT_TRUE(HeroManager::HasHero(c.heroId));
      EXPECT_EQ(Level(c.heroId), HeroLevel::One);
      // The method item tells an unlock apart from a star-up, which also spends fragments.
      EXPECT_EQ(LastCostMethod(), "武将解锁");
    } else {
      EXPECT_EQ(HeroManager::HasHero(c.heroId), c.owned);
      // A refused step must not report a cost.
      EXPECT_EQ(LastCostMethod(), std::nullopt);
    }
  }
  EXPECT_EQ(HeroProgress::RefusalText({HeroRefusal::ShortOfFragments}, 101), "碎片不足，可从宝箱中开出");
}

TEST_F(HeroProgressTest, LevelUpChargesTheNextRowsGoldAndIsRefusedAtTheTopAndAtAGate) {
  struct Case {
    const char* name;
    HeroLevel level;
    bool pays;
    HeroRefusal refusal;
    std::optional<int> asked;  // the price handed to the payment
    HeroLevel after;
    // True when this step itself marks the gate. The case that starts at level 5 expects false,
    // because Own sets the level without creating the mark.
    bool opensGate;
  } cases[] = {
      {"pays the row of level 2", HeroLevel::Create(1, 1), true, HeroRefusal::None, 20,
       HeroLevel::Create(1, 2), false},
      {"balance refuses", HeroLevel::Create(1, 1), false, HeroRefusal::ShortOfGold, 20,
       HeroLevel::Create(1, 1), false},
      {"into a gate level", HeroLevel::Create(2, 4), true, HeroRefusal::None, 50, HeroLevel::Create(2, 5),
       true},
      {"behind the gate", HeroLevel::Create(1, 5), true, HeroRefusal::BreakThroughPending, std::nullopt,
       HeroLevel::Create(1, 5), false},
      {"top level", HeroLevel::Create(1, 6), true, HeroRefusal::TopLevel, std::nullopt,
       HeroLevel::Create(1, 6), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    Own(101, c.level);
    std::optional<int> asked;
    // The payment callback receives the price and decides whether the step goes on. It must not
    // run when a gate or the top level already refuses, or the player would pay for nothing; asked
    // stays empty in those cases.
    const HeroStep step = HeroProgress::LevelUp(101, [&](int gold) {
      asked = gold;
      return c.pays;
    });
    EXPECT_EQ(step.refusal, c.refusal);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Level(101), c.after);
    // The gate key carries the level but not the grade, so reaching 2,5 creates the same key as
    // 1,5 would.
    EXPECT_EQ(store.HasKey("KeyHeroLevelHasBrokenThrough_Hero_101_5"), c.opensGate);
  }
  // The loop's last case left only hero 101 owned, so 302 is refused even with a payment that
  // accepts.
  EXPECT_EQ(HeroProgress::LevelUp(302, [](int) { return true; }).refusal, HeroRefusal::NotOwned);
  EXPECT_EQ(HeroProgress::RefusalText({HeroRefusal::ShortOfGold, {}, {}, 20}, 101),
            "金币不足，升级需要20金币");
}

TEST_F(HeroProgressTest, BreakthroughWaitsItsCountdownOrTakesAWatchedAd) {
  Own(101, HeroLevel::Create(1, 5));
  // Own alone writes no gate mark; setting the same level through the manager does.
  HeroManager::SetLevel(101, HeroLevel::Create(1, 5));
  EXPECT_EQ(HeroProgress::BreakThrough(101, false).refusal, HeroRefusal::GateWaiting);  // starts the 300 s
  clock.AdvanceMillis(299'000);
  EXPECT_EQ(HeroProgress::BreakThrough(101, false).refusal, HeroRefusal::GateWaiting);
  // Together with the 299 seconds this makes exactly 300, so a remaining time of zero already
  // opens the gate.
  clock.AdvanceMillis(1'000);
  const HeroStep step = HeroProgress::BreakThrough(101, false);
  EXPECT_TRUE(step.Done());
  EXPECT_EQ(step.before, HeroLevel::Create(1, 5));
  EXPECT_EQ(step.after, HeroLevel::Create(1, 6));
  EXPECT_EQ(step.cost, 0);
  EXPECT_TRUE(BreakThroughManager::HasBrokenThrough("Hero_101_5"));
  // At level 6 there is no gate, and a watched ad doesn't create a way past the top level.
  EXPECT_EQ(HeroProgress::BreakThrough(101, true).refusal, HeroRefusal::NoGate);

  // A watched ad does not wait.
  Own(302, HeroLevel::Create(1, 5));
  HeroManager::SetLevel(302, HeroLevel::Create(1, 5));
  // Shows that the full wait is still ahead, so the success below comes from the ad flag and not
  // from elapsed time.
  EXPECT_EQ(HeroManager::GetBreakThroughRemaining(302), 300);
  EXPECT_TRUE(HeroProgress::BreakThrough(302, true).Done());
  EXPECT_EQ(Level(302), HeroLevel::Create(1, 6));
}

TEST_F(HeroProgressTest, StarUpTakesTheNextGradesFragmentsUntilTheTopGrade) {
  Own(101, HeroLevel::Create(1, 3));
  // One short of the 20 fragments that grade 2 costs.
  store.SetInt("HeroFragment101", 19);
  EXPECT_EQ(HeroProgress::StarUp(101).refusal, HeroRefusal::ShortOfFragments);
  EXPECT_EQ(Level(101), HeroLevel::Create(1, 3));
  store.SetInt("HeroFragment101", 25);
  const HeroStep step = HeroProgress::StarUp(101);
  ASSERT_TRUE(step.Done());
  EXPECT_EQ(step.after, HeroLevel::Create(2, 3));
  EXPECT_EQ(step.cost, 20);
  // 25 - 20 = 5, and the hero keeps level 3 while its grade rises.
  EXPECT_EQ(HeroManager::GetFragment(101), 5);
  EXPECT_EQ(LastCostMethod(), "武将觉醒");
  store.SetInt("HeroFragment101", 500);
  EXPECT_EQ(HeroProgress::StarUp(101).refusal, HeroRefusal::TopGrade);
  // The top grade is refused before fragments are touched, however many there are.
  EXPECT_EQ(HeroManager::GetFragment(101), 500);
  EXPECT_EQ(HeroProgress::RefusalText({HeroRefusal::TopGrade}, 101), "已经到顶级了");
}

TEST_F(HeroProgressTest, DetailShowsLevelUpGateOrTheTopLevelNeverTheNoCostSentinel) {
  struct Case {
    const char* name;
    HeroLevel level;
    int gold;
    HeroDetailModel::LevelAction action;
    bool showCost;
    int price;
    // The dot marks a step the player can take: with a price of 30 it shows at 30 gold and not at
    // 29. A gate shows it without any gold price.
    bool dot;
  } cases[] = {
      {"can pay", HeroLevel::Create(1, 2), 30, HeroDetailModel::LevelAction::LevelUp, true, 30, true},
      {"cannot pay", HeroLevel::Create(1, 2), 29, HeroDetailModel::LevelAction::LevelUp, true, 30, false},
      {"at a gate", HeroLevel::Create(1, 5), 999, HeroDetailModel::LevelAction::BreakThrough, false, 0, true},
      {"top level", HeroLevel::Create(1, 6), 999, HeroDetailModel::LevelAction::TopLevel, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    Own(101, c.level);
    // Repeats the level through the manager so that a gate level gets its mark, which Own doesn't
    // write.
    HeroManager::SetLevel(101, c.level);
    const HeroDetailModel m = HeroDetailModel::Build(101, c.gold);
    EXPECT_TRUE(m.owned);
    EXPECT_EQ(m.levelAction, c.action);
    EXPECT_EQ(m.showLevelUpCost, c.showCost);
    EXPECT_EQ(m.levelUpGold, c.price);
    EXPECT_EQ(m.levelUpDot, c.dot);
    EXPECT_EQ(m.levelText, "Lv" + std::to_string(c.level.Level));
    if (c.action == HeroDetailModel::LevelAction::BreakThrough) {
      // Building the model makes the first remaining-time query, so the countdown starts here with
      // its full length.
      EXPECT_EQ(m.breakThroughRemaining, 300);
    }
    // No next level: no gains to preview.
    EXPECT_EQ(m.showPowerGain, c.action != HeroDetailModel::LevelAction::TopLevel);
  }
}

TEST_F(HeroProgressTest, DetailFragmentsCountTowardTheUnlockTheNextGradeOrShowTheTopGrade) {
  store.SetInt("HeroFragment101", 7);
  HeroDetailModel m = HeroDetailModel::Build(101, 0);
  EXPECT_FALSE(m.owned);
  // The second number is the price of the next step: 10 to unlock hero 101, then 20 for grade 2
  // once the hero is owned.
  EXPECT_EQ(m.fragmentText, "7/10");
  EXPECT_EQ(m.activateText, "未激活");
  store.SetInt("HeroFragment101", 12);
  m = HeroDetailModel::Build(101, 0);
  // 12 fragments reach the unlock price of 10, yet the hero stays inactive until it is unlocked.
  EXPECT_EQ(m.activateText, "可激活");
  EXPECT_TRUE(m.canActivate);

  Own(101, HeroLevel::Create(1, 2));
  m = HeroDetailModel::Build(101, 0);
  EXPECT_EQ(m.fragmentText, "12/20");
  EXPECT_TRUE(m.showStarUp);
  Own(101, HeroLevel::Create(2, 2));
  m = HeroDetailModel::Build(101, 0);
  EXPECT_TRUE(m.topGrade);
  EXPECT_FALSE(m.showStarUp);
  // With no further grade there is no target to divide by, so the count stands alone with a note.
  EXPECT_EQ(m.fragmentText, "12 已满星");
}

TEST_F(HeroProgressTest, SlotLooksFollowTheSlotStates) {
  struct Case {
    int gameLevel;
    int slot;
    bool locked;
    const char* line1;
    // The ad hint belongs to the first locked slot: at game level 1 that is slot 1, at level 7 it
    // has moved on to slot 2.
    bool adHint;
  } cases[] = {
      {1, 0, false, "", false},        {1, 1, true, "通过6关", true}, {1, 2, true, "通过20关", false},
      {1, 3, true, "通过40关", false}, {7, 1, false, "", false},      {7, 2, true, "通过20关", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameLevel) + "/" + std::to_string(c.slot));
    // Passing 6 stages means game level 7, which is why slot 1 is locked at level 1 and open at 7.
    SetGameLevel(c.gameLevel);
    const HeroSlotLook look = HeroLineup::SlotLook(c.slot);
    EXPECT_EQ(look.locked, c.locked);
    EXPECT_EQ(look.line1, c.line1);
    // The second line appears together with the lock and is empty for an open slot.
    EXPECT_EQ(look.line2, c.locked ? "解锁武将槽" : "");
    EXPECT_EQ(look.showAdHint, c.adHint);
  }
}

TEST_F(HeroProgressTest, ReplacingPutsTheHeldHeroInTheTappedPlaceOrSwapsTwoUpHeroes) {
  SetGameLevel(21);  // three open slots
  struct Case {
    const char* name;
    int held, replaced;
    bool done;
    std::vector<int> lineUp;
  } cases[] = {
      {"held from the grid", 302, 102, true, {101, 302}},
      {"two up heroes swap", 102, 101, true, {102, 101}},
      {"replaced is not up", 302, 103, false, {101, 102}},
      {"the held card itself", 101, 101, false, {101, 102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeroManager::SetUpHeroId(101, 0);
    HeroManager::SetUpHeroId(102, 1);
    // Each case starts again from 101, 102 and an empty third slot, since the previous case has
    // changed the stored line-up.
    HeroManager::SetUpHeroId(0, 2);
    // With 302 held and 102 tapped, slot 1 takes 302 and 102 leaves. With both heroes up, they
    // trade slots and nobody leaves.
    EXPECT_EQ(HeroLineup::Replace(c.held, c.replaced), c.done);
    EXPECT_EQ(HeroManager::GetUpHeros(), c.lineUp);
  }
}

TEST_F(HeroProgressTest, AnAdSlotThatRunsOutLosesItsHero) {
  SetGameLevel(1);
  // At game level 1 slot 1 is still locked by progress, so only the ad keeps it open.
  HeroSlotManager::Instance().UnlockAdSlot(1);
  HeroManager::SetUpHeroId(101, 0);
  HeroManager::SetUpHeroId(302, 1);
  EXPECT_EQ(HeroManager::GetUpHeros(), (std::vector<int>{101, 302}));
  // The ad opens the slot for 7,200 seconds, shown as 2:00:00.
  EXPECT_EQ(HeroLineup::UnlockCountdownText(1), "2:00:00后锁住");
  clock.AdvanceMillis(7200'000);
  // Must come before DropClosedSlots: the update notices that the time is over and closes the
  // slot, and only then does the drop find a closed slot to clear.
  HeroSlotManager::Instance().Update();
  HeroLineup::DropClosedSlots();
  // The slot is written as 0, not deleted, since a missing key would give the default of -1.
  EXPECT_EQ(store.GetInt("HeroUp_1", -1), 0);
  EXPECT_EQ(HeroManager::GetUpHeros(), (std::vector<int>{101}));
  EXPECT_EQ(HeroLineup::UnlockCountdownText(1), "");
}

TEST_F(HeroProgressTest, ListsPutUnlockableHeroesFirstAndSumTheLineUp) {
  store.SetInt("HeroFragment302", 5);  // enough for 302, not for 101 or 102
  // The negative value works as a sort key that puts heroes ready to be unlocked ahead of the
  // others.
  EXPECT_EQ(HeroProgress::CanActivate(*HeroConfig::GetHero(302)), -1);
  std::vector<int> order;
  for (const HeroData& h : HeroLineup::NotOwnedSorted()) order.push_back(h.HeroId);
  // Heroes 101 and 102 both lack fragments and stay in table order behind 302.
  EXPECT_EQ(order, (std::vector<int>{302, 101, 102}));

  Own(101, HeroLevel::Create(1, 1));
  Own(302, HeroLevel::Create(1, 1));
  // NotOwnedSorted has already run while no hero was owned, so the manager is reset to make the
  // next list start from the changed store.
  HeroManager::ResetForTests();
  HeroManager::SetUpHeroId(101, 0);
  std::vector<int> owned;
  for (const HeroData& h : HeroLineup::OwnedNotUp()) owned.push_back(h.HeroId);
  EXPECT_EQ(owned, (std::vector<int>{302}));
  // Sums the heroes that are up, which is hero 101 alone; owning 302 adds nothing while it stays
  // out of the line-up.
  EXPECT_EQ(HeroLineup::Totals(), (std::array<int, 3>{100, 300, 60}));
}

}  // namespace
}  // namespace siege::progression::testing
