/*
 * Checks the grade and level pair that is stored as text such as "2,15", from parsing and printing
 * to stepping. Empty text and missing or surplus parts are accepted, while malformed or
 * out-of-range numbers throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "progression/HeroLevel.h"

namespace siege::progression {
namespace {

TEST(HeroLevelTest, ReadsItsTextForm) {
  // A lone number is the grade and the level defaults to 1, so "3" reads as {3, 1}; the third part
  // of "2,7,9" is ignored. Values of one million in either direction are still accepted.
  struct Case {
    const char* text;
    HeroLevel expected;
  } cases[] = {
      {"", HeroLevel::Zero},   {"3", {3, 1}},   {"2,7,9", {2, 7}},
      {"1,1", HeroLevel::One}, {"0,1", {0, 1}}, {"5,60", {5, 60}},
      {"1000000,-1000000", {1'000'000, -1'000'000}},
  };
  for (const Case& c : cases) EXPECT_EQ(HeroLevel::FromString(c.text), c.expected) << c.text;
}

TEST(HeroLevelTest, RoundTripsAndSteps) {
  EXPECT_EQ(HeroLevel::Create(0, 1).ToString(), "0,1");
  EXPECT_EQ(HeroLevel::Create(2, 15).ToString(), "2,15");
  EXPECT_EQ(HeroLevel::FromString(HeroLevel::Create(4, 33).ToString()), HeroLevel::Create(4, 33));
  EXPECT_EQ(HeroLevel::Zero.Next(), HeroLevel::One);
  EXPECT_EQ(HeroLevel::One.Previous(), HeroLevel::Zero);
  // NextLevel and NextGrade each raise one part and keep the other.
  EXPECT_EQ(HeroLevel::Create(2, 7).NextLevel(), HeroLevel::Create(2, 8));
  EXPECT_EQ(HeroLevel::Create(2, 7).NextGrade(), HeroLevel::Create(3, 7));
  EXPECT_EQ(HeroLevel::OnlyLevel(1), HeroLevel::Create(0, 1));
  EXPECT_NE(HeroLevel::Create(1, 2), HeroLevel::Create(2, 1));
}

TEST(HeroLevelTest, TextEditedFromOutsideIsAnError) {
  // An empty part counts as malformed here, though wholly empty text reads as Zero. "1000001" is
  // one past the accepted limit.
  for (const char* text : {"a,1", "1,b", ",", "1,", "2147483647,1", "1,-2147483648", "1000001"})
    EXPECT_THROW(HeroLevel::FromString(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace siege::progression
