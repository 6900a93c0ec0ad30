/*
 * Gives PrefValue a getter and a setter that fetch the store on each call, so a handle can be
 * built before the services have one.
 */
#pragma once

#include "core/PrefValue.h"

namespace siege::core {

class PrefFloat : public PrefValue<float> {
 public:
  PrefFloat(std::string key, float defaultValue)
      : PrefValue<float>([](const std::string& k, const float& d) { return PrefStore().GetFloat(k, d); },
                         [](const std::string& k, const float& v) { PrefStore().SetFloat(k, v); },
                         std::move(key), defaultValue) {}
};

}  // namespace siege::core
