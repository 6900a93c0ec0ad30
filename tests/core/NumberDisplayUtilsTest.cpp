/*
 * Fixes the text players see for large numbers and for one-decimal values. The int, float and
 * int64_t overloads of Short are tested apart because they differ in where shortening starts and
 * in whether small values carry a decimal, and F1 is tested for its rounding.
 */
#include "core/NumberDisplayUtils.h"

#include <gtest/gtest.h>

#include "core/ValueRegulate.h"

namespace siege::core {
namespace {

TEST(NumberDisplayUtils, ShortInt) {
  struct Case {
    int value;
    bool keepFour;
    const char* expected;
  };
  // The unit is chosen before rounding, so 999999 stays in K and shows as 1000.0K. 999999999
  // already shows as 1.0T; its nearest float is 1000000000. keepFour moves the start of shortening
  // from 1000 to 10000, and negative values stay whole, as -20000 does.
  const Case cases[] = {
      {999, false, "999"},
      {1000, false, "1.0K"},
      {1500, false, "1.5K"},
      {9999, true, "9999"},
      {10000, true, "10.0K"},
      {999999, false, "1000.0K"},
      {1000000, false, "1.0M"},
      {1250000, false, "1.3M"},
      {999999999, false, "1.0T"},
      {2000000000, false, "2.0T"},
      {-5, false, "-5"},
      {-20000, true, "-20000"},
      {0, true, "0"},
      {12345, false, "12.3K"},
      {12350, false, "12.4K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberDisplayUtils::Short(c.value, c.keepFour), c.expected)
        << c.value << " keepFour " << c.keepFour;
    // Must give the same text as Short. Despite its name it does not round up: 12345 gives 12.3K.
    EXPECT_EQ(ValueRegulate::OnIntUpCeilTransformStr(c.value, c.keepFour), c.expected);
  }
}

TEST(NumberDisplayUtils, ShortFloat) {
  // 9999.96 is below 10000, so it gets no unit even though rounding turns it into 10000.0.
  const std::pair<float, const char*> cases[] = {
      {42.0f, "42.0"},  {12000.0f, "12.0K"}, {9999.0f, "9999.0"}, {0.0f, "0.0"},
      {2.5e6f, "2.5M"}, {3e9f, "3.0T"},      {-1.25f, "-1.3"},    {9999.96f, "10000.0"},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(NumberDisplayUtils::Short(value), expected) << value;
}

TEST(NumberDisplayUtils, ShortLong) {
  // The int64_t type selects the 64-bit overload, which 5000000000 needs because it does not fit
  // in an int.
  const std::pair<int64_t, const char*> cases[] = {
      {9999, "9999"},    {10000, "10.0K"},       {999999, "1000.0K"},
      {1000000, "1.0M"}, {5000000000LL, "5.0T"}, {-3, "-3"},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(NumberDisplayUtils::Short(value), expected) << value;
}

// Ties are judged on the float's 7-digit decimal form, rounded away from zero:
// 0.35f is 0.3499999940... in binary but shows as 0.4.
TEST(NumberDisplayUtils, OneDecimalRoundsDecimalFormHalfAwayFromZero) {
  // Rounding may carry into the whole part, as 99.95 to 100.0. A negative value that rounds to
  // zero loses its sign, so -0.04 gives 0.0, and 1e10 is written out without an exponent.
  const std::pair<float, const char*> cases[] = {
      {0.05f, "0.1"}, {0.15f, "0.2"},    {0.25f, "0.3"},   {0.35f, "0.4"},          {0.45f, "0.5"},
      {1.25f, "1.3"}, {2.25f, "2.3"},    {-0.25f, "-0.3"}, {0.04f, "0.0"},          {-0.04f, "0.0"},
      {0.95f, "1.0"}, {99.95f, "100.0"}, {1.0e-7f, "0.0"}, {123456.7f, "123456.7"}, {1e10f, "10000000000.0"},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(NumberDisplayUtils::F1(value), expected) << value;
}

}  // namespace
}  // namespace siege::core
