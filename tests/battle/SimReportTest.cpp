/*
 * Holds the report writer to the JSON library's own output: whatever ordered_json dumps for a
 * value, the writer must produce byte for byte. The first two tests append single numbers,
 * integers and strings to an empty string. The last drives a SimReport over a string stream, where
 * Line opens a record, chained calls add its fields in order and End finishes it.
 */
#include "battle/sim/SimReport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace siege::battle {
namespace {

using nlohmann::ordered_json;

TEST(SimReport, NumbersAreWrittenAsAJsonValueDumpsThem) {
  // Widened floats expose their extra digits: 0.1f becomes 0.10000000149011612, not 0.1. The
  // rounded quotient is 0.667, and NaN and both infinities have no JSON number, so the library
  // dumps them as null.
  const double values[] = {0.0,
                           -0.0,
                           1e-7,
                           0.1,
                           static_cast<double>(0.1f),  // a unit's power is a float
                           static_cast<double>(123.456f),
                           2.5,
                           -3.75,
                           1.0,
                           100.0,
                           1e15,
                           1e16,
                           123456789012345678.0,
                           1e300,
                           -1e-300,
                           5e-324,
                           DBL_MAX,
                           0.001,
                           0.0001,
                           0.00001,
                           std::round(2.0 / 3 * 1000) / 1000,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    std::string mine;
    SimReport::AppendNumber(mine, v);
    // Comparing text rather than doubles lets NaN match itself and keeps -0.0 distinct from 0.0.
    EXPECT_EQ(mine, ordered_json(v).dump()) << v;
  }
  // LLONG_MIN has no positive counterpart in its type, so a writer that simply negates would
  // overflow on it.
  const long long ints[] = {0, 1, -1, 42, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN};
  for (long long v : ints) {
    std::string mine;
    SimReport::AppendInt(mine, v);
    EXPECT_EQ(mine, ordered_json(v).dump()) << v;
  }
}

TEST(SimReport, TextIsEscapedAsAJsonValueDumpsIt) {
  const std::string texts[] = {"",        "Player", "not the player's building", "say \"no\"", "back\\slash",
                               "tab\there", "\x01\x1f", "del\x7f", "都最大级别了", "a/b"};
  for (const std::string& t : texts) {
    std::string mine;
    SimReport::AppendString(mine, t);
    EXPECT_EQ(mine, ordered_json(t).dump()) << t;
  }
  // A broken UTF-8 sequence fails as it did, rather than going out broken.
  std::string mine;
  // The byte 0xff can never occur in UTF-8, and the library's default strict error handling throws
  // on it.
  EXPECT_THROW(SimReport::AppendString(mine, "bad \xff"), nlohmann::json::exception);
}

TEST(SimReport, LinesMatchTheDumpOfTheSameOrderedObject) {
  std::ostringstream out;
  SimReport report(out);
  report.Line(12.5, "skill")
      .Text("side", "Enemy")
      .IntOrNull("hero", std::nullopt)
      .Int("skill", 7)
      .NumPair("target", -0.0, static_cast<double>(1.1f))
      .End();
  // The integer 0 passed as the time must still come out as 0.0, and an empty list as [].
  report.Line(0, "buff").Ints("ids", {}).Ints("more", {901, -2}).IntOrNull("building", 3).End();
  report.Line(1e-7, "result").Bool("win", false).Bool("won", true).Null("none").End();
  // ordered_json keeps insertion order, so the comparison also fixes the order of the fields; a
  // plain json object would sort its keys.
  const std::string expected =
      ordered_json{{"t", 12.5},
                   {"event", "skill"},
                   {"side", "Enemy"},
                   {"hero", nullptr},
                   {"skill", 7},
                   {"target", ordered_json::array({-0.0, 1.1f})}}
          .dump() +
      "\n" +
      ordered_json{
          {"t", 0.0}, {"event", "buff"}, {"ids", std::vector<int>{}}, {"more", {901, -2}}, {"building", 3}}
          .dump() +
      "\n" +
      ordered_json{{"t", 1e-7}, {"event", "result"}, {"win", false}, {"won", true}, {"none", nullptr}}.dump() +
      "\n";
  EXPECT_EQ(out.str(), expected);
}

}  // namespace
}  // namespace siege::battle
