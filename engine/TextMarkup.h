#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace siege::engine {

// One stretch of text drawn the same way.
struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the label's colour
  bool bold = false;
  bool strike = false;
  bool operator==(const TextRun&) const = default;
};

// Rich-text markup of labels: <color=#RRGGBB[AA]>…</color> and <b>…</b>,
// nested; a U+0336 after a character strikes that character through. A tag
// that is not understood, or a closing tag with nothing open, stays as text.
class TextMarkup {
 public:
  static std::vector<TextRun> Parse(std::string_view text);
  static std::vector<TextRun> Plain(std::string_view text);  // only U+0336 understood
  // The visible text without markup.
  static std::string StripTags(std::string_view text);
};

// UTF-8 helpers shared by the text code.
namespace utf8 {
// Decodes the code point at text[i] and advances i; invalid bytes give U+FFFD.
char32_t Next(std::string_view text, size_t& i);
void Append(std::string& out, char32_t cp);
std::vector<char32_t> Decode(std::string_view text);
bool IsCjk(char32_t cp);
}  // namespace utf8

}  // namespace siege::engine
