/*
 * Checks the weighted draw from a buff pool, the draw without repeats, and the offers and decoys
 * built on them. Most tests use the small hand-written tables of BuffTablesFixture, where a buff's
 * quality equals the number of its pool, so quality alone tells where an offered buff came from.
 * The last test swaps in the shipped tables and checks rules that hold whatever their weights are.
 * Seeds are fixed, so the statistical checks see the same draws on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "BuffTablesFixture.h"
#include "battle_heroes/buffs/BuffPoolManager.h"
#include "engine/InMemoryServices.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace siege::battle_heroes {
namespace {

using battle::ExpeditionBuffConfig;
using testing::Buff;
using testing::BuffTablesFixture;
using testing::Pool;

class BuffDraws : public BuffTablesFixture {
 protected:
  // Tallies the drawn ids; a draw that yields no buff is counted under id 0, which the test tables
  // leave free for it.
  std::map<int, int> Count(const std::vector<BuffPoolValue>& pool, int draws) {
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) {
      const ExpeditionBuffData* b = BuffPoolManager::OnGetRandomBuff(pool, random);
      ++seen[b ? b->skill_uid : 0];
    }
    return seen;
  }

  engine::Random random{7};
};

// Each entry is drawn with its share of the weights; a switched-off entry
// (weight 0) never is, even in the first place, and an id without a buff row
// is passed over.
TEST_F(BuffDraws, EntriesAreDrawnByTheirShareOfTheWeights) {
  struct Case {
    const char* name;
    std::vector<BuffPoolValue> pool;
    std::map<int, double> shares;  // id -> expected share; 0: no buff
  };
  // Shares are weight over the sum of drawable weights: 10 and 30 give 10/40 and 30/40. The
  // row-less 999 must not cost a draw: if it counted as a miss, 50 of 60 draws would land under id
  // 0 instead of on 101.
  const Case cases[] = {
      {"10 and 30", {{101, 10}, {102, 30}}, {{101, 0.25}, {102, 0.75}}},
      {"weight 0 first", {{201, 0}, {101, 10}, {102, 30}}, {{101, 0.25}, {102, 0.75}}},
      {"weight 0 last", {{101, 10}, {201, 0}}, {{101, 1.0}}},
      {"id without a row", {{999, 50}, {101, 10}}, {{101, 1.0}}},
      {"only weight 0", {{101, 0}, {102, 0}}, {{0, 1.0}}},
      {"empty", {}, {{0, 1.0}}},
  };
  engine::LogCapture log;
  constexpr int kDraws = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::map<int, int> seen = Count(c.pool, kDraws);
    // Catches ids that no share is listed for, id 0 among them; the loop below looks just at the
    // expected ids and would miss them.
    for (const auto& [id, n] : seen) EXPECT_TRUE(c.shares.count(id)) << "drew " << id;
    // With 20000 draws a share of 0.25 has a standard deviation of about 0.003, so 0.015 leaves
    // nearly five of them.
    for (const auto& [id, share] : c.shares)
      EXPECT_NEAR(seen.count(id) ? seen.at(id) / double(kDraws) : 0.0, share, 0.015) << id;
  }
}

TEST_F(BuffDraws, NoRepeatedIdsAndNothingOnceThePoolRunsOut) {
  // One id twice: it, then nothing.
  const BuffPoolData twice = Pool(9, {{101, 5}, {101, 5}});
  // The result keeps the requested size, and places that could not be filled hold null.
  auto drawn = BuffPoolManager::GetNoRepetitionBuff(&twice, 2, BuffType::空, random);
  ASSERT_EQ(drawn.size(), 2u);
  ASSERT_NE(drawn[0], nullptr);
  EXPECT_EQ(drawn[0]->skill_uid, 101);
  EXPECT_EQ(drawn[1], nullptr);
  // The excluded type is never drawn; the other ids of a drawn type stay.
  const BuffPoolData mixed = Pool(9, {{101, 5}, {102, 5}, {201, 5}, {801, 5}});
  // Without 201 exactly three ids are left for three places, so each round must return all of
  // them, in whatever order. 101 and 102 share a type, which shows that ids are kept apart here,
  // not types.
  for (int i = 0; i < 200; ++i) {
    auto three = BuffPoolManager::GetNoRepetitionBuff(&mixed, 3, BuffType::全副武装, random);
    std::set<int> ids;
    for (auto* b : three) {
      ASSERT_NE(b, nullptr);
      EXPECT_NE(b->type, BuffType::全副武装);
      ids.insert(b->skill_uid);
    }
    EXPECT_EQ(ids, (std::set<int>{101, 102, 801}));
  }
}

// The offers: which pools feed them, three different ids, the pool-2 (or
// pool-3) buff at each place equally often, the others of other types.
TEST_F(BuffDraws, OffersAreBuiltFromTheirPools) {
  constexpr int kOffers = 3000;
  std::map<int, int> firstAt;
  for (int i = 0; i < kOffers; ++i) {
    auto offer = BuffPoolManager::GetFirstBuff(random);
    ASSERT_EQ(offer.size(), 3u);
    std::set<int> ids;
    int at = -1;
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(offer[k], nullptr);
      ids.insert(offer[k]->skill_uid);
      // If two buffs had quality 2, the later place would win and the earlier one would fail the
      // quality check below.
      if (offer[k]->quality == 2) at = k;
    }
    EXPECT_EQ(ids.size(), 3u);
    ASSERT_GE(at, 0);
    ++firstAt[at];
    for (int k = 0; k < 3; ++k)
      if (k != at) {
        EXPECT_EQ(offer[k]->quality, 1);
        EXPECT_NE(offer[k]->type, offer[at]->type);
      }
  }
  // Each place expects about 1000 of the 3000 offers, give or take 90.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(firstAt[k] / double(kOffers), 1 / 3.0, 0.03) << k;

  // The taken buff is the weakest of its type, so the quality 3 expected below cannot be the taken
  // buff coming back.
  const ExpeditionBuffData* taken = ExpeditionBuffConfig::GetBuffById(Id(BuffType::护盾, 1));
  for (int i = 0; i < 300; ++i) {
    auto second = BuffPoolManager::GetSecondBuff(*taken, random);
    int strongest = 0;
    for (auto* b : second) {
      ASSERT_NE(b, nullptr);
      if (b->type == BuffType::护盾) {
        ++strongest;
        EXPECT_EQ(b->quality, 3);
      } else {
        EXPECT_EQ(b->quality, 2);
      }
    }
    EXPECT_EQ(strongest, 1);
    // This draw is not told which buff was taken, so just the number of quality-3 buffs is
    // checked, not their type.
    auto rerolled = BuffPoolManager::GetSecondRandomBuff(random);
    int fromThree = 0;
    for (auto* b : rerolled) {
      ASSERT_NE(b, nullptr);
      fromThree += b->quality == 3 ? 1 : 0;
    }
    EXPECT_EQ(fromThree, 1);
  }
}

TEST_F(BuffDraws, StrongestLevelAndDecoysFollowQuality) {
  EXPECT_EQ(ExpeditionBuffConfig::GetMaxBuffByType(BuffType::护盾)->quality, 3);
  // The tables hold no row of this type, so there is no strongest one to return.
  EXPECT_EQ(ExpeditionBuffConfig::GetMaxBuffByType(BuffType::冷却缩减), nullptr);
  const ExpeditionBuffData* low = ExpeditionBuffConfig::GetBuffById(Id(BuffType::护盾, 1));
  const ExpeditionBuffData* high = ExpeditionBuffConfig::GetBuffById(Id(BuffType::护盾, 3));
  auto lowDecoys = BuffPoolManager::GetFakeBuffs(*low, random);
  // Four types have a quality-1 buff; leaving out the buff itself gives three decoys.
  EXPECT_EQ(lowDecoys.size(), 3u);
  for (auto* b : lowDecoys) {
    EXPECT_EQ(b->quality, 1);
    EXPECT_NE(b->skill_uid, low->skill_uid);
  }
  // For a quality-3 buff the lower qualities count as well: 4 types times 3 qualities is 12 rows,
  // less the buff itself.
  EXPECT_EQ(BuffPoolManager::GetFakeBuffs(*high, random).size(), 11u);
}

// The shipped pools: every offer of the three draws holds three different
// drawable buffs, the switched-off 维京勇士 never among them.
TEST(ShippedBuffPools, EveryOfferHoldsThreeDifferentBuffs) {
  engine::InMemoryServices services(3, std::filesystem::path(SIEGE_SOURCE_DIR) / "assets");
  // Drops tables kept from an earlier test, which would otherwise stand in for the shipped ones.
  battle::ExpeditionBuffConfig::ResetForTests();
  engine::Random random(11);
  for (int i = 0; i < 500; ++i) {
    auto first = BuffPoolManager::GetFirstBuff(random);
    ASSERT_NE(first[0], nullptr);
    // Takes the first, second and third place in turn, so the second offer is built from each
    // position.
    const ExpeditionBuffData* taken = first[static_cast<size_t>(i % 3)];
    ASSERT_NE(taken, nullptr);
    // A braced list is evaluated left to right, so both second draws use the generator in a fixed
    // order.
    for (const auto& offer : {first, BuffPoolManager::GetSecondBuff(*taken, random),
                              BuffPoolManager::GetSecondRandomBuff(random)}) {
      std::set<int> ids;
      for (auto* b : offer) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->type, BuffType::维京勇士);
        ids.insert(b->skill_uid);
      }
      EXPECT_EQ(ids.size(), 3u);
    }
  }
  battle::ExpeditionBuffConfig::ResetForTests();
}

}  // namespace
}  // namespace siege::battle_heroes
