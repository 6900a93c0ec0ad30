#pragma once

#include <cstdint>
#include <string>

namespace siege::hub {

// "yyyy-MM-dd HH:mm:ss" of a UTC instant shifted by offsetSeconds (0: no
// zone shift). Proleptic Gregorian, valid for any 64-bit millisecond count
// whose year fits in four digits or more.
std::string DateTimeText(int64_t unixMillis, int32_t offsetSeconds);

// The same followed by "." and the milliseconds without trailing zeros
// ("…:05.12"), or nothing when the milliseconds are 0.
std::string DateTimeTextWithMillis(int64_t unixMillis, int32_t offsetSeconds);

// The device's local time now, in the first form; "" when no wall clock is set.
std::string NowDateTimeText();
// The device's local time now, with milliseconds; "" when no wall clock is set.
std::string NowDateTimeTextWithMillis();

}  // namespace siege::hub
