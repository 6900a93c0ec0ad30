#include "engine/Random.h"

#include <algorithm>

namespace siege::engine {
namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  // splitmix64 never yields an all-zero state for xoshiro.
  uint64_t sm = seed;
  for (auto& s : s_) s = SplitMix64(sm);
}

// xoshiro256**
uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Lemire's multiply-and-reject on 32 random bits: unbiased for any span up to 2^32 - 1.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  uint64_t m = (NextU64() >> 32) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      m = (NextU64() >> 32) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
  const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Value();
  // Rounding to float must not step outside the ends.
  const float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(static_cast<float>(v), lo, hi);
}

float Random::Value() {
  // 24 bits over 2^24 - 1, so both 0 and 1 can come out.
  constexpr double kDen = static_cast<double>((1u << 24) - 1);
  return static_cast<float>(static_cast<double>(NextU64() >> 40) / kDen);
}

}  // namespace siege::engine
