/*
 * Builds rich-text markup by wrapping text in tags; the color functions all end in SetColorString,
 * which does the writing. Striking walks the UTF-8 bytes itself, since the mark has to follow
 * whole characters.
 */
#include "core/ColorStringUtils.h"

#include <cstdio>

#include "core/QualityColors.h"

namespace siege::core {

std::string ColorStringUtils::GetColorString(const std::string& str, const std::string& color) {
  std::string out;
  SetColorString(out, str, color);
  return out;
}

// Neither str nor color may point into out, which is cleared before they are read.
void ColorStringUtils::SetColorString(std::string& out, std::string_view str, std::string_view color) {
  static constexpr std::string_view kOpen = "<color=#", kClose = "</color>";
  out.clear();
  out.reserve(kOpen.size() + color.size() + 1 + str.size() + kClose.size());
  out.append(kOpen).append(color).append(">").append(str).append(kClose);
}

std::string ColorStringUtils::GetColorString(const std::string& str, engine::Color color) {
  // Six digits and the terminating zero take 7 of the 8 bytes.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", color.r, color.g, color.b);
  return GetColorString(str, std::string(hex));
}

std::string ColorStringUtils::GetQualityColorString(const std::string& str, int rare) {
  return GetColorString(str, QualityColors::GetColor(rare));
}

std::string ColorStringUtils::Bold(const std::string& str) { return "<b>" + str + "</b>"; }

std::string ColorStringUtils::GetStrikeString(const std::string& s) {
  static const std::string kStroke = "\xCC\xB6";  // U+0336
  std::string out;
  // An ASCII byte grows to three with the two-byte mark; longer characters grow by less, so this
  // is always enough.
  out.reserve(s.size() * 3);
  size_t i = 0;
  while (i < s.size()) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 starts two bytes, 0xE4 three and 0xF0 four,
    // while a stray continuation byte counts as one.
    size_t len = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 1;
    // A broken sequence counts byte by byte rather than swallowing what follows.
    for (size_t k = 1; k < len; ++k) {
      // The bounds test comes first, so a character cut off by the end of the string is not read
      // past it.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        len = 1;
        break;
      }
    }
    out.append(s, i, len);
    out += kStroke;
    i += len;
  }
  return out;
}

}  // namespace siege::core
