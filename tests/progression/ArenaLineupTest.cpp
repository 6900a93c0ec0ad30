/*
 * Checks how heroes enter, trade places in and leave out of the arena line-up, a fixed row of
 * slots in which 0 marks an empty one. Each table case writes a whole line-up through HeroManager,
 * runs one ArenaLineup operation, then compares both the returned bool and the full row, so a
 * refused call must also leave the slots untouched. The last test ties the line-up to the list of
 * owned heroes and to the change event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "progression/ArenaLineup.h"
#include "progression/HeroManager.h"
#include "progression/ProgressionFixture.h"

namespace siege::progression::testing {
namespace {

class ArenaLineupTest : public ProgressionTest {
 protected:
  // Pads short lists with 0 and writes each slot, so the previous case's heroes are cleared: {101,
  // 102} becomes 101, 102, 0, 0.
  void Slots(std::vector<int> ids) {
    ids.resize(ArenaLineup::kSlots, 0);
    for (int i = 0; i < ArenaLineup::kSlots; ++i) HeroManager::SetArenaUpHeroId(ids[size_t(i)], i);
  }
  int changes = 0;
};

TEST_F(ArenaLineupTest, SettingUpFillsTheFirstFreeSlotAndRefusesAHeroUpOrAFullLineUp) {
  struct Case {
    const char* name;
    std::vector<int> before;
    int hero;
    bool done;
    std::vector<int> after;
  } cases[] = {
      {"the first free slot, after a gap", {101, 0, 302}, 102, true, {101, 102, 302, 0}},
      {"the fourth hero fills slot 3", {101, 102, 302}, 103, true, {101, 102, 302, 103}},
      {"already up", {101, 102}, 102, false, {101, 102, 0, 0}},
      {"every slot taken", {101, 102, 302, 103}, 201, false, {101, 102, 302, 103}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slots(c.before);
    EXPECT_EQ(ArenaLineup::SetUp(c.hero), c.done);
    EXPECT_EQ(ArenaLineup::Slots(), c.after);
  }
}

TEST_F(ArenaLineupTest, ReplacingPutsTheHeldHeroInTheTappedSlotOrSwapsTwoUpHeroes) {
  struct Case {
    const char* name;
    std::vector<int> before;
    int held, replaced;
    bool done;
    std::vector<int> after;
  } cases[] = {
      {"a hero from the list takes slot 2", {101, 102, 302, 103}, 201, 302, true, {101, 102, 201, 103}},
      {"two up heroes swap", {101, 102, 302, 103}, 103, 101, true, {103, 102, 302, 101}},
      // With a gap the list of heroes would say 302 is second: the slot is the third.
      {"a gap before the tapped slot", {101, 0, 302, 103}, 201, 302, true, {101, 0, 201, 103}},
      {"a swap across a gap", {0, 102, 0, 302}, 302, 102, true, {0, 302, 0, 102}},
      {"the tapped card is not up", {101, 102, 302, 103}, 201, 999, false, {101, 102, 302, 103}},
      {"the held card itself", {101, 102, 302, 103}, 101, 101, false, {101, 102, 302, 103}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slots(c.before);
    // Swapping held 103 with 101 in {101, 102, 302, 103} exchanges slots 3 and 0; a held hero from
    // outside overwrites the tapped slot and the replaced hero drops out.
    EXPECT_EQ(ArenaLineup::Replace(c.held, c.replaced), c.done);
    EXPECT_EQ(ArenaLineup::Slots(), c.after);
  }
}

TEST_F(ArenaLineupTest, TheListHoldsOwnedHeroesNotInTheArenaLineUpWhateverTheCampaignHasUp) {
  Own(101, HeroLevel::One);
  Own(302, HeroLevel::One);
  HeroManager::SetUpHeroId(101, 0);  // up in the campaign only
  Slots({302});
  std::vector<int> ids;
  for (const HeroData& h : ArenaLineup::OwnedNotUp()) ids.push_back(h.HeroId);
  EXPECT_EQ(ids, std::vector<int>{101});
  // Every write of a slot is announced, so an open editor rebuilds.
  auto sub = messenger.AddListener(HeroManager::EventArenaUpHeroChanged, [this] { ++changes; });
  // The listener was added after the slots were prepared, so the count of 1 belongs to this single
  // write.
  ASSERT_TRUE(ArenaLineup::SetUp(101));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(ArenaLineup::OwnedNotUp().empty());
}

}  // namespace
}  // namespace siege::progression::testing
