/*
 * Derives timestamps, UTC+8 day boundaries and countdown texts from the wall clock in the
 * services. The clock-based methods build on GetTimeStamp, and the fixed hours of the day build on
 * OnGetActionTime. The formatting methods work on plain second counts.
 */
#include "core/TimeManger.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/Services.h"
#include "engine/WallClock.h"

namespace siege::core {

namespace {

const engine::IWallClock& Clock() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (clock == nullptr) throw std::logic_error("TimeManger: no wall clock in the services");
  return *clock;
}

// Integer division in C++ cuts toward zero, so -1 / 86400 is 0; the correction makes it -1,
// keeping times before the epoch in the right day.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The "00" number format: at least two digits, the sign in front of them.
std::string TwoDigits(int v) {
  // Widened first because the absolute value of the smallest int does not fit in an int.
  std::string digits = std::to_string(std::llabs(static_cast<long long>(v)));
  if (digits.size() < 2) digits.insert(0, "0");
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

int64_t TimeManger::GetTimeStamp() { return Clock().NowUnixSeconds(); }

int64_t TimeManger::GetTimeStamp(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

int64_t TimeManger::GetLiftTimes(int seconds) { return GetTimeStamp() + seconds; }

int64_t TimeManger::OnAtGameTime() { return GetTimeStamp() + 300; }

// Shifts into UTC+8, floors to a whole day and shifts back. For 1700000000 the shifted time is
// 1700028800, its day 19676 starts at 1700006400, and the result is 1699977600.
int64_t TimeManger::OnGetActionTime() {
  // The device's own calendar date would put the boundary in the past (west of
  // UTC+8) or more than a day ahead (far east), so daily limits would misfire.
  return FloorDiv(GetTimeStamp() + DayOffsetSeconds, DaySeconds) * DaySeconds - DayOffsetSeconds;
}

// 08:00 of the UTC+8 day; this 28800 is eight hours past the boundary, not the zone offset.
int64_t TimeManger::OnGetEngitTime() { return OnGetActionTime() + 28800; }
int64_t TimeManger::OnGetSixteenTime() { return OnGetActionTime() + 57600; }
int64_t TimeManger::OnGetTwoentyFourTime() { return OnGetActionTime() + DaySeconds; }

std::string TimeManger::OnDaoJiShi(int seconds) {
  int remaining = static_cast<int>(GetLiftTimes(seconds) - GetTimeStamp());
  if (remaining >= 1) return " " + parseTimeSeconds(remaining, 0);
  return "";
}

std::string TimeManger::parseTimeSeconds(int t, int type) {
  if (t >= 86400) {
    // For 90061 these are 1, 1, 1 and 1: type 0 folds the day into the hours and gives "25:01:01",
    // other types give "1day1hour1minute".
    int days = t / 86400, h = (t % 86400) / 3600, m = (t % 3600) / 60, s = t % 60;
    if (type != 0)
      return std::to_string(days) + "day" + std::to_string(h) + "hour" + std::to_string(m) + "minute";
    return std::to_string(days * 24 + h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  }
  if (t >= 3600) {
    int h = t / 3600, m = (t % 3600) / 60, s = t % 60;
    if (type != 0) return std::to_string(h) + "hour" + std::to_string(m) + "minute";
    return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  }
  // Below an hour type has no effect: 125 gives "2:05", and 5 gives "00:05" on the next line.
  if (t >= 60) return std::to_string(t / 60) + ":" + TwoDigits(t % 60);
  return "00:" + TwoDigits(t);
}

// Rounds down to the largest unit that fits, so 3599 is 59 minutes; a day or more gets one fixed
// text.
std::string TimeManger::TimeToWords(int seconds) {
  if (seconds < 60) return std::to_string(seconds) + "秒";
  if (seconds < 3600) return std::to_string(seconds / 60) + "分钟";
  if (seconds < 86400) return std::to_string(seconds / 3600) + "小时";
  return "很久";
}

}  // namespace siege::core
