#pragma once

#include <cstdint>

namespace siege::engine {

// Seedable generator that gives the same numbers on every standard library
// (no std distributions). Integer ranges exclude the upper bound, float
// ranges include it.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed5eedULL);
  void Seed(uint64_t seed);

  uint64_t NextU64();
  // [min, max); returns min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // [min, max], both ends included.
  float Range(float min, float max);
  // [0, 1], both ends included.
  float Value();

 private:
  uint64_t s_[4];
};

}  // namespace siege::engine
