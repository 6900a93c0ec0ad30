/*
 * Converts between Unix time and calendar text with integer arithmetic alone, without the C
 * library's time zone functions. A zone offset is added to the instant first, and the shifted
 * count is then split into days and seconds of the day. The functions for the current time take
 * both the instant and the offset from the wall clock service.
 */
#include "hub/analytics/AnalyticsTime.h"

#include <cstdio>

#include "engine/Services.h"
#include "engine/WallClock.h"

namespace siege::hub {

namespace {

// Rounds down where C++ division rounds toward zero, so times before 1970 fall in the right second
// and day: for -1 and 1000 the quotient is 0, the remainder is not 0 and the signs differ, which
// gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Moves day 0 to 0000-03-01. With years that begin in March the leap day is the last day of the
  // year and does not disturb the month lengths before it.
  z += 719468;
  // An era is 400 years, after which the Gregorian calendar repeats. For 1970-01-01 z is now
  // 719468, so era is 4, doe 135080 and yoe 369.
  const int64_t era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0. For 1970-01-01 doy is 306, so mp is 10, d is 1 and m is 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March year before, so 1969 becomes 1970 in that example.
  if (m <= 2) ++y;
}

// The inverse of CivilFromDays. It does not check that the day exists in its month; a day too many
// runs on into the next month.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// millisOut may be null. One millisecond before 1970 with no offset gives second -1, 999
// milliseconds, day -1 and 86399 seconds of that day: 1969-12-31 23:59:59.
std::string Format(int64_t unixMillis, int32_t offsetSeconds, int* millisOut) {
  const int64_t local = unixMillis + int64_t{offsetSeconds} * 1000;
  const int64_t seconds = FloorDiv(local, 1000);
  if (millisOut) *millisOut = static_cast<int>(local - seconds * 1000);
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(y), m, d,
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return buf;
}

}  // namespace

std::string DateTimeText(int64_t unixMillis, int32_t offsetSeconds) {
  return Format(unixMillis, offsetSeconds, nullptr);
}

std::string DateTimeTextWithMillis(int64_t unixMillis, int32_t offsetSeconds) {
  int millis = 0;
  std::string text = Format(unixMillis, offsetSeconds, &millis);
  // 5 becomes ".005" and 500 becomes ".5". Returning here for 0 means the trimming below meets a
  // digit other than '0' before it reaches the dot.
  if (millis == 0) return text;
  char buf[8];
  std::snprintf(buf, sizeof buf, ".%03d", millis);
  std::string tail = buf;
  while (tail.back() == '0') tail.pop_back();
  return text + tail;
}

std::optional<int64_t> ParseDateTimeText(const std::string& text) {
  if (text.size() != 19) return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
  // %n is not counted in the result, so 6 stands for the six numbers; used shows that the pattern
  // matched the text to its very end.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 ||
      used != 19)
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    return std::nullopt;
  const int64_t days = DaysFromCivil(y, unsigned(mo), unsigned(d));
  int64_t cy = 0;
  unsigned cm = 0, cd = 0;
  CivilFromDays(days, cy, cm, cd);
  // An impossible day comes back as another date: February 30 of 2026 returns as March 2.
  if (cm != unsigned(mo) || cd != unsigned(d)) return std::nullopt;  // 2026-02-30 and the like
  return days * 86400 + h * 3600 + mi * 60 + sec;
}

int64_t NowLocalSeconds() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (!clock) return 0;
  const int64_t now = FloorDiv(clock->NowUnixMillis(), 1000);
  // The offset is added so that the result can be compared with what ParseDateTimeText makes of a
  // local time text.
  return now + clock->LocalOffsetSeconds(now);
}

std::string NowDateTimeText() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (!clock) return "";
  // The clock is read once, so the text and its offset belong to the same instant.
  const int64_t now = clock->NowUnixMillis();
  return DateTimeText(now, clock->LocalOffsetSeconds(FloorDiv(now, 1000)));
}

std::string NowDateTimeTextWithMillis() {
  const engine::IWallClock* clock = engine::Services::Current().wallClock;
  if (!clock) return "";
  const int64_t now = clock->NowUnixMillis();
  return DateTimeTextWithMillis(now, clock->LocalOffsetSeconds(FloorDiv(now, 1000)));
}

}  // namespace siege::hub
