#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::arena::detail {

inline engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("arena: no settings store in the services");
  return *store;
}

// The services' generator, so a seeded run (the simulator, a test) repeats.
inline engine::Random& Rng() {
  if (engine::Random* random = engine::Services::Current().random) return *random;
  static engine::Random fallback;
  return fallback;
}

// Whole number from low to high, both included.
inline int Between(int low, int high) {
  if (high <= low) return low;
  // The top of the int range cannot be one past.
  if (high == INT32_MAX) return Rng().Range(low, high);
  return Rng().Range(low, high + 1);
}

}  // namespace siege::arena::detail
