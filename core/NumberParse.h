#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace siege::core {

// Number parsing of table cells and stored text, independent of the locale:
// surrounding ASCII white space, a leading sign, digits; "." as the decimal point.
struct NumberParse {
  // "12", " -7 ", "+3"; not "1.5", "1e3", "" or anything out of the 32-bit range.
  static std::optional<int32_t> Int32(std::string_view text);
  static std::optional<int64_t> Int64(std::string_view text);
  // "1.5", ".5", "5.", "1e3", "-2.5E-1"; not "1,000", "inf", "nan" or out of range.
  static std::optional<float> Float(std::string_view text);
};

}  // namespace siege::core
