#pragma once

#include "core/PrefValue.h"

namespace siege::core {

// Stored as 1 or 0; only 1 reads as true.
class PrefBool : public PrefValue<bool> {
 public:
  PrefBool(std::string key, bool defaultValue);
};

}  // namespace siege::core
