/*
 * Reads device time in UTC and the local offset, and parses ISO 8601 text into the same Unix
 * seconds. Parsing checks the fixed character positions first, then the ranges, then the zone, and
 * only then turns the date into a day count.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <ctime>

namespace siege::engine {

// For example, -100 ms gives -(1099 / 1000) = -1, where plain division would round up to 0.
int64_t IWallClock::NowUnixSeconds() const {
  int64_t ms = NowUnixMillis();
  // Floor, so that 0.9 s past a second is still that second (also before 1970).
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int64_t SystemWallClock::NowUnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset is looked up for the given instant, so it follows daylight saving on that date rather
// than today's.
int32_t SystemWallClock::LocalOffsetSeconds(int64_t unixSeconds) const {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace siege::engine

namespace siege::engine {

namespace {

// Days from 1970-01-01 to a Gregorian date, negative before it. Years are counted from March so
// that the leap day comes last. January 1970 thus belongs to year 1969: era 4, year 369 of it, day
// 306, which sums to 719468 and cancels to 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The fraction yields the days before each month counted from March: April gives 155 / 5 = 31,
  // May 308 / 5 = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Reads exactly n decimal digits and refuses signs, spaces and text that ends too soon.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<IsoTime> ParseIsoTime(std::string_view s) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The size test comes before the first direct index, so short text is rejected without reading
  // past its end.
  if (!Digits(s, 0, 4, year) || s.size() < 16 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') || !Digits(s, 11, 2, hour) || s[13] != ':' ||
      !Digits(s, 14, 2, minute))
    return std::nullopt;
  size_t at = 16;
  if (at < s.size() && s[at] == ':') {
    if (!Digits(s, at + 1, 2, second)) return std::nullopt;
    at += 3;
  }
  // February is allowed 29 days here, and the leap test below refuses the 29th in common years.
  static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] ||
      (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  int32_t offset = 0;
  if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) {
    at += 1;
  } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    int oh = 0, om = 0;
    const int sign = s[at] == '-' ? -1 : 1;
    if (!Digits(s, at + 1, 2, oh)) return std::nullopt;
    size_t m = at + 3;
    if (m < s.size() && s[m] == ':') ++m;
    if (!Digits(s, m, 2, om) || oh > 14 || om > 59) return std::nullopt;
    offset = sign * (oh * 3600 + om * 60);
    at = m + 2;
  } else {
    return std::nullopt;  // a time without its offset would depend on the machine's zone
  }
  // Anything left after the zone, even a space, makes the text invalid.
  if (at != s.size()) return std::nullopt;
  const int64_t local = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // Local time runs ahead of UTC by the offset, so it is subtracted: 00:30+01:00 is 23:30 UTC on
  // the day before.
  return IsoTime{local - offset, offset};
}

}  // namespace siege::engine
