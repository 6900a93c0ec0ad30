/*
 * Turns counts into short display text. Each Short overload first picks a unit by size, divides in
 * float, and leaves the digits to F1, which rounds on decimal text instead of on the binary value.
 * The overloads differ in which small values they print in full.
 */
#include "core/NumberDisplayUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace siege::core {

std::string NumberDisplayUtils::F1(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // A float shows 7 significant digits; rounding those (not the binary value)
  // half away from zero gives 0.25 -> 0.3 and 0.35 -> 0.4.
  char buf[32];
  // One digit before the point and six after it make the 7 digits; the sign is dropped here and
  // put back at the end.
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  int exponent = std::atoi(p + 1);
  // digits d0 d1 ... d6 stand for d0.d1...d6 x 10^exponent; point after index exponent.
  int point = exponent + 1;
  std::string whole, fraction;
  // Below 1 the missing places become zeros: 0.05 has point -1, so the fraction is "0" followed by
  // "5000000".
  if (point <= 0) {
    whole = "0";
    fraction = std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    whole = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<size_t>(point));
    fraction = digits.substr(static_cast<size_t>(point));
  }
  // With 6 or more whole digits the fraction has fewer than two, and both the kept digit and the
  // rounding digit are read below.
  fraction.resize(std::max<size_t>(fraction.size(), 2), '0');
  std::string kept = whole + fraction.substr(0, 1);
  if (fraction[1] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    // Every kept digit was a 9: 9.96 keeps "99", carries to "00", and the inserted 1 makes "100",
    // shown as 10.0.
    if (i < 0)
      kept.insert(0, "1");
    else
      ++kept[static_cast<size_t>(i)];
  }
  std::string out = kept.substr(0, kept.size() - 1) + "." + kept.substr(kept.size() - 1);
  // A negative value that rounds to nothing loses its sign: -0.04 gives "0.0".
  bool zero = kept.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero) ? "-" + out : out;
}

std::string NumberDisplayUtils::Short(int value, bool keepFour) {
  // 9999 stays "9999" with keepFour and becomes "10.0K" without it. Negative values are printed in
  // full either way.
  if (keepFour && value <= 9999) return std::to_string(value);
  float x = static_cast<float>(value);
  if (x >= 1e9f) return F1(x / 1e9f) + "T";
  if (value >= 1000000) return F1(x / 1e6f) + "M";
  if (value < 1000) return std::to_string(value);
  return F1(x / 1000.0f) + "K";
}

std::string NumberDisplayUtils::Short(float value) {
  // Small values still get their decimal: 1500 gives "1500.0", not "1.5K".
  if (value < 10000) return F1(value);
  if (value >= 1e9f) return F1(value / 1e9f) + "T";
  if (value >= 1e6f) return F1(value / 1e6f) + "M";
  return F1(value / 1000.0f) + "K";
}

std::string NumberDisplayUtils::Short(int64_t value) {
  if (value <= 9999) return std::to_string(value);
  float x = static_cast<float>(value);
  if (x >= 1e9f) return F1(x / 1e9f) + "T";
  if (value < 1000000) return F1(x / 1000.0f) + "K";
  return F1(x / 1e6f) + "M";
}

}  // namespace siege::core
