/*
 * Exercises the arena's ranking board, the player's place on it, dan rewards, score drift and the
 * daily match allowance. Most tests write a score, a board or a time into the fixture's store and
 * clock, call ArenaManager's static methods, and compare what they return or store with values
 * worked out by hand. The board lives in the store as JSON: a first read builds it from the seed
 * table, later reads parse it, and drift and rewards write it back. A test that brings its own
 * board must therefore mark the first visit as done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "arena/ArenaFixture.h"
#include "battle/data/records/RankDanData.h"
#include "battle/data/records/RankData.h"
#include "core/TimeManger.h"

namespace siege::arena {
namespace {

using battle::RankDan;

class ArenaManagerTest : public testing::ArenaTest {
 protected:
  // A stored board of n seed entries with the given score at every place.
  void StoreBoard(size_t n, int score) {
    RankDatasEntity board = RankDatasEntity::FromSeed(battle::ExpeditionConfig::GetRankDatas());
    // Cuts a longer seed or pads a shorter one, so the board has n entries whatever the length of
    // the shipped table; the loop then levels old and new entries alike.
    board.RankItemDataEntities.resize(n, RankItemDataEntity("x", score, 1));
    for (RankItemDataEntity& e : board.RankItemDataEntities) {
      e.Score = score;
      e.Power = 1;
    }
    // Without this mark the next read would count as the first visit and build the seed board
    // instead of using this one.
    store_.SetInt(ArenaManager::IsFirstEnterArena, 1);
    ArenaManager::SetRankDatasEntity(board);
  }
  static RankDatasEntity Seed() {
    return RankDatasEntity::FromSeed(battle::ExpeditionConfig::GetRankDatas());
  }
};

TEST_F(ArenaManagerTest, DanFollowsTheScoreAcrossTheBands) {
  struct Case {
    int score;
    RankDan dan;
  };
  // The cases sit on both sides of a band's edge: 99 is still the first dan and 100 opens the
  // second; 3499 is the last score below the top dan, which has no upper end, so 2000000000 still
  // falls in it.
  for (const Case& c : {Case{0, RankDan::青铜1}, Case{99, RankDan::青铜1}, Case{100, RankDan::青铜2},
                        Case{3499, RankDan::王者5}, Case{3500, RankDan::最强王者},
                        Case{99999, RankDan::最强王者}, Case{2000000000, RankDan::最强王者}}) {
    SCOPED_TRACE(c.score);
    SetScore(c.score);
    EXPECT_EQ(ArenaMatchingInfoManager::GetCurrentRankDan(), c.dan);
    EXPECT_EQ(ArenaManager::GetPlayerScore(), c.score);
  }
}

TEST_F(ArenaManagerTest, BoardIsStoredAsCompactJsonWithItsKeysInOrder) {
  RankDatasEntity board = Seed();
  board.OwendRewardRankDans = {RankDan::青铜1, RankDan::白银2};
  const std::string json = board.ToJson();
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
  // text is a prefix. This pins the key order of an entry as well as its values.
  EXPECT_EQ(json.rfind(R"({"RankItemDataEntities":[{"PlayerName":"赵子龙","Score":3600,"Power":15000,)"
                       R"("IsPlayer":false,"Placling":0},)",
                       0),
            0u)
      << json.substr(0, 120);
  // Dans are stored by their enum number: 青铜1 is 0 and 白银2 is 6.
  EXPECT_NE(json.find(R"(],"OwendRewardRankDans":[0,6]})"), std::string::npos);
  EXPECT_EQ(RankDatasEntity::FromJson(json), board);
}

TEST_F(ArenaManagerTest, FirstReadBuildsTheSeedBoardAndCopiesTheLineUp) {
  // One campaign slot is open at first; arena slots past it keep their heroes.
  store_.SetInt("HeroUp", 301);
  store_.SetInt("ArenaHeroUp", 202);
  store_.SetInt("ArenaHeroUp_3", 104);
  // Asked before the read, because the read itself ends the first visit.
  EXPECT_TRUE(ArenaManager::是否第一次进入竞技场());
  const RankDatasEntity board = ArenaManager::GetRankDatasEntity();
  EXPECT_EQ(board, Seed());
  EXPECT_FALSE(ArenaManager::是否第一次进入竞技场());
  // Slot one takes 301 from the campaign line-up and loses 202, the third slot keeps 104, and the
  // empty slot between them is left out of the list.
  EXPECT_EQ(progression::HeroManager::GetArenaUpHeros(), (std::vector<int>{301, 104}));
  EXPECT_EQ(RankDatasEntity::FromJson(store_.GetString(ArenaManager::RankDataEntityRecords)), board);
}

TEST_F(ArenaManagerTest, TheFirstShownBoardCountsTheLineUpItCopies) {
  store_.SetInt("HeroUp", 301);
  // The copy has to happen before the power is computed. If the order were reversed, this first
  // value would lack hero 301 and differ from the one read afterwards.
  const int first = ArenaManager::GetShownRows().player.Power;
  EXPECT_GT(first, progression::MilitaryManager::GetPVPMilitaryPower())
      << "the copied hero counts on the first visit already";
  EXPECT_EQ(first, ArenaManager::GetPlayerRankData().Power);
}

// Each case stores a board that fails the check in its own way and expects the seed back. Dans
// already taken survive only where the stored list could still be used: the short board keeps 青铜2,
// the others come back with an empty list.
TEST_F(ArenaManagerTest, ABoardNotWholeIsRebuiltFromTheSeedKeepingTakenDans) {
  const std::string whole = Seed().ToJson();
  std::string shortBoard = whole;
  {
    // 148 entries: one short of what the drift reads.
    RankDatasEntity b = Seed();
    b.RankItemDataEntities.resize(148);
    b.OwendRewardRankDans = {RankDan::青铜2};
    shortBoard = b.ToJson();
  }
  std::string playerRow = whole;
  // The replaced lengths, 16 here and 12 for the score below, are exactly those of the searched
  // texts. find stops at the first match, so only the first entry is spoiled and the rest of the
  // JSON stays valid.
  playerRow.replace(playerRow.find(R"("IsPlayer":false)"), 16, R"("IsPlayer":true)");
  std::string textScore = whole;
  textScore.replace(textScore.find(R"("Score":3600)"), 12, R"("Score":"3600")");
  struct Case {
    const char* name;
    std::string stored;
    std::vector<RankDan> keptDans;
  };
  const Case cases[] = {
      {"short", shortBoard, {RankDan::青铜2}},
      {"not JSON", "{\"RankItemDataEntities\":[", {}},
      {"empty text", "", {}},
      {"a JSON number", "12", {}},
      {"a player row", playerRow, {}},
      {"a score as text", textScore, {}},
      {"unknown dan", R"({"RankItemDataEntities":[],"OwendRewardRankDans":[36]})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case so the stored text is really read; as a first visit the seed would
    // come back without the damaged board being looked at.
    store_.SetInt(ArenaManager::IsFirstEnterArena, 1);
    store_.SetString(ArenaManager::RankDataEntityRecords, c.stored);
    std::string why;
    EXPECT_FALSE(ArenaManager::IsBoardWhole(c.stored, &why));
    EXPECT_FALSE(why.empty());
    RankDatasEntity expected = Seed();
    expected.OwendRewardRankDans = c.keptDans;
    EXPECT_EQ(ArenaManager::GetRankDatasEntity(), expected);
    // Stored again whole, and every reader past it is safe.
    EXPECT_TRUE(ArenaManager::IsBoardWhole(store_.GetString(ArenaManager::RankDataEntityRecords)));
    SetNow(Now() + 100000);
    // Called directly, without asking whether a drift is due, to show that the rebuilt board is
    // long enough for it and keeps its length.
    ArenaManager::UpgradeDanDatas();
    EXPECT_EQ(ArenaManager::GetRankDatasEntity().RankItemDataEntities.size(),
              Seed().RankItemDataEntities.size());
  }
}

TEST_F(ArenaManagerTest, DriftRunsWhenDueAndThenEveryFourHours) {
  // First visit: the record is now, no drift.
  EXPECT_FALSE(ArenaManager::CheckUpdateRecord());
  EXPECT_EQ(store_.GetString(ArenaManager::RankDatasUpdateRecord), std::to_string(kStart));
  const RankDatasEntity before = ArenaManager::GetRankDatasEntity();
  struct Step {
    int64_t at;  // seconds after the start
    bool drifts;
  };
  // After the drift at 7201 the record is 7201 + 7200, so the next one is due past 21601.
  for (const Step& s :
       {Step{7200, false}, Step{7201, true}, Step{7201 + 14000, false}, Step{7201 + 14401, true}}) {
    SCOPED_TRACE(s.at);
    SetNow(kStart + s.at);
    EXPECT_EQ(ArenaManager::CheckUpdateRecord(), s.drifts);
  }
  // A drift stores its own time plus 7200, not the bare time. With the 7200 seconds that must pass
  // after the record, this makes four hours between drifts.
  EXPECT_EQ(store_.GetString(ArenaManager::RankDatasUpdateRecord),
            std::to_string(kStart + 7201 + 14401 + 7200));
  const RankDatasEntity after = ArenaManager::GetRankDatasEntity();
  EXPECT_NE(after, before);
}

TEST_F(ArenaManagerTest, DriftRaisesEveryEntrySortsAndKeepsTakenDans) {
  struct Case {
    const char* name;
    int score;  // every entry starts at it
    int minGain, maxGain;
  };
  // Common gain 10..16 with steps +7/-4, on a royal board 7..9 with +4/-2; an
  // entry drawn up twice (index 99 lies in two bands) can gain two steps.
  for (const Case& c :
       {Case{"plain board", 1000, 10 - 4 * 2, 16 + 7 * 2}, Case{"royal board", 3000, 7 - 2 * 2, 9 + 4 * 2}}) {
    SCOPED_TRACE(c.name);
    StoreBoard(150, c.score);
    // Recorded before the drift to show that rewriting the entries leaves the list of taken dans
    // alone.
    ArenaManager::RecordDanReward(RankDan::青铜3);
    ArenaManager::UpgradeDanDatas();
    const RankDatasEntity after = ArenaManager::GetRankDatasEntity();
    ASSERT_EQ(after.RankItemDataEntities.size(), 150u);
    EXPECT_EQ(after.OwendRewardRankDans, std::vector<RankDan>{RankDan::青铜3});
    EXPECT_TRUE(std::is_sorted(after.RankItemDataEntities.begin(), after.RankItemDataEntities.end(),
                               [](const auto& a, const auto& b) { return a.Score > b.Score; }));
    bool someoneUp = false, someoneDown = false;
    for (const RankItemDataEntity& e : after.RankItemDataEntities) {
      const int gain = e.Score - c.score;
      EXPECT_GE(gain, c.minGain);
      EXPECT_LE(gain, c.maxGain);
      // A gain above the largest common one can come only from a step up, and one below the
      // smallest only from a step down, so the two flags prove that both kinds of step were drawn.
      const int common = c.score == 3000 ? 9 : 16;
      someoneUp |= gain > common;
      someoneDown |= gain < (c.score == 3000 ? 7 : 10);
      // Power rises toward the ceiling of the entry's dan, never past it.
      const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(e.Score);
      EXPECT_GE(e.Power, 1);
      EXPECT_LE(e.Power, dan->highestWarpower);
    }
    EXPECT_TRUE(someoneUp);
    EXPECT_TRUE(someoneDown);
  }
}

TEST_F(ArenaManagerTest, SameSeedSameDrift) {
  auto driftWithSeed = [&](uint64_t seed) {
    random_.Seed(seed);
    // Also removes the board and the first-visit mark, so every run drifts from the seed board and
    // not from the result of the run before.
    store_.DeleteAll();
    ArenaManager::UpgradeDanDatas();
    return ArenaManager::GetRankDatasEntity();
  };
  EXPECT_EQ(driftWithSeed(3), driftWithSeed(3));
  EXPECT_NE(driftWithSeed(3), driftWithSeed(4));
}

TEST_F(ArenaManagerTest, PlacingCountsEqualScoresAbove) {
  StoreBoard(150, 0);
  RankDatasEntity board = ArenaManager::GetRankDatasEntity();
  // Falls from 1500 at index 0 to 10 at index 149, so every placing below can be counted by hand.
  for (size_t i = 0; i < 150; ++i) board.RankItemDataEntities[i].Score = 1500 - static_cast<int>(i) * 10;
  ArenaManager::SetRankDatasEntity(board);
  struct Case {
    int score;
    int index;     // GetPlayerIndex
    int placling;  // the own row's, kUnranked with no entry below
  };
  // The index is one more than the number of entries at or above the score. For 1015 these are
  // 1500 down to 1020, 49 entries, so index 50 and placing 49, the last row shown. A score of 1000
  // ties with the 51st entry and lands at 52, off the page. At 10 no entry is below, which gives
  // index 0 and kUnranked.
  for (const Case& c :
       {Case{2000, 1, 0}, Case{1500, 2, 1}, Case{1495, 2, 1}, Case{1015, 50, 49}, Case{1000, 52, 51},
        Case{15, 150, 149}, Case{5, 0, RankItemDataEntity::kUnranked},
        Case{10, 0, RankItemDataEntity::kUnranked}, Case{0, 0, RankItemDataEntity::kUnranked}}) {
    SCOPED_TRACE(c.score);
    SetScore(c.score);
    EXPECT_EQ(ArenaManager::GetPlayerIndex(), c.index);
    const ArenaManager::ShownBoard shown = ArenaManager::GetShownRows();
    ASSERT_EQ(shown.rows.size(), 50u);
    EXPECT_EQ(shown.player.Placling, c.placling);
    EXPECT_TRUE(shown.player.IsPlayer);
    EXPECT_EQ(shown.player.Placling, c.index > 0 ? c.index - 1 : RankItemDataEntity::kUnranked)
        << "the page and the end report agree";
    for (size_t i = 0; i < shown.rows.size(); ++i) {
      EXPECT_EQ(shown.rows[i].Placling, static_cast<int>(i));
      // Holds for players off the page too: with a placing of 51 or kUnranked no row may be
      // marked.
      EXPECT_EQ(shown.rows[i].IsPlayer, static_cast<int>(i) == c.placling)
          << "the player's row only at its place";
    }
  }
  // Nothing of it was stored.
  EXPECT_EQ(ArenaManager::GetRankDatasEntity(), board);
}

TEST_F(ArenaManagerTest, DanRewardsAreOwedOnceFromTheFirstPoint) {
  SetScore(0);
  // The lowest dan starts at 0, yet a player without points is owed nothing; its reward comes with
  // the first point.
  EXPECT_TRUE(ArenaManager::CheckDanUpgradeReward().empty());
  SetScore(1);
  ASSERT_EQ(ArenaManager::CheckDanUpgradeReward().size(), 1u);
  SetScore(250);
  std::vector<RankDan> owed;
  for (const battle::RankDanData* d : ArenaManager::CheckDanUpgradeReward()) owed.push_back(d->RankDan);
  EXPECT_EQ(owed, (std::vector<RankDan>{RankDan::青铜1, RankDan::青铜2, RankDan::青铜3}));
  ArenaManager::RecordDanReward(RankDan::青铜1);
  // The second call must not add a duplicate, so the stored list still has one entry.
  ArenaManager::RecordDanReward(RankDan::青铜1);
  EXPECT_EQ(ArenaManager::GetRankDatasEntity().OwendRewardRankDans, std::vector<RankDan>{RankDan::青铜1});
  EXPECT_EQ(ArenaManager::CheckDanUpgradeReward().size(), 2u);
  EXPECT_TRUE(ArenaManager::IsDanRewardTaken(RankDan::青铜1));
}

TEST_F(ArenaManagerTest, AllowanceRenewsToFiveAtTheDailyBoundaryOnTheGameClock) {
  // Midnight UTC+8 of some day, and the game clock's 300 s lead.
  const int64_t midnight = (kStart + core::TimeManger::DayOffsetSeconds) / 86400 * 86400 + 86400 -
                           core::TimeManger::DayOffsetSeconds;
  SetNow(midnight - 3600);
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 5);  // never stored yet
  // With no boundary stored this counts as a renewal: the allowance is set to 5 and the coming
  // midnight becomes the next boundary.
  EXPECT_TRUE(ArenaManager::UpdateMatchTime());
  EXPECT_EQ(ArenaManager::GetLastSignInDayTwentyFourClock(), midnight);
  EXPECT_TRUE(ArenaManager::UseMatch());
  ArenaManager::AddAdMatches();
  // One match used leaves 4, and the ad adds 3.
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 7);
  struct Step {
    int64_t at;  // seconds from midnight
    bool renews;
    int left;
  };
  // Renewed from 5 minutes before the boundary on, once; set to 5 even above it.
  for (const Step& s : {Step{-301, false, 7}, Step{-300, false, 7}, Step{-299, true, 5}, Step{-200, false, 4},
                        Step{3600, false, 4}}) {
    SCOPED_TRACE(s.at);
    SetNow(midnight + s.at);
    EXPECT_EQ(ArenaManager::UpdateMatchTime(), s.renews);
    EXPECT_EQ(ArenaManager::GetCurrentTime(), s.left);
    if (s.at == -299) {
      // Spending one right after the renewal makes a second refill visible: the later steps must
      // still find 4, even past real midnight.
      ASSERT_TRUE(ArenaManager::UseMatch());
    }
  }
  EXPECT_EQ(ArenaManager::GetLastSignInDayTwentyFourClock(), midnight + 86400);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ArenaManager::UseMatch());
  EXPECT_FALSE(ArenaManager::UseMatch());
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 0);
  // A boundary set far ahead by hand is brought back, without a refill.
  store_.SetInt(ArenaManager::ArenaMatchTimeTwentyFourClock, 2000000000);
  // The stored boundary lies further ahead than the next midnight, so it is pulled back to that
  // midnight while the count stays at 0.
  EXPECT_FALSE(ArenaManager::UpdateMatchTime());
  EXPECT_EQ(ArenaManager::GetLastSignInDayTwentyFourClock(), midnight + 86400);
  EXPECT_EQ(ArenaManager::GetCurrentTime(), 0);
}

}  // namespace
}  // namespace siege::arena
