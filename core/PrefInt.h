/*
 * Connects PrefValue to the store's integer calls. Nothing is cached: each Get asks the store
 * again, so handles on the same key agree.
 */
#pragma once

#include "core/PrefValue.h"

namespace siege::core {

class PrefInt : public PrefValue<int> {
 public:
  PrefInt(std::string key, int defaultValue)
      : PrefValue<int>([](const std::string& k, const int& d) { return PrefStore().GetInt(k, d); },
                       [](const std::string& k, const int& v) { PrefStore().SetInt(k, v); }, std::move(key),
                       defaultValue) {}
};

}  // namespace siege::core
