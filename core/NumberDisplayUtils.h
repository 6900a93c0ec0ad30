#pragma once

#include <cstdint>
#include <string>

namespace siege::core {

// Short forms of large counts: K (10^3), M (10^6), T (10^9), one decimal.
class NumberDisplayUtils {
 public:
  static std::string Short(int value, bool keepFour);
  static std::string Short(float value);
  static std::string Short(int64_t value);

  // value with exactly one decimal, as the game's number format writes it: the
  // float's 7 significant digits, then rounded half away from zero.
  static std::string F1(float value);
};

}  // namespace siege::core
