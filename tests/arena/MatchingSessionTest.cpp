/*
 * Checks an opponent search that is stepped by hand with Advance, so no real time passes. A
 * session draws one slot per opponent, and each slot ends its own search while the steps add up.
 * The end of the first search takes one match from the daily count and closes the way back through
 * CanCancel. EnterGame is refused until then, and once it succeeds the slot names can be read from
 * ArenaMatchingInfoManager by side.
 */
#include <gtest/gtest.h>

#include "arena/ArenaFixture.h"
#include "arena/MatchingSession.h"
#include "battle/data/BattleEntry.h"
#include "battle/data/ExpeditionManager.h"
#include "battle/data/records/RankDanData.h"
#include "battle/view/ArenaDanControl.h"
#include "engine/Engine.h"

namespace siege::arena {
namespace {

using battle::RankDan;

class MatchingSessionTest : public testing::ArenaTest {
 protected:
  // This body runs before the base fixture is torn down, so both singletons are cleared while the
  // base's setup still stands.
  ~MatchingSessionTest() override {
    battle::BattleEntry::ResetForTests();
    battle::ExpeditionManager::ResetForTests();
  }
};

TEST_F(MatchingSessionTest, DanBadgeShowsTheTierFrameAndStars) {
  // The badge sprites are named by the dan rows' rankName.
  economy::PlayerAssetsManager::Instance().SetIconNames(
      std::vector<std::string>{"青铜", "白银", "王者", "最强王者"});
  struct Case {
    RankDan dan;
    int tier, stars;
  };
  // The last row is the dan without steps: it has a tier of its own, 7, and zero stars.
  for (const Case& c : {Case{RankDan::青铜1, 0, 1}, Case{RankDan::白银2, 1, 2}, Case{RankDan::王者5, 6, 5},
                        Case{RankDan::最强王者, 7, 0}}) {
    SCOPED_TRACE(battle::RankDanName(c.dan));
    EXPECT_EQ(battle::ArenaDanControl::Tier(c.dan), c.tier);
    EXPECT_EQ(battle::ArenaDanControl::StarCount(c.dan), c.stars);
    EXPECT_EQ(battle::ArenaDanControl::EmblemSprite(c.dan), battle::ExpeditionConfig::GetDanData(c.dan)->rankName);
  }
}

TEST_F(MatchingSessionTest, FirstFinishedSearchUsesOneMatchAndThenTheBattleMayStart) {
  SetScore(1234);
  ArenaManager::UpdateMatchTime();
  MatchingSession session(2);
  ASSERT_EQ(session.Slots().size(), 2u);
  // Looked up by score here, where the badge test looks up by dan. Both slots must stay inside
  // this one row's ranges.
  const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(1234);
  float longest = 0;
  for (const MatchingSession::Slot& s : session.Slots()) {
    EXPECT_EQ(s.dan, dan->RankDan);
    EXPECT_GE(s.power, dan->lowestWarpower);
    EXPECT_LE(s.power, dan->highestWarpower);
    EXPECT_GE(s.score, dan->lowestScore);
    EXPECT_LE(s.score, dan->highestScore);
    EXPECT_GE(s.searchSeconds, 2.0f);
    EXPECT_LE(s.searchSeconds, 5.0f);
    EXPECT_FALSE(s.isOver);
    longest = std::max(longest, s.searchSeconds);
  }
  // Within the first 2 seconds the popup can still be called off at no cost.
  EXPECT_FALSE(session.Advance(1.99));
  EXPECT_TRUE(session.CanCancel());
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 5);
  EXPECT_FALSE(session.EnterGame());

  engine::Engine world;
  double t = 1.99;
  int used = 0;
  while (!session.AllOver()) {
    session.Advance(0.1);
    t += 0.1;
    if (!session.CanCancel()) used = 5 - ArenaManager::GetCurrentTime();
    // Bounds the loop: searches last at most 5 seconds, so reaching 6 means a slot never ended.
    ASSERT_LT(t, 6.0);
  }
  EXPECT_GE(t, longest);
  // Two searches have ended by now, yet only one match is gone.
  EXPECT_EQ(used, 1);
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 4);
  ASSERT_TRUE(session.EnterGame());
  EXPECT_EQ(ArenaMatchingInfoManager::GetName(battle::BuildBelong::Enemy), session.Slots()[0].name);
  EXPECT_EQ(ArenaMatchingInfoManager::GetName(battle::BuildBelong::YellowEnemy), session.Slots()[1].name);
}

TEST_F(MatchingSessionTest, OneSlotEndsItsSearchUsesTheMatchAndIsFoundAtOnce) {
  SetScore(0);
  MatchingSession session(1);
  // One step of 5 seconds covers the longest possible search, so the result does not depend on the
  // drawn time.
  EXPECT_TRUE(session.Advance(5.0));
  EXPECT_FALSE(session.CanCancel());
  EXPECT_TRUE(session.AllOver());
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 4);
  const MatchingSession::Slot player = MatchingSession::PlayerSlot();
  EXPECT_EQ(player.name, ArenaManager::GetPlayerName());
  EXPECT_EQ(player.dan, RankDan::青铜1);
  EXPECT_EQ(player.score, 0);
}

}  // namespace
}  // namespace siege::arena
