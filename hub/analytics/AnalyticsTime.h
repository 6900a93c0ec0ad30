#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace siege::hub {

// "yyyy-MM-dd HH:mm:ss" of a UTC instant shifted by offsetSeconds (0: no
// zone shift). Proleptic Gregorian, valid for any 64-bit millisecond count
// whose year fits in four digits or more.
std::string DateTimeText(int64_t unixMillis, int32_t offsetSeconds);

// The same followed by "." and the milliseconds without trailing zeros
// ("…:05.12"), or nothing when the milliseconds are 0.
std::string DateTimeTextWithMillis(int64_t unixMillis, int32_t offsetSeconds);

// Seconds since 1970 of a "yyyy-MM-dd HH:mm:ss" text read as the same clock
// it was written with; nothing for any other text or an impossible date.
std::optional<int64_t> ParseDateTimeText(const std::string& text);
// The device's local time now as such seconds (0 without a wall clock).
int64_t NowLocalSeconds();

// The device's local time now, in the first form; "" when no wall clock is set.
std::string NowDateTimeText();
// The device's local time now, with milliseconds; "" when no wall clock is set.
std::string NowDateTimeTextWithMillis();

}  // namespace siege::hub
