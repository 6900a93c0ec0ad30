#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/TemplateError.h"

namespace siege::engine {

// Field readers for component Deserialize hooks. Errors carry the pointer of
// the field inside the component ("/m_Kind"); the loader adds the file and
// the component's own place in the template.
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
  static T Convert(const nlohmann::json& value, std::string_view key) {
    try {
      return value.get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw TemplateError("", Pointer(key), "field \"" + std::string(key) + "\": " + e.what());
    }
  }
};

}  // namespace siege::engine
