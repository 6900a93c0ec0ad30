#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::core {

// A typed handle on one stored setting, or on a family of them through sub-keys
// (key + "_" + subKey).
template <typename T>
class PrefValue {
 public:
  using Getter = std::function<T(const std::string& key, const T& defaultValue)>;
  using Setter = std::function<void(const std::string& key, const T& value)>;

  PrefValue(Getter getter, Setter setter, std::string key, T defaultValue)
      : _getter(std::move(getter)),
        _setter(std::move(setter)),
        key(std::move(key)),
        defaultValue(std::move(defaultValue)) {}

  T Get() const { return _getter(key, defaultValue); }
  void Set(const T& value) const { _setter(key, value); }
  T Get(const std::string& subKey) const { return _getter(key + "_" + subKey, defaultValue); }
  void Set(const std::string& subKey, const T& value) const { _setter(key + "_" + subKey, value); }

  operator T() const { return Get(); }

 protected:
  Getter _getter;
  Setter _setter;

 public:
  std::string key;
  T defaultValue;
};

// The store the handles read and write at the moment of the call.
inline engine::ISettingsStore& PrefStore() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (store == nullptr) throw std::logic_error("no settings store in the services");
  return *store;
}

}  // namespace siege::core
