/*
 * Passes text to and from the store unconverted. The default goes along with each read, so the
 * store decides when it applies.
 */
#pragma once

#include "core/PrefValue.h"

namespace siege::core {

class PrefString : public PrefValue<std::string> {
 public:
  PrefString(std::string key, std::string defaultValue)
      : PrefValue<std::string>(
            [](const std::string& k, const std::string& d) { return PrefStore().GetString(k, d); },
            [](const std::string& k, const std::string& v) { PrefStore().SetString(k, v); }, std::move(key),
            std::move(defaultValue)) {}
};

}  // namespace siege::core
