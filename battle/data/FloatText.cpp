/*
 * Prints a float through snprintf's %.7g, whose longest result fits the 32-byte buffer.
 */
#include "battle/data/FloatText.h"

#include <cstdio>

namespace siege::battle {

std::string FloatText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace siege::battle
