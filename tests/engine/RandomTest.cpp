/*
 * Checks a seeded generator from three sides: exact output for a fixed seed, the bounds of its
 * integer and float ranges, and the evenness of small integer draws. Each test builds its
 * generators from fixed seeds, so a failure repeats on the next run. Integer ranges leave out the
 * upper bound and give min when empty or reversed, while float ranges allow both ends and take
 * them in either order.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>

#include "engine/Random.h"

using siege::engine::Random;

// Fixed numbers for seed 42: a change of generator, seeding or range
// mapping changes saved replays and tests elsewhere, so it must show here.
TEST(Random, FixedSeedGivesKnownSequence) {
  Random raw(42);
  const std::array<uint64_t, 4> expected{0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL,
                                         0xecb8ad4703b360a1ULL};
  for (uint64_t e : expected) EXPECT_EQ(raw.NextU64(), e);

  Random ints(42);
  const std::array<int32_t, 10> dice{8, 37, 68, 92, 99, 76, 71, 85, 76, 58};
  for (int32_t e : dice) EXPECT_EQ(ints.Range(0, 100), e);

  Random wide(42);
  // The first draw is about 0.083863 of the 64-bit range; times the span of 2000000 that is 167725
  // after truncation, and -1000000 + 167725 is -832275.
  for (int32_t e : {-832275, -242040, 360086, 849385, 983607}) EXPECT_EQ(wide.Range(-1000000, 1000000), e);

  Random values(42);
  for (float e : {0.08386296778917313f, 0.37898024916648865f, 0.6800434589385986f})
    EXPECT_EQ(values.Value(), e);
}

TEST(Random, SeedRestartsTheSequence) {
  Random a(7);
  const uint64_t first = a.NextU64();
  a.NextU64();
  a.Seed(7);
  EXPECT_EQ(a.NextU64(), first);
  EXPECT_NE(Random(8).NextU64(), first);
}

TEST(Random, IntegerRangeExcludesUpperBound) {
  struct Case {
    int32_t min, max;
  };
  for (const Case c : {Case{0, 1}, Case{-3, 3}, Case{10, 13}, Case{INT32_MIN, INT32_MAX},
                       Case{INT32_MAX - 2, INT32_MAX}, Case{INT32_MIN, INT32_MIN + 2}}) {
    Random r(1);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 3000; ++i) {
      const int32_t v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      ++seen[v];
    }
    // Widened before subtracting, since INT32_MAX - INT32_MIN is 4294967295 and would overflow
    // int32_t.
    const int64_t span = static_cast<int64_t>(c.max) - c.min;
    // Only the small spans can be covered in full by 3000 draws; the largest of them is -3 to 3,
    // with 6 values.
    if (span <= 6) {
      EXPECT_EQ(static_cast<int64_t>(seen.size()), span) << "every value appears";
    }
  }
}

TEST(Random, EmptyOrReversedIntegerRangeGivesMin) {
  Random r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(INT32_MAX, INT32_MIN), INT32_MAX);
}

TEST(Random, IntegerRangeIsEven) {
  // A modulo mapping of 32 bits onto 3 values is visibly uneven only at
  // huge spans; this checks the plain case stays fair.
  Random r(99);
  std::array<int, 3> counts{};
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(r.Range(0, 3))];
  // Each count must lie within 500 of 10000, which is 5 percent.
  for (int c : counts) EXPECT_NEAR(c, draws / 3, draws / 3 * 0.05);
}

TEST(Random, FloatRangesStayInsideBothEnds) {
  Random r(5);
  for (int i = 0; i < 5000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float f = r.Range(-2.5f, 7.25f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LE(f, 7.25f);
    const float rev = r.Range(5.0f, 1.0f);
    ASSERT_GE(rev, 1.0f);
    ASSERT_LE(rev, 5.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}
