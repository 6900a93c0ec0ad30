/*
 * Adapts a pair of text converters to PrefValue's getter and setter. The two directions fail
 * differently: a failed read is logged and gives the default, while a failed write is logged and
 * passed on to the caller. The converters are copied into the lambdas, so anything they capture by
 * reference must outlive the handle.
 */
#pragma once

#include <cstdio>
#include <sstream>
#include <typeinfo>

#include "core/PrefValue.h"
#include "engine/Log.h"

namespace siege::core {

// Any value stored as text through caller-supplied converters. A converter
// reports failure by throwing.
template <typename T>
class PrefObj : public PrefValue<T> {
 public:
  template <typename From, typename To>
  using Converter = std::function<To(const From&)>;

  PrefObj(std::string key, Converter<T, std::string> serializer, Converter<std::string, T> deserializer,
          T defaultValue)
      : PrefValue<T>(
            [deserializer](const std::string& k, const T& d) -> T {
              // Only exceptions derived from std::exception are caught; a converter that throws
              // another type skips both the log and the default.
              try {
                return deserializer(PrefStore().GetString(k, ""));
              } catch (const std::exception& e) {
                engine::Log::Error("反序列化失败：" + k);
                std::fprintf(stderr, "%s\n", e.what());
                return d;
              }
            },
            [serializer](const std::string& k, const T& v) {
              std::string text;
              try {
                text = serializer(v);
              } catch (const std::exception& e) {
                engine::Log::Error("序列化失败：" + Describe(v));
                std::fprintf(stderr, "%s\n", e.what());
                // Rethrown before the store is touched, so the earlier stored text stays as it
                // was.
                throw;
              }
              PrefStore().SetString(k, text);
            },
            std::move(key), std::move(defaultValue)) {}

 private:
  static std::string Describe(const T& value) {
    // Chosen at compile time, so T needs no stream operator: a type without one is logged by its
    // type name instead of its value.
    if constexpr (requires(std::ostream & os) { os << value; }) {
      std::ostringstream os;
      os << value;
      return os.str();
    } else {
      return typeid(T).name();
    }
  }
};

}  // namespace siege::core
