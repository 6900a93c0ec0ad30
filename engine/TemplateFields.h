#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/TemplateError.h"

namespace siege::engine {

// Field readers for component Deserialize hooks. Errors carry the pointer of
// the field inside the component ("/m_Kind"); the loader adds the file and
// the component's own place in the template.
//
// Numbers are read strictly: an int field takes an integer that fits (1.5 or
// 4294967297 are refused, not truncated), a float field a finite number that
// fits a float; a list reads each element the same way.
class TemplateFields {
 public:
  static std::string Pointer(std::string_view key) {
    // RFC 6901 escaping, so odd keys still give a valid pointer.
    std::string out = "/";
    for (char c : key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }

  // Refuses a key the component does not read ("type" names the component):
  // a misspelt field would silently fall back to its default. extra is one
  // more key, for a subclass that reads a field of its own.
  static void Known(const nlohmann::json& data, std::initializer_list<std::string_view> keys,
                    std::string_view extra = {}) {
    for (auto it = data.begin(); it != data.end(); ++it) {
      const std::string& key = it.key();
      bool known = key == "type" || (!extra.empty() && key == extra);
      for (std::string_view k : keys) known = known || key == k;
      if (!known) throw TemplateError("", Pointer(key), "unknown field \"" + key + "\"");
    }
  }

  template <class T>
  static T Required(const nlohmann::json& data, std::string_view key) {
    auto it = data.find(key);
    if (it == data.end()) throw TemplateError("", Pointer(key), "missing field \"" + std::string(key) + "\"");
    return Convert<T>(*it, key);
  }

  template <class T>
  static T Optional(const nlohmann::json& data, std::string_view key, T fallback) {
    auto it = data.find(key);
    if (it == data.end()) return fallback;
    return Convert<T>(*it, key);
  }

 private:
  template <class T>
  struct IsVector : std::false_type {};
  template <class U>
  struct IsVector<std::vector<U>> : std::true_type {};

  template <class T>
  static T Convert(const nlohmann::json& value, std::string_view key) {
    try {
      return Read<T>(value, Pointer(key));
    } catch (const nlohmann::json::exception& e) {
      throw TemplateError("", Pointer(key), "field \"" + std::string(key) + "\": " + e.what());
    }
  }

  template <class T>
  static T Read(const nlohmann::json& value, const std::string& pointer) {
    if constexpr (IsVector<T>::value) {
      if (!value.is_array())
        throw TemplateError("", pointer, std::string("a list is expected, not ") + value.type_name());
      T out;
      out.reserve(value.size());
      for (std::size_t i = 0; i < value.size(); ++i)
        out.push_back(Read<typename T::value_type>(value[i], pointer + "/" + std::to_string(i)));
      return out;
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      bool fits = false;
      if (value.is_number_unsigned())
        fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
      else if (value.is_number_integer())
        fits = value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
               value.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
      else
        throw TemplateError("", pointer, "a whole number is expected, not " + Shown(value));
      if (!fits) throw TemplateError("", pointer, "the number " + value.dump() + " is out of range");
      return value.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!value.is_number()) throw TemplateError("", pointer, "a number is expected, not " + Shown(value));
      const double v = value.get<double>();
      if (!std::isfinite(v))  // 1e400 reads as infinite
        throw TemplateError("", pointer, "the number is out of range");
      if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
        throw TemplateError("", pointer, "the number " + value.dump() + " is out of range");
      return static_cast<T>(v);
    } else {
      return value.get<T>();
    }
  }

  // A value as it reads in an error: short values whole, others by type.
  static std::string Shown(const nlohmann::json& value) {
    if (!value.is_primitive()) return value.type_name();
    std::string text = value.dump();
    return text.size() <= 40 ? text : std::string(value.type_name());
  }
};

}  // namespace siege::engine
