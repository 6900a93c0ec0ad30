#pragma once

#include <string>
#include <string_view>

#include "engine/Color.h"

namespace siege::core {

// Rich-text markup for the interface's text widgets.
class ColorStringUtils {
 public:
  // color: six hex digits, no "#".
  static std::string GetColorString(const std::string& str, const std::string& color);
  // The same markup written over out, in its own buffer: a text rewritten
  // every few seconds keeps its room instead of taking a new string.
  static void SetColorString(std::string& out, std::string_view str, std::string_view color);
  // Red, green and blue as six upper-case hex digits; alpha is dropped.
  static std::string GetColorString(const std::string& str, engine::Color color);
  static std::string GetQualityColorString(const std::string& str, int rare);
  static std::string Bold(const std::string& str);
  // Every character (code point) followed by U+0336.
  static std::string GetStrikeString(const std::string& s);
};

}  // namespace siege::core
