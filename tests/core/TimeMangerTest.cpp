/*
 * Checks time formatting and the timestamps computed from the current time. Formatting tests pass
 * plain seconds, while the others set a fake wall clock through CoreServices before calling
 * TimeManger, which reads that clock itself. Day boundaries follow UTC+8 and must not move with
 * the device's offset.
 */
#include "core/TimeManger.h"

#include <gtest/gtest.h>

#include "CoreServices.h"

namespace siege::core {
namespace {

TEST(TimeManger, ParseTimeSeconds) {
  struct Case {
    int t, type;
    const char* expected;
  };
  // The type matters from one hour up: 90061 is 86400 + 3600 + 60 + 1, shown as 25:01:01 for type
  // 0 and in words without the seconds for type 1. Hours in the clock form are not split into
  // days, and the leading unit is padded only below a minute.
  const Case cases[] = {
      {0, 0, "00:00"},        {59, 0, "00:59"},       {60, 0, "1:00"},
      {3599, 1, "59:59"},     {3600, 0, "1:00:00"},   {3661, 1, "1hour1minute"},
      {86399, 0, "23:59:59"}, {90061, 0, "25:01:01"}, {90061, 1, "1day1hour1minute"},
      {-5, 0, "00:-05"},      {7200, 0, "2:00:00"},   {1000 * 86400, 0, "24000:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeManger::parseTimeSeconds(c.t, c.type), c.expected) << c.t << " type " << c.type;
}

TEST(TimeManger, TimeToWords) {
  // Values are cut down to the largest whole unit, so 3599 is 59 minutes and not an hour. From one
  // day on, a fixed phrase replaces the number.
  const std::pair<int, const char*> cases[] = {{0, "0秒"},       {59, "59秒"},    {60, "1分钟"},
                                               {3599, "59分钟"}, {3600, "1小时"}, {86399, "23小时"},
                                               {86400, "很久"}};
  for (auto [s, expected] : cases) EXPECT_EQ(TimeManger::TimeToWords(s), expected) << s;
}

TEST(TimeManger, StampCutsFractionAndDeadlinesAdd) {
  testing::CoreServices services;
  // The last 900 milliseconds must be dropped and not rounded up. The deadlines below start from
  // that whole second: -60 gives one minute earlier, and OnAtGameTime gives 300 seconds later.
  services.wallClock.SetUnixMillis(1709287200900);
  EXPECT_EQ(TimeManger::GetTimeStamp(), 1709287200);
  EXPECT_EQ(TimeManger::GetLiftTimes(-60), 1709287140);
  EXPECT_EQ(TimeManger::OnAtGameTime(), 1709287500);
  EXPECT_EQ(TimeManger::OnDaoJiShi(61), " 1:01");
  EXPECT_EQ(TimeManger::OnDaoJiShi(0), "");
  EXPECT_EQ(TimeManger::GetTimeStamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(1500))),
            1);
}

TEST(TimeManger, PastThe2038Limit) {
  testing::CoreServices services;
  services.wallClock.SetUnixSeconds(4102444800LL);  // 2100-01-01
  EXPECT_EQ(TimeManger::GetTimeStamp(), 4102444800LL);
  // Midnight UTC is 08:00 in UTC+8, so the day began 28,800 seconds earlier.
  EXPECT_EQ(TimeManger::OnGetActionTime(), 4102444800LL - 28800);
}

// The UTC+8 day runs from 16:00 UTC to 16:00 UTC, whatever the device's zone.
TEST(TimeManger, DailyBoundaryIgnoresDeviceZone) {
  struct Case {
    const char* when;
    int64_t now, start, next;
  };
  // At 16:00 UTC the new day has begun, so start equals now; one second earlier it is still the
  // previous day. At time 0 the start is negative, so the result has to be signed.
  const Case cases[] = {
      {"2024-03-01 00:00 UTC", 1709251200, 1709222400, 1709308800},
      {"2024-03-01 10:00 UTC", 1709287200, 1709222400, 1709308800},
      {"2024-03-01 15:59:59 UTC", 1709308799, 1709222400, 1709308800},
      {"2024-03-01 16:00 UTC", 1709308800, 1709308800, 1709395200},
      {"2024-03-01 20:00 UTC", 1709323200, 1709308800, 1709395200},
      {"1970-01-01 00:00 UTC", 0, -28800, 57600},
  };
  for (int zoneHours : {-10, 0, 8, 14}) {
    for (const auto& c : cases) {
      testing::CoreServices services;
      services.wallClock.SetUnixSeconds(c.now);
      services.wallClock.SetOffsetSeconds(zoneHours * 3600);
      // Expected values are the same for the four offsets, so the trace is what tells which
      // combination failed.
      SCOPED_TRACE(std::string(c.when) + " in UTC" + std::to_string(zoneHours));
      EXPECT_EQ(TimeManger::OnGetActionTime(), c.start);
      EXPECT_EQ(TimeManger::OnGetTwoentyFourTime(), c.next);
      // These are 08:00 and 16:00 of the current UTC+8 day and may already have passed: at 10:00
      // UTC it is 18:00 there, and both lie behind.
      EXPECT_EQ(TimeManger::OnGetEngitTime(), c.start + 28800);
      EXPECT_EQ(TimeManger::OnGetSixteenTime(), c.start + 57600);
      // The next boundary is always ahead, and at most a day ahead.
      EXPECT_GT(TimeManger::OnGetTwoentyFourTime(), c.now);
      EXPECT_LE(TimeManger::OnGetTwoentyFourTime() - c.now, 86400);
    }
  }
}

}  // namespace
}  // namespace siege::core
