#pragma once

#include <string>

namespace siege::core {

class Utils {
 public:
  // A stored integer under a fixed key (the older form of the typed handles).
  class PrefInt {
   public:
    PrefInt(std::string key, int defaultValue) : _key(std::move(key)), _defaultValue(defaultValue) {}
    int Get() const;
    void Set(int value) const;

   private:
    std::string _key;
    int _defaultValue;
  };
};

}  // namespace siege::core
