#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BotBattle.h"
#include "battle/buildings/HeroDefenseRange.h"

namespace siege::battle_heroes {
namespace {

using battle::HeroDefenseRange;

// Over whole battles against the computer sides, every garrison box's look
// through the units' grid finds the units, in the order, that walking every
// listed unit finds (the approaches it notes follow from that list alone):
// with a third side, and with the player's charms moving units between the
// sides' lists.
TEST(DefenceRangeBattles, EveryLookFindsWhatAFullWalkFinds) {
  const BotBattleCase cases[] = {
      {"three sides", 81, {}, "\"side\":\"YellowEnemy\""},
      {"charms", 60, {203, 101, 104}, "\"skill\":2003"},
      {"largest map", 118, {}, "\"event\":\"result\""},
  };
  for (const BotBattleCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeroDefenseRange::FullScanCheck check;
    HeroDefenseRange::fullScanCheck = &check;
    std::ostringstream out;
    std::string error;
    const int code = RunBotBattle(c.Options(), out, error);
    HeroDefenseRange::fullScanCheck = nullptr;
    ASSERT_EQ(code, 0) << error;
    EXPECT_NE(out.str().find(c.mustShow), std::string::npos);
    EXPECT_GT(check.looks, 10000);
    EXPECT_GT(check.met, 1000) << "the boxes meet units";
    EXPECT_EQ(check.differing, 0) << "of " << check.looks << " looks";
  }
}

}  // namespace
}  // namespace siege::battle_heroes
