#pragma once

#include <string>

#include "core/NumberDisplayUtils.h"

namespace siege::core {

// The older entry to the short number form.
class ValueRegulate {
 public:
  static std::string OnIntUpCeilTransformStr(int num, bool isFour) {
    return NumberDisplayUtils::Short(num, isFour);
  }
};

}  // namespace siege::core
