/*
 * Pins down Unit, a large number kept as groups of thousands: index 0 holds the basic part, 1
 * holds K, 2 holds M and so on up to ar. Arithmetic carries and borrows between groups until a
 * value has one form, which equality, ordering and hashing then depend on. At the ends of the
 * range results stick at Max or Min instead of wrapping. Most tests are tables whose results are
 * computed as the table is built and compared in a loop.
 */
#include "legacy/combat/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace siege::legacy {
namespace {

// Builds a value from (group, amount) pairs, leaving unlisted groups at zero. Amounts may be
// negative or above 999, since the Unit constructor normalises them. Indexes are not checked here
// and must lie below kGroups.
Unit G(std::initializer_list<std::pair<int, int32_t>> groups) {
  std::array<int32_t, Unit::kGroups> g{};
  for (auto [k, v] : groups) g[static_cast<std::size_t>(k)] = v;
  return Unit(g);
}

struct ArithmeticCase {
  const char* name;
  Unit result;
  Unit expected;
};

TEST(UnitTest, ArithmeticKeepsOneNormalForm) {
  // In normal form the groups share one sign and, below the top, stay within 999. Basic 5 with M
  // -5000 is -4,999,999,995, hence -995, -999, -999 and -4. Unit times Unit multiplies matching
  // groups, so K1 x 5 is zero because the 5 sits in group 0; scaling goes through the float
  // overload instead. Division drops the fraction, so K1 / 3 is 333, while halves of higher groups
  // move down: M5 K1 / 2 is M2 K500 500.
  const ArithmeticCase cases[] = {
      {"999 + 2 carries", G({{0, 999}}) + G({{0, 2}}), G({{0, 1}, {1, 1}})},
      {"K1 - 1 borrows", Unit::oneK - Unit::oneBasic, G({{0, 999}})},
      {"1 - K1 is negative", Unit::oneBasic - Unit::oneK, G({{0, -999}})},
      {"1 - M1", Unit::oneBasic - Unit::oneM, G({{0, -999}, {1, -999}})},
      {"an1 - am1", Unit::One(Unit::an) - Unit::One(Unit::am), G({{Unit::am, 999}})},
      {"basic 5, M -5000 normalised", G({{0, 5}, {2, -5000}}), G({{0, -995}, {1, -999}, {2, -999}, {3, -4}})},
      // The same value reached two ways is the same groups.
      {"basic -1000, K 5 is K 4", G({{0, -1000}, {1, 5}}), G({{1, 4}})},
      {"K1 x 5 group-wise is zero", Unit::oneK * Unit::FromInt(5), Unit::zero},
      {"K1 / 3", Unit::oneK / 3.0f, G({{0, 333}})},
      {"M5 K1 / 2", G({{2, 5}, {1, 1}}) / 2.0f, G({{2, 2}, {1, 500}, {0, 500}})},
      {"1500 x 2", Unit::FromInt(1500) * 2.0f, Unit::FromInt(3000)},
      {"1500 x 0.5", 0.5f * Unit::FromInt(1500), Unit::FromInt(750)},
      {"-1500 x 2", Unit::FromInt(-1500) * 2.0f, Unit::FromInt(-3000)},
      {"negation", -Unit::FromInt(1234567), Unit::FromInt(-1234567)},
      {"index 23 is zero", Unit(23, 7), Unit::zero},
      {"index -1 is zero", Unit(-1, 7), Unit::zero},
      {"oneMinus is -1", Unit::oneMinus + Unit::oneBasic, Unit::zero},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(UnitTest, OverflowSaturatesInsteadOfWrapping) {
  const int32_t big = std::numeric_limits<int32_t>::max();
  // The top group has nowhere to carry, so it may hold a full int32 and is where saturation sets
  // in. Lower groups still carry: twice the int32 maximum in group 0 becomes 4,294,967,294 without
  // saturating.
  const Unit top = Unit(Unit::ar, big);
  // Dividing by zero follows the sign of the dividend, and zero by zero stays zero. NaN as factor
  // or divisor gives zero, so it cannot spread into stored blood or attack.
  const struct {
    const char* name;
    Unit result;
    Unit expected;
  } cases[] = {
      {"top + top", top + top, Unit::Max()},
      {"max + 1", Unit::Max() + Unit::oneBasic, Unit::Max()},
      {"min - 1", Unit::Min() - Unit::oneBasic, Unit::Min()},
      {"group-wise square of max", Unit::Max() * Unit::Max(), Unit::Max()},
      {"top x 1e30", top * 1e30f, Unit::Max()},
      {"top x -1e30", top * -1e30f, Unit::Min()},
      {"x infinity", Unit::oneK * INFINITY, Unit::Max()},
      {"x NaN", Unit::oneK * NAN, Unit::zero},
      {"/ 0", Unit::oneK / 0.0f, Unit::Max()},
      {"negative / 0", Unit::oneMinus / 0.0f, Unit::Min()},
      {"zero / 0", Unit::zero / 0.0f, Unit::zero},
      {"/ infinity", Unit::oneK / INFINITY, Unit::zero},
      {"/ NaN", Unit::oneK / NAN, Unit::zero},
      {"- min", -Unit::Min(), Unit::Max()},
      {"basic max carries up", Unit(0, big) + Unit(0, big), Unit::FromInt(int64_t{big} * 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  EXPECT_LT(Unit::Min(), Unit::zero);
  EXPECT_GT(Unit::Max(), top);
}

TEST(UnitTest, CompareToAgreesWithTheOperators) {
  // The list must stay in strictly ascending order without duplicates, since the loops take the
  // expected result from the indexes. M2 and M2 plus 1 differ in the lowest group alone, which
  // shows that ordering looks past the leading group.
  const Unit values[] = {Unit::Min(),      Unit::FromInt(-1500), Unit::oneMinus, Unit::zero,
                         Unit::oneBasic,   Unit::FromInt(999),   Unit::oneK,     G({{2, 2}}),
                         G({{2, 2}, {0, 1}}), Unit::Max()};
  for (std::size_t i = 0; i < std::size(values); ++i)
    for (std::size_t j = 0; j < std::size(values); ++j) {
      const int expected = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(values[i].CompareTo(values[j]), expected) << i << " vs " << j;
      EXPECT_EQ(values[i] < values[j], i < j) << i << " vs " << j;
      EXPECT_EQ(values[i] == values[j], i == j) << i << " vs " << j;
    }
  // Three spellings of 1000, the last being 2000 - 1000, must fall together in the set.
  std::unordered_set<Unit> set{Unit::oneK, G({{0, 1000}}), G({{0, -1000}, {1, 2}})};
  EXPECT_EQ(set.size(), 1u) << "equal values hash equal";
}

TEST(UnitTest, PrintsShortFormsWithTheSign) {
  // The leading group is printed with the next one as thousandths: trailing zeros go, so 3640 is
  // 3.64K, but inner zeros stay, so 1005 is 1.005K. The sign is printed once, in front.
  const struct {
    Unit value;
    const char* text;
  } cases[] = {
      {Unit::FromInt(1500), "1.5K"},      {Unit::FromInt(1000000), "1M"},
      {Unit::FromInt(999), "999"},        {Unit::zero, "0"},
      {Unit::FromInt(12345), "12.345K"},  {Unit::FromInt(-1500), "-1.5K"},
      {Unit::FromInt(-7), "-7"},          {Unit::One(Unit::ar), "1ar"},
      {Unit::FromInt(-2000000), "-2M"},
      // Thousandths a float sum would show as 3.6399999K.
      {Unit::FromInt(3640), "3.64K"},     {Unit::FromInt(1005), "1.005K"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
}

TEST(UnitTest, RatioOfTwoValues) {
  // M3 / K5 is 3,000,000 / 5,000 = 600; Multiple gives 1000 for the same pair, so the two are not
  // interchangeable. Edge results are fixed: zero over a positive value gives 0.001 rather than 0,
  // a negative dividend gives 0, a positive value over zero gives 1000, and zero over zero gives
  // 1.
  const struct {
    const char* name;
    float result;
    float expected;
  } cases[] = {
      {"Multiple(K5, M3)", Unit::Multiple(G({{1, 5}}), G({{2, 3}})), 1000},
      {"K5 / M3", G({{1, 5}}) / G({{2, 3}}), 1.0f / 600},
      {"M3 / K5", G({{2, 3}}) / G({{1, 5}}), 600},
      {"3 / 6", Unit::FromInt(3) / Unit::FromInt(6), 0.5f},
      {"0 / 6", Unit::zero / Unit::FromInt(6), 0.001f},
      {"-5 / 6", Unit::FromInt(-5) / Unit::FromInt(6), 0},
      {"equal", Unit::oneK / Unit::oneK, 1},
      {"6 / 0", Unit::FromInt(6) / Unit::zero, 1000},
      {"0 / 0", Unit::zero / Unit::zero, 1},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(c.result, c.expected) << c.name;
  // Even the two extremes must give a finite float, so callers do not receive infinity or NaN from
  // this pair.
  EXPECT_TRUE(std::isfinite(Unit::Max() / Unit::Min()));
}

}  // namespace
}  // namespace siege::legacy
