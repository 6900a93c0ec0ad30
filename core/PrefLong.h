#pragma once

#include <cstdint>

#include "core/PrefValue.h"

namespace siege::core {

// A 64-bit value stored as its decimal text; anything unparsable reads as the default.
class PrefLong : public PrefValue<int64_t> {
 public:
  PrefLong(std::string key, int64_t defaultValue);
};

}  // namespace siege::core
