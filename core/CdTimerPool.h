#pragma once

#include <map>

#include "core/CdTimer.h"

namespace siege::core {

// One cooldown per key, made on first use.
template <typename K>
class CdTimerPool : public std::map<K, CdTimer> {
 public:
  CdTimer& GetOrCreate(const K& key) { return (*this)[key]; }
};

}  // namespace siege::core
